#include "beacon_audio_renderer.h"
#include "keying_timeline.h"
#include "sample_beacon_lines.h"

#include "listening/listener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using vornak::beacon_audio::RenderBeacon;
using vornak::beacon_audio::RenderSettings;
using vornak::listening::ListenHints;
using vornak::listening::Listener;
using vornak::listening::Transmission;

std::vector<Transmission> Listen(const std::vector<float>& samples, double rate, ListenHints hints = {}, std::size_t block = 4096)
{
    std::vector<Transmission> heard;
    Listener listener(rate, hints, [&](const Transmission& t) { heard.push_back(t); });
    const std::span<const float> all(samples);
    for (std::size_t at = 0; at < all.size(); at += block)
        listener.Feed(all.subspan(at, std::min(block, all.size() - at)));
    listener.Finish();
    return heard;
}

std::vector<std::string> Texts(const std::vector<Transmission>& heard)
{
    std::vector<std::string> texts;
    for (const Transmission& t : heard)
        texts.push_back(t.Text);
    return texts;
}

// Every printed line is either the frame keyed at its time or marked unsure.
void ExpectNoWrongLine(const std::vector<Transmission>& heard, const std::vector<std::string>& lines)
{
    for (const Transmission& t : heard) {
        if (!t.Certain) {
            EXPECT_EQ(t.Text.front(), '?') << t.Text;
            continue;
        }
        EXPECT_NE(std::find(lines.begin(), lines.end(), t.Text), lines.end()) << "wrong line printed: " << t.Text;
    }
}

// A line heard from a transmission cut short: marked doubtful, never a
// frame; where it shows a letter, the letter keyed there. With the frame's
// kind heard it keeps the frame's layout, a '?' for each letter not heard;
// cut before it, the call sign and a lone '?' for the rest.
void ExpectHeardAsKeyed(const std::string& printed, const std::string& keyed)
{
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed.front(), '?') << printed;
    std::string shown = printed.substr(1);
    constexpr std::size_t kind = 7; // after the call sign and its blank
    if (shown.size() == kind + 1 && shown[kind] == '?') {
        shown = shown.substr(0, kind - 1); // the call sign alone
    } else {
        EXPECT_EQ(shown.size(), keyed.size()) << printed;
    }
    for (std::size_t i = 0; i < std::min(shown.size(), keyed.size()); ++i) {
        if (shown[i] != '?') {
            EXPECT_EQ(shown[i], keyed[i]) << "at " << i << " of " << printed << "\nkeyed  " << keyed;
        }
    }
}

struct ClearCase {
    const char* Name;
    double Wpm;
    double PitchHz;
    double DriftHz;
    double DriftSeconds;
    double SampleRate;
};

class ListenerOnClearSignal : public testing::TestWithParam<ClearCase> {};

