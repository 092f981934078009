#include "beacon_audio_renderer.h"
#include "sample_beacon_lines.h"

#include "listening/listener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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
    EXPECT_EQ(Texts(heard), lines);
}

// Passes where a thinned letter once passed for another as a sure frame,
// or where frames the decoder can copy went unprinted; each seed is the
// recording it happened on.
struct HardPass {
    const char* Name;
    std::uint64_t Seed;
    double SnrDb;
    double JitterFraction;
    double DriftHz;
    vornak::beacon_audio::Fading Fade;
    std::size_t HeardAtLeast;  // lines, sure or not: the pass is not simply lost
    std::size_t CopiedAtLeast; // of the 16 frames, printed sure and exact
    double Wpm = 20;
};

class ListenerOnHardPass : public testing::TestWithParam<HardPass> {};

TEST_P(ListenerOnHardPass, givesNoWrongFrameAndCopiesWhatItCan)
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
    const auto heard = Listen(RenderBeacon(lines, s).Samples, s.SampleRate);
    EXPECT_GE(heard.size(), pass.HeardAtLeast);
    ExpectNoWrongLine(heard, lines);
    const auto texts = Texts(heard);
    const auto copied = std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return std::find(texts.begin(), texts.end(), line) != texts.end(); });
    EXPECT_GE(static_cast<std::size_t>(copied), pass.CopiedAtLeast) << testing::PrintToString(texts);
}

using vornak::beacon_audio::Fading;
INSTANTIATE_TEST_SUITE_P(Cases, ListenerOnHardPass,
                         testing::Values(
                             // The last letter read without its tail (H5 as HH), the dot left
                             // over unchecked after the frame's free end.
                             HardPass{"UnevenKeying", 7, 20, 0.1, 0, Fading::None, 14, 0},
                             // W read as H, its dots laid on dashes a fade thinned; 5 read as H
                             // after a stretched word gap.
                             HardPass{"DriftAndRayleigh", 2, 10, 0, 300, Fading::Rayleigh, 4, 0},
                             // A fade took the tone at a frame's very end: the last letter's
                             // first dot read as a letter (4 as E) after the tone was last heard.
                             HardPass{"FadeAtTheEnd", 7, 5, 0, 0, Fading::Slow, 12, 0},
                             // Rayleigh fading moves the level by 10 dB within a few dots near
                             // its nulls, faster than the level measured around a mark follows:
                             // marks 45 dB over the noise read as sure silences.
                             // (Without that allowance it copies 3; the check on a null in a
                             // dash's middle below leaves 7.)
                             HardPass{"StrongRayleigh", 2, 30, 0, 0, Fading::Rayleigh, 14, 6},
                             // A null took the middle of a dash, which read as two sure dots
                             // (C as 6, B as 5): next to a mark at full strength, a faint value
                             // reads as silence.
                             HardPass{"NullInADash", 1, 30, 0, 0, Fading::Rayleigh, 15, 5},
                             // Nulls deeper than the floor under the level (17 dB): the level
                             // the marks measured was held up there, and marks in the null read
                             // as sure silences (5 of 16 copied, one frame lost).
                             HardPass{"NullBelowTheFloor", 4, 30, 0, 0, Fading::Rayleigh, 16, 7},
                             // At the edge of the noise, the level taken from the few marks
                             // close by carried their noise into every letter's margin (5 of 16
                             // copied); where the signal holds steady it is taken wider.
                             HardPass{"SteadyLevelAtTheEdge", 5, -9, 0, 0, Fading::None, 16, 8},
                             // A null over one mark of the call sign dropped frames whose every
                             // value was sure.
                             HardPass{"NullOnTheCallSign", 13, 10, 0, 300, Fading::Rayleigh, 14, 6},
                             // The level, a mean of the marks around a null, stood well above
                             // its bottom: faint marks there read as sure silences, once a
                             // wrong frame (5 of 16 copied) and elsewhere lost frames.
                             HardPass{"LevelIntoANull", 18, 10, 0, 300, Fading::Rayleigh, 14, 7},
                             // One frame's call sign ended in a faint dot: its B and a D stood
                             // within a nat, and the frame went unprinted though every value
                             // in it was sure.
                             HardPass{"FaintDotInTheCallSign", 3, -6, 0, 300, Fading::None, 16, 16},
                             // Two dots read as a dash, sure: the gap between them half filled
                             // by a neighbour keyed early (S as N) or by noise where a weak
                             // mark's matched filter peaked off its place (6 as Z).
                             HardPass{"JitterIntoAGap", 13, -3, 0.1, 0, Fading::None, 16, 14},
                             HardPass{"TwoDotsAsADash", 1, -6, 0, 0, Fading::None, 16, 15, 22},
                             // At the edge of the noise, the level and the carrier's phase
                             // measured on the first reading's marks left letters unsure that
                             // the second reading's marks, placed better, make sure.
                             HardPass{"MarksOfTheSecondReading", 11, -9, 0, 0, Fading::None, 16, 8},
                             // The fine grid lay up to half a step off the keying's dots, where
                             // marks lose some of themselves and gaps pick some up (5 of 16
                             // copied); the third reading moves it onto them.
                             HardPass{"GridOntoTheKeying", 16, -9, 0, 0, Fading::None, 16, 8},
                             // Moved onto the keying, an E frame's last C read as a sure 6: the
                             // middle of its last dash faded where the level, measured from one
                             // side at the frame's end, stood too high.
                             HardPass{"FadedDashAtTheEnd", 15, 5, 0, 0, Fading::Slow, 14, 11},
                             // An E frame's last 5 read as a sure H: noise dimmed its last dot,
                             // and at the frame's free end nothing else weighed against it.
                             HardPass{"DimDotAtTheFreeEnd", 12, 5, 0, 0, Fading::Slow, 16, 13}),
                         [](const testing::TestParamInfo<HardPass>& each) { return std::string(each.param.Name); });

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