// Pitch and speed found by the listener itself, at +10 dB.
TEST_P(ListenerOnClearSignal, printsTheExactFrames)
{
    const ClearCase& c = GetParam();
    const auto lines = vornak::beacon_audio::SampleBeaconLines(2, 11, 2); // a T frame and an E frame
    RenderSettings s;
    s.SampleRate = c.SampleRate;
    s.Wpm = c.Wpm;
    s.PitchHz = c.PitchHz;
    s.DriftHz = c.DriftHz;
    s.DriftSeconds = c.DriftSeconds;
    s.SnrDb = 10;
    const auto rendering = RenderBeacon(lines, s);
    const auto heard = Listen(rendering.Samples, s.SampleRate);
    EXPECT_EQ(Texts(heard), lines);
    for (const Transmission& t : heard) {
        EXPECT_TRUE(t.Certain);
        EXPECT_NEAR(t.Wpm, c.Wpm, c.Wpm * 0.02);
        EXPECT_NEAR(t.SnrDb, 10, 3);
    }
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_NEAR(heard[0].StartSeconds, rendering.Lines[0].StartSeconds, 0.1);
    EXPECT_NEAR(heard[0].EndSeconds, rendering.Lines[0].EndSeconds, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Conditions, ListenerOnClearSignal,
                         // Drifting: 600 Hz in two minutes, 15 Hz/s at the steepest.
                         testing::Values(ClearCase{"plain", 20, 800, 0, 0, 8000}, ClearCase{"slow", 12, 650, 0, 0, 8000},
                                         ClearCase{"fast", 30, 1400, 0, 0, 8000}, ClearCase{"drifting", 20, 1000, 300, 120, 8000},
                                         ClearCase{"at16kHz", 22, 700, 0, 0, 16000}),
                         [](const testing::TestParamInfo<ClearCase>& param) { return std::string(param.param.Name); });

// The SNR each transmission reports, from a strong tone to one deep in the
// noise. A dot-long window misses a little of a mark's shaped edges, so the
// estimate may run half a decibel under the key-down power.
class ListenerSnrEstimate : public testing::TestWithParam<double> {};

TEST_P(ListenerSnrEstimate, isWithinADecibel)
{
    const auto lines = vornak::beacon_audio::SampleBeaconLines(2, 11, 2);
    RenderSettings s;
    s.SnrDb = GetParam();
    const auto heard = Listen(RenderBeacon(lines, s).Samples, s.SampleRate);
    ASSERT_EQ(heard.size(), lines.size());
    for (const Transmission& t : heard)
        EXPECT_NEAR(t.SnrDb, *s.SnrDb, 1.0) << t.Text;
}

INSTANTIATE_TEST_SUITE_P(Strengths, ListenerSnrEstimate, testing::Values(20.0, 0.0, -9.0));

// Slow fading of 15 dB every 10 s: each frame spans two fades, and at +10 dB
// the deepest part still leaves -5 dB, where a clear tone copies.
TEST(Listener, followsTheLevelThroughSlowFading)
{
    const auto lines = vornak::beacon_audio::SampleBeaconLines(2, 11, 2);
    RenderSettings s;
    s.SnrDb = 10;
    s.Fade = vornak::beacon_audio::Fading::Slow;
    s.FadeDepthDb = 15;
    s.FadePeriodSeconds = 10;
    EXPECT_EQ(Texts(Listen(RenderBeacon(lines, s).Samples, s.SampleRate)), lines);
}

// A pause shorter than the listener waits before it ends a transmission
// joins two frames into one stretch that no frame fits; both must still be heard.
TEST(Listener, hearsBothFramesAcrossAShortPause)
{
    const auto lines = vornak::beacon_audio::SampleBeaconLines(2, 11, 2);
    RenderSettings s;
    s.SnrDb = 10;
    s.GapSeconds = 1.3;
    EXPECT_EQ(Texts(Listen(RenderBeacon(lines, s).Samples, s.SampleRate)), lines);
}

// A receiver's AGC turns the hiss up by 20 dB and more in every gap after a
// strong signal. Weighed against the slow noise floor, that passed for the
// tone going on, transmissions never ended, and a pass with short gaps
// printed nothing at all.
TEST(Listener, hearsEachTransmissionThroughAReceiversAgc)
{
    for (const double gap : {1.0, 3.0}) {
        const auto lines = vornak::beacon_audio::SampleBeaconLines(6, 1);
        RenderSettings s;
        s.SnrDb = 25;
        s.Receiver.Agc = true;
        s.GapSeconds = gap;
        const auto heard = Listen(RenderBeacon(lines, s).Samples, s.SampleRate);
        ExpectNoWrongLine(heard, lines);
        EXPECT_GE(heard.size(), 4u) << "gap " << gap << " s: " << testing::PrintToString(Texts(heard));
    }
}

TEST(Listener, givesNoWrongFrameDeepInTheNoise)
{
    const auto lines = vornak::beacon_audio::SampleBeaconLines(2, 5);
    for (double snr : {-7.0, -10.0}) {
        RenderSettings s;
        s.SnrDb = snr;
        s.Seed = 3;
        const auto heard = Listen(RenderBeacon(lines, s).Samples, s.SampleRate);
        ExpectNoWrongLine(heard, lines);
    }
}

// A noise peak 50 Hz off in a letter gap once kicked the tone tracker's
// drift rate: it coasted 20 Hz off the tone over the frame's last letters,
// their dashes fell outside the matched filter, and the last 3 read as a
// sure S.
TEST(Listener, givesNoWrongFrameWhenNoisePullsTheTrackerOffTheTone)
{
    const auto lines = vornak::beacon_audio::SampleBeaconLines(2, 7);
    RenderSettings s;
    s.SnrDb = -9;
    s.Wpm = 12;
    s.Seed = 7;
    const auto heard = Listen(RenderBeacon(lines, s).Samples, s.SampleRate);
    ExpectNoWrongLine(heard, lines);
    EXPECT_EQ(heard.size(), lines.size());
}

// Hard passes: strong signals keyed unevenly or faded deep, and weak ones.
// However a pass goes, every transmission in it leaves a line (sure or
// doubtful) and no line passes for a frame that was not keyed; what is
// copied sure stays above a floor a little under what the decoder copies
// today, so that a change that loses frames shows. Where fades or uneven
// keying make where a transmission ends a near thing, the floor of lines
// is one under today's: another machine's FFT rounds a little differently.
struct HardPass {
    const char* Name;
    std::uint64_t Seed;
    double SnrDb;
    double JitterFraction;
    double DriftHz;
    vornak::beacon_audio::Fading Fade;
    std::size_t CopiedAtLeast; // of the 16 frames, printed sure and exact
    double Wpm = 20;
    std::size_t LinesAtLeast = 16;
    vornak::beacon_audio::Grouping Words = vornak::beacon_audio::Grouping::AsWritten;
};

class ListenerOnHardPass : public testing::TestWithParam<HardPass> {};

TEST_P(ListenerOnHardPass, leavesALineForEachTransmissionAndNoWrongFrame)
{
    const HardPass& pass = GetParam();
    const auto lines = vornak::beacon_audio::SampleBeaconLines(16, pass.Seed);
    RenderSettings s;
    s.SnrDb = pass.SnrDb;
    s.JitterFraction = pass.JitterFraction;
    s.DriftHz = pass.DriftHz;
    s.Fade = pass.Fade;
    s.Seed = pass.Seed;
    s.Wpm = pass.Wpm;
    s.Words = pass.Words;
    const auto heard = Listen(RenderBeacon(lines, s).Samples, s.SampleRate);
    const auto texts = Texts(heard);
    EXPECT_GE(heard.size(), pass.LinesAtLeast) << testing::PrintToString(texts);
    EXPECT_LE(heard.size(), lines.size()) << testing::PrintToString(texts);
    ExpectNoWrongLine(heard, lines);
    const auto copied = std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return std::find(texts.begin(), texts.end(), line) != texts.end(); });
    EXPECT_GE(static_cast<std::size_t>(copied), pass.CopiedAtLeast) << testing::PrintToString(texts);
}

using vornak::beacon_audio::Fading;
INSTANTIATE_TEST_SUITE_P(Cases, ListenerOnHardPass,
                         testing::Values(HardPass{"StrongRayleigh", 2, 30, 0, 0, Fading::Rayleigh, 6, 20, 15},
                                         HardPass{"RayleighAndDrift", 13, 10, 0, 300, Fading::Rayleigh, 4, 20, 15},
                                         HardPass{"SlowFade", 7, 5, 0, 0, Fading::Slow, 3, 20, 15},
                                         // Fades here outlast the quiet an early try waits for,
                                         // mid-frame: no shorter frame may be read squeezed into
                                         // what was heard before one. One fade here outlasts the
                                         // listener's wait as well and breaks a transmission into
                                         // pieces that begin mid-frame; those leave no line.
                                         HardPass{"RayleighAtZero", 2, 0, 0, 300, Fading::Rayleigh, 0, 20, 15},
                                         // The tone's last offset, extrapolated from the last two
                                         // windows alone, turned the last letters a hertz and a half
                                         // off and read a D there as a sure H.
                                         HardPass{"OneWordDeepInTheNoise", 21, -6, 0, 0, Fading::None, 13, 20, 16,
                                                  vornak::beacon_audio::Grouping::OneWord},
                                         HardPass{"EdgeOfTheNoise", 5, -9, 0, 0, Fading::None, 0},
                                         HardPass{"WeakAndDrifting", 3, -6, 0, 300, Fading::None, 13},
                                         // Keying this uneven, deep in the noise, still loses two
                                         // transmissions whole.
                                         HardPass{"UnevenKeying", 13, -3, 0.1, 0, Fading::None, 12, 20, 13},
                                         HardPass{"Fast", 1, -6, 0, 0, Fading::None, 12, 22}),
                         [](const testing::TestParamInfo<HardPass>& each) { return std::string(each.param.Name); });

// Digital silence where the receiver gave no input: ahead of the pass (a
// receiver or SDR program started late, a recording's silent lead-in), or
// in the gaps between transmissions (a squelch that closes). The step from
// silence to hiss once passed for a tone, and silence taught the noise
// floor zero: the pass must be heard as it is without the silence.
struct SilenceCase {
    const char* Name;
    double SnrDb;
    double LeadSilenceSeconds;
    std::optional<double> SquelchHangSeconds;
    double GapSeconds = 3;
    double PitchHz = 800;
    // Every frame as without the silence; otherwise only a line for each
    // transmission and none wrong (deep in the noise a squelch leaves the
    // noise measured on little more than the gaps inside the frames, and
    // some letters sure without it come out doubtful).
    bool Exact = true;
};

class ListenerAfterDigitalSilence : public testing::TestWithParam<SilenceCase> {};

TEST_P(ListenerAfterDigitalSilence, hearsThePassAsWithoutIt)
{
    const SilenceCase& c = GetParam();
    const auto lines = vornak::beacon_audio::SampleBeaconLines(3, 5, 2); // T, E, T
    RenderSettings s;
    s.SnrDb = c.SnrDb;
    s.GapSeconds = c.GapSeconds;
    s.PitchHz = c.PitchHz;
    const auto without = Listen(RenderBeacon(lines, s).Samples, s.SampleRate);
    ASSERT_EQ(Texts(without), lines);
    s.LeadSilenceSeconds = c.LeadSilenceSeconds;
    s.SquelchHangSeconds = c.SquelchHangSeconds;
    const auto rendering = RenderBeacon(lines, s);
    const auto heard = Listen(rendering.Samples, s.SampleRate);
    ASSERT_EQ(heard.size(), lines.size()) << testing::PrintToString(Texts(heard));
    ExpectNoWrongLine(heard, lines);
    if (c.Exact) {
        EXPECT_EQ(Texts(heard), Texts(without));
    }
    for (std::size_t i = 0; i < std::min(heard.size(), rendering.Lines.size()); ++i)
        EXPECT_NEAR(heard[i].StartSeconds, rendering.Lines[i].StartSeconds, 0.1) << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, ListenerAfterDigitalSilence,
                         testing::Values(SilenceCase{"ThreeSecondsAhead", 20, 3, std::nullopt},
                                         SilenceCase{"HalfAMinuteAhead", 20, 30, std::nullopt},
                                         SilenceCase{"AheadDeepInTheNoise", -6, 10, std::nullopt},
                                         SilenceCase{"SquelchShutInTheGaps", 20, 0, 0.3},
                                         SilenceCase{"SquelchShutAtTheLastMark", -6, 0, 0.0, 3, 800, false},
                                         // The tracker gives up the tone in a minute of silence and
                                         // must find the next pass's tone, not lock on the hiss.
                                         SilenceCase{"AMinuteOfSquelchBetweenPasses", 10, 5, 0.3, 60, 900}),
                         [](const testing::TestParamInfo<SilenceCase>& each) { return std::string(each.param.Name); });

// When each character of `line` keyed from `start` has ended (a blank
// with the letter before it).
std::vector<double> LetterEnds(const std::string& line, double start, double wpm)
{
    std::vector<double> ends;
    for (std::size_t i = 1; i <= line.size(); ++i) {
        vornak::beacon_audio::PortableRandom unused(1);
        std::vector<vornak::beacon_audio::KeyMark> marks;
        vornak::beacon_audio::AppendKeying(line.substr(0, i), start, wpm, 0, unused, marks);
        ends.push_back(marks.back().End);
    }
    return ends;
}

// Every letter of `keyed` (keyed from `start` at `wpm`) that ended a letter
// gap and a dot before `until` (its next dot place and the gap after it
// heard) shows as keyed in `printed`, a line from ExpectHeardAsKeyed.
void ExpectShownUntil(const std::string& printed, const std::string& keyed, double start, double wpm, double until)
{
    const std::vector<double> ends = LetterEnds(keyed, start, wpm);
    const double dot = 1.2 / wpm;
    const std::string shown = printed.substr(1);
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        if (keyed[i] != ' ' && ends[i] + 4 * dot < until) {
            EXPECT_TRUE(i < shown.size() && shown[i] == keyed[i]) << "letter " << i << " not shown: " << printed;
        }
    }
}

// A squelch shut for a while inside a transmission (on a fade, say): the
// letters it took went unheard, but what came before leaves a doubtful line
// with them as keyed, no wrong frame comes of it, and the other
// transmissions are heard whole. Shut longer than a gap the keying leaves,
// the line once never came.
TEST(Listener, leavesADoubtfulLineWhenSilenceCutsATransmission)
{
    const auto lines = vornak::beacon_audio::SampleBeaconLines(3, 5, 2);
    for (double snr : {20.0, -3.0})
        for (double silence : {0.3, 3.0}) {
            RenderSettings s;
            s.SnrDb = snr;
            auto rendering = RenderBeacon(lines, s);
            const auto& cut = rendering.Lines[1];
            const double from = cut.StartSeconds + 12;
            std::fill_n(rendering.Samples.begin() + static_cast<std::ptrdiff_t>(from * s.SampleRate), static_cast<std::size_t>(silence * s.SampleRate), 0.0f);
            const auto heard = Listen(rendering.Samples, s.SampleRate);
            SCOPED_TRACE(testing::Message() << snr << " dB, " << silence << " s: " << testing::PrintToString(Texts(heard)));
            ExpectNoWrongLine(heard, lines);
            const auto texts = Texts(heard);
            EXPECT_EQ(std::count(texts.begin(), texts.end(), lines[0]), 1);
            EXPECT_EQ(std::count(texts.begin(), texts.end(), lines[2]), 1);
            const auto first = std::find_if(heard.begin(), heard.end(), [&](const Transmission& t) { return std::abs(t.StartSeconds - cut.StartSeconds) < 0.5; });
            ASSERT_NE(first, heard.end());
            ExpectHeardAsKeyed(first->Text, cut.Text);
            ExpectShownUntil(first->Text, cut.Text, cut.StartSeconds, s.Wpm, from);
        }
}

// The input ends while a transmission is under way (the user stops
// listening, the device goes away, a recording ends): what was heard of it
// must still leave a line. It once left nothing, or letters squeezed into
// the time heard, out of their places.
struct CutCase {
    const char* Name;
    std::size_t Line;     // 0: a T frame, 1: an E frame
    double Seconds;       // into the transmission; negative: before its end
};

class ListenerCutShort : public testing::TestWithParam<CutCase> {};

TEST_P(ListenerCutShort, printsWhatWasHeardAndMarksTheRest)
{
    const CutCase& c = GetParam();
    const auto lines = vornak::beacon_audio::SampleBeaconLines(2, 5, 2);
    RenderSettings s;
    s.SnrDb = 20;
    const auto rendering = RenderBeacon(lines, s);
    const auto& line = rendering.Lines[c.Line];
    const double cut = c.Seconds >= 0 ? line.StartSeconds + c.Seconds : line.EndSeconds + c.Seconds;
    const auto heard = Listen({rendering.Samples.begin(), rendering.Samples.begin() + static_cast<std::ptrdiff_t>(cut * s.SampleRate)}, s.SampleRate);
    ASSERT_EQ(heard.size(), c.Line + 1) << testing::PrintToString(Texts(heard));
    const Transmission& last = heard.back();
    EXPECT_FALSE(last.Certain);
    ExpectHeardAsKeyed(last.Text, line.Text);
    ExpectShownUntil(last.Text, line.Text, line.StartSeconds, s.Wpm, cut);
    EXPECT_NEAR(last.EndSeconds, cut, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ListenerCutShort,
                         testing::Values(CutCase{"TFrameInTheCallSign", 0, 2.5}, CutCase{"TFrameEarlyInTheBody", 0, 10},
                                         CutCase{"TFrameNearTheEnd", 0, -1.5},
                                         CutCase{"EFrameInTheCallSign", 1, 3.5}, CutCase{"EFrameEarlyInTheBody", 1, 9},
                                         CutCase{"EFrameNearTheEnd", 1, -2}),
                         [](const testing::TestParamInfo<CutCase>& each) { return std::string(each.param.Name); });

// Deep in the noise, a transmission cut short is never taken for a frame,
// and the letters it shows are the ones keyed.
TEST(Listener, neverTakesATransmissionCutShortInTheNoiseForAFrame)
{
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        const auto lines = vornak::beacon_audio::SampleBeaconLines(1, seed, 0);
        RenderSettings s;
        s.SnrDb = -9;
        s.Seed = seed;
        const auto rendering = RenderBeacon(lines, s);
        const auto& line = rendering.Lines.front();
        for (double fraction : {0.3, 0.6, 0.9}) {
            const double cut = line.StartSeconds + fraction * (line.EndSeconds - line.StartSeconds);
            const auto heard = Listen({rendering.Samples.begin(), rendering.Samples.begin() + static_cast<std::ptrdiff_t>(cut * s.SampleRate)}, s.SampleRate);
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", cut at " << fraction);
            ASSERT_EQ(heard.size(), 1u);
            EXPECT_FALSE(heard.front().Certain);
            ExpectHeardAsKeyed(heard.front().Text, line.Text);
        }
    }
}

TEST(Listener, printsNothingForNoiseAlone)
{
    RenderSettings s;
    s.SnrDb = 0;
    s.GapSeconds = 120; // two minutes of noise and no line
    const auto rendering = RenderBeacon({}, s);
    EXPECT_TRUE(Listen(rendering.Samples, s.SampleRate).empty());
}

// A sure frame comes well within a second of the keying's end, the first
// one too (before any speed is known), not at Finish: a live listener shows
// it while the user still hears it.
TEST(Listener, reportsEachSureFrameWithinASecondOfItsEnd)
{
    const auto lines = vornak::beacon_audio::SampleBeaconLines(2, 3, 0);
    RenderSettings s;
    s.SnrDb = 10;
    const auto rendering = RenderBeacon(lines, s);
    std::vector<Transmission> heard;
    Listener listener(s.SampleRate, {}, [&](const Transmission& t) { heard.push_back(t); });
    const std::span<const float> all(rendering.Samples);
    std::size_t fed = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto cut = static_cast<std::size_t>((rendering.Lines[i].EndSeconds + 0.85) * s.SampleRate);
        listener.Feed(all.subspan(fed, cut - fed));
        fed = cut;
        ASSERT_EQ(heard.size(), i + 1) << "line " << i;
        EXPECT_EQ(heard[i].Text, lines[i]);
    }
    const auto state = listener.State();
    EXPECT_TRUE(state.Locked);
    EXPECT_NEAR(state.PitchHz, 800, 5);
    EXPECT_NEAR(state.Wpm, 20, 0.5);
    listener.Feed(all.subspan(fed));
    listener.Finish();
    EXPECT_EQ(Texts(heard), lines);
}

TEST(Listener, blockSizeDoesNotChangeWhatIsHeard)
{
    const auto lines = vornak::beacon_audio::SampleBeaconLines(1, 9, 0);
    RenderSettings s;
    s.SnrDb = -3;
    s.Seed = 4;
    const auto rendering = RenderBeacon(lines, s);
    const auto whole = Texts(Listen(rendering.Samples, s.SampleRate, {}, rendering.Samples.size()));
    EXPECT_FALSE(whole.empty());
    for (std::size_t block : {1u, 333u, 4096u})
        EXPECT_EQ(Texts(Listen(rendering.Samples, s.SampleRate, {}, block)), whole) << block;
}

TEST(Listener, hintsAreUsedWhenGiven)
{
    const auto lines = vornak::beacon_audio::SampleBeaconLines(1, 2, 0);
    RenderSettings s;
    s.SnrDb = 5;
    s.PitchHz = 1200;
    s.Wpm = 16;
    ListenHints hints;
    hints.PitchHz = 1200;
    hints.Wpm = 16;
    EXPECT_EQ(Texts(Listen(RenderBeacon(lines, s).Samples, s.SampleRate, hints)), lines);
}

// Deep in the noise a pitch hint must help, never hurt: the tracker once
// followed noise peaks in the gaps away from the hinted tone for good.
TEST(Listener, aPitchHintHearsAtLeastWhatTheSearchHears)
{
    const auto lines = vornak::beacon_audio::SampleBeaconLines(10, 5, 0);
    RenderSettings s;
    s.SnrDb = -6;
    s.Seed = 5;
    const auto samples = RenderBeacon(lines, s).Samples;
    auto exact = [&](const std::vector<Transmission>& heard) {
        ExpectNoWrongLine(heard, lines);
        return std::count_if(heard.begin(), heard.end(), [](const Transmission& t) { return t.Certain; });
    };
    ListenHints hints;
    hints.PitchHz = 800;
    const auto searched = exact(Listen(samples, s.SampleRate));
    EXPECT_GE(searched, 6);
    EXPECT_GE(exact(Listen(samples, s.SampleRate, hints)), searched);
}

TEST(Listener, stateIsQuietBeforeAnySignal)
{
    Listener listener(8000, {}, [](const Transmission&) {});
    const std::vector<float> silence(8000, 0.0f);
    listener.Feed(silence);
    const auto state = listener.State();
    EXPECT_FALSE(state.Locked);
    EXPECT_LT(state.LevelDb, -100);
}

} // namespace
