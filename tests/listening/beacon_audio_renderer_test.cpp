#include "beacon_audio_renderer.h"
#include "portable_random.h"
#include "sample_beacon_lines.h"

#include "decoding/beacon_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

using vornak::beacon_audio::Fading;
using vornak::beacon_audio::Grouping;
using vornak::beacon_audio::RenderBeacon;
using vornak::beacon_audio::RenderSettings;

std::vector<std::string> Lines(std::initializer_list<const char*> texts)
{
    return {texts.begin(), texts.end()};
}

double MeanSquare(const std::vector<float>& x, double rate, double from, double to)
{
    const auto a = static_cast<std::size_t>(from * rate);
    const auto b = static_cast<std::size_t>(to * rate);
    double sum = 0;
    for (std::size_t n = a; n < b; ++n)
        sum += double(x[n]) * x[n];
    return sum / double(b - a);
}

// Key-down intervals seen in a clean rendering: where the peak over one tone
// period passes half the carrier's peak (the edges are centred on the key
// transitions, so that is where the nominal transition lies).
std::vector<std::pair<double, double>> MarksHeard(const std::vector<float>& x, double rate, double pitch)
{
    const auto period = static_cast<std::size_t>(rate / pitch);
    float top = 0;
    for (float v : x)
        top = std::max(top, std::abs(v));
    std::vector<std::pair<double, double>> marks;
    bool on = false;
    for (std::size_t n = 0; n + period < x.size(); ++n) {
        float peak = 0;
        for (std::size_t k = n; k < n + period; ++k)
            peak = std::max(peak, std::abs(x[k]));
        const double t = (double(n) + double(period) / 2) / rate;
        if (!on && peak > top / 2) {
            marks.push_back({t, t});
            on = true;
        } else if (on && peak <= top / 2) {
            marks.back().second = t;
            on = false;
        }
    }
    return marks;
}

// Frequency from rising zero crossings between two times (clean tone only).
double ToneHz(const std::vector<float>& x, double rate, double from, double to)
{
    const auto a = static_cast<std::size_t>(from * rate);
    const auto b = static_cast<std::size_t>(to * rate);
    double first = -1;
    double last = -1;
    int cycles = -1;
    for (std::size_t n = a + 1; n < b; ++n) {
        if (x[n - 1] < 0 && x[n] >= 0) {
            const double t = (double(n - 1) + double(x[n - 1]) / double(x[n - 1] - x[n])) / rate;
            if (first < 0)
                first = t;
            last = t;
            ++cycles;
        }
    }
    return cycles / (last - first);
}

struct SnrCase {
    double Rate;
    double SnrDb;
};

class RendererSnr : public testing::TestWithParam<SnrCase> {};

// SNR is key-down carrier power over the noise power that falls in 2,500 Hz
// of a noise spread evenly over 0..rate/2.
TEST_P(RendererSnr, carrierOverNoiseIn2500HzMatchesTheSetting)
{
    RenderSettings s;
    s.SampleRate = GetParam().Rate;
    s.SnrDb = GetParam().SnrDb;
    s.Wpm = 5; // 0.72 s dashes
    s.GapSeconds = 4;
    const auto r = RenderBeacon(Lines({"00"}), s);

    const double noise = MeanSquare(r.Samples, s.SampleRate, 0.1, 3.9);
    // A dot is 0.24 s: dashes start every 0.96 s, the second letter 0.72 s
    // after the first one ends; measured inside each dash, away from its edges.
    double keyDown = 0;
    int dashes = 0;
    for (double letter : {4.0, 4.0 + 4 * 0.96 + 0.72 + 0.72}) {
        for (int k = 0; k < 5; ++k, ++dashes)
            keyDown += MeanSquare(r.Samples, s.SampleRate, letter + k * 0.96 + 0.05, letter + k * 0.96 + 0.67);
    }
    keyDown /= dashes;
    const double carrier = keyDown - noise;
    const double noiseIn2500 = noise * 2500 / (s.SampleRate / 2);
    EXPECT_NEAR(10 * std::log10(carrier / noiseIn2500), GetParam().SnrDb, 0.4);
}

INSTANTIATE_TEST_SUITE_P(Rates, RendererSnr,
                         testing::Values(SnrCase{8000, 10}, SnrCase{8000, 0}, SnrCase{48000, 3}, SnrCase{11025, -3}));

TEST(Renderer, keysDotsDashesAndGapsAtParisTiming)
{
    RenderSettings s; // 20 WPM: a dot is 60 ms
    s.GapSeconds = 0.5;
    const auto r = RenderBeacon(Lines({"ET I"}), s);
    const auto marks = MarksHeard(r.Samples, s.SampleRate, s.PitchHz);
    ASSERT_EQ(marks.size(), 4u);
    const double expected[4][2] = {{0.50, 0.56}, {0.74, 0.92}, {1.34, 1.40}, {1.46, 1.52}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(marks[i].first, expected[i][0], 0.002) << i;
        EXPECT_NEAR(marks[i].second, expected[i][1], 0.002) << i;
    }
    ASSERT_EQ(r.Lines.size(), 1u);
    EXPECT_NEAR(r.Lines[0].StartSeconds, 0.50, 1e-9);
    EXPECT_NEAR(r.Lines[0].EndSeconds, 1.52, 1e-9);
    EXPECT_NEAR(double(r.Samples.size()) / s.SampleRate, 2.02, 0.001);
}

TEST(Renderer, jitterVariesElementsButKeepsTheirCount)
{
    RenderSettings s;
    s.GapSeconds = 0.5;
    s.JitterFraction = 0.15;
    const auto r = RenderBeacon(Lines({"HHHHHHHHHH"}), s);
    const auto marks = MarksHeard(r.Samples, s.SampleRate, s.PitchHz);
    ASSERT_EQ(marks.size(), 40u);
    double shortest = 1;
    double longest = 0;
    for (const auto& [from, to] : marks) {
        shortest = std::min(shortest, to - from);
        longest = std::max(longest, to - from);
    }
    EXPECT_LT(shortest, 0.055);
    EXPECT_GT(longest, 0.065);
}

TEST(Renderer, driftRunsFromPlusToMinusOverThePass)
{
    RenderSettings s;
    s.Wpm = 5;
    s.GapSeconds = 0.01;
    s.DriftHz = 300;
    const auto r = RenderBeacon(Lines({"TTTTTTTTTT"}), s);
    const double end = double(r.Samples.size()) / s.SampleRate;
    EXPECT_NEAR(ToneHz(r.Samples, s.SampleRate, 0.03, 0.7), 1100, 3);
    EXPECT_NEAR(ToneHz(r.Samples, s.SampleRate, end - 0.7, end - 0.03), 500, 3);
}

TEST(Renderer, driftOverAShorterSpanEndsThereAndStays)
{
    RenderSettings s;
    s.Wpm = 5;
    s.GapSeconds = 0.01;
    s.DriftHz = 200;
    s.DriftSeconds = 5;
    const auto r = RenderBeacon(Lines({"TTTTTTTTTT"}), s);
    // The sixth dash runs from 7.21 s to 7.93 s, after the drift is over.
    EXPECT_NEAR(ToneHz(r.Samples, s.SampleRate, 7.25, 7.9), 600, 2);
}

// The slow fade falls 15 dB from its peak to its trough, and its SNR, as
// with any fade, is the mean key-down power's: over a whole period the
// carrier keeps its unfaded power.
TEST(Renderer, slowFadingReaches15dBDownAndKeepsTheMeanPower)
{
    RenderSettings s;
    s.Wpm = 1;              // one dash of 3.6 s
    s.GapSeconds = 4.7;     // from 4.7 s on, past the trough at 5 s
    s.FadePeriodSeconds = 2; // ... and over whole periods from 5 s to 7 s
    const auto plain = RenderBeacon(Lines({"T"}), s);
    s.Fade = Fading::Slow;
    const auto faded = RenderBeacon(Lines({"T"}), s);
    const double trough = MeanSquare(faded.Samples, s.SampleRate, 4.99, 5.01);
    const double peak = MeanSquare(faded.Samples, s.SampleRate, 5.99, 6.01);
    EXPECT_NEAR(10 * std::log10(trough / peak), -15, 0.1);
    const double mean = MeanSquare(faded.Samples, s.SampleRate, 5, 7) / MeanSquare(plain.Samples, s.SampleRate, 5, 7);
    EXPECT_NEAR(10 * std::log10(mean), 0, 0.05);
}

TEST(Renderer, rayleighFadingKeepsMeanPowerButVariesIt)
{
    RenderSettings s;
    s.Wpm = 5;
    s.GapSeconds = 0.01;
    const auto plain = RenderBeacon(Lines({"TTTTTTTTTTTTTTTTTTTTTTTTTTTTTT"}), s);
    s.Fade = Fading::Rayleigh;
    s.RayleighHz = 3;
    const auto faded = RenderBeacon(Lines({"TTTTTTTTTTTTTTTTTTTTTTTTTTTTTT"}), s);
    const double end = double(plain.Samples.size()) / s.SampleRate;
    const double ratio = MeanSquare(faded.Samples, s.SampleRate, 0, end) / MeanSquare(plain.Samples, s.SampleRate, 0, end);
    // The faded rendering leaves room for gains up to 3 on a carrier of 0.5
    // full scale, so it is scaled by 1 / 1.5 (-3.52 dB).
    EXPECT_NEAR(10 * std::log10(ratio), -3.52, 1.5);
    // Some dash is at least 10 dB below another, in the middle tenth of a
    // second of each (a third of the fade's coherence time).
    double low = 1e9;
    double high = 0;
    for (double t = 0.01; t + 0.72 < end; t += 1.44) {
        const double p = MeanSquare(faded.Samples, s.SampleRate, t + 0.31, t + 0.41);
        low = std::min(low, p);
        high = std::max(high, p);
    }
    EXPECT_GT(10 * std::log10(high / low), 10);
}

// Goertzel power at one frequency.
double PowerAt(const std::vector<float>& x, double rate, double hz, double from, double to)
{
    const double w = 2 * std::numbers::pi * hz / rate;
    double s1 = 0;
    double s2 = 0;
    for (auto n = static_cast<std::size_t>(from * rate); n < static_cast<std::size_t>(to * rate); ++n) {
        const double s0 = x[n] + 2 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2;
}

TEST(Renderer, interfererKeysBesideTheBeacon)
{
    RenderSettings s;
    s.InterfererOffsetHz = 150;
    const auto r = RenderBeacon(Lines({"E"}), s);
    // During the first gap only the interferer keys.
    EXPECT_GT(PowerAt(r.Samples, s.SampleRate, 950, 0.2, 2.8), 1000 * PowerAt(r.Samples, s.SampleRate, 800, 0.2, 2.8));
}

// The carrier handed back for a decoder told everything must be what the
// recording holds key-down, on its scale, with the noise's stated spread
// left over; and it is there while the key is up too, to compare with.
TEST(Renderer, keyDownCarrierAndNoiseSigmaAccountForTheRecording)
{
    RenderSettings s;
    s.Wpm = 5; // 0.72 s dashes
    s.SnrDb = 6;
    s.DriftHz = 200;
    s.KeepKeyDown = true;
    for (Fading fade : {Fading::None, Fading::Rayleigh}) {
        s.Fade = fade;
        const auto r = RenderBeacon(Lines({"T"}), s);
        ASSERT_EQ(r.KeyDown.size(), r.Samples.size());
        const auto from = static_cast<std::size_t>((s.GapSeconds + 0.05) * s.SampleRate);
        const auto to = static_cast<std::size_t>((s.GapSeconds + 0.67) * s.SampleRate);
        double residue = 0;
        double carrier = 0;
        for (std::size_t n = from; n < to; ++n) {
            residue += std::pow(double(r.Samples[n]) - r.KeyDown[n].real(), 2);
            carrier += std::norm(std::complex<double>(r.KeyDown[n])) / 2;
        }
        const double count = double(to - from);
        EXPECT_NEAR(std::sqrt(residue / count) / r.NoiseSigma, 1.0, 0.03);
        if (fade == Fading::None) {
            // Carrier power over the noise in 2,500 Hz is the SNR set.
            const double noiseIn2500 = r.NoiseSigma * r.NoiseSigma * 2500 / (s.SampleRate / 2);
            EXPECT_NEAR(10 * std::log10(carrier / count / noiseIn2500), *s.SnrDb, 0.05);
        }
        EXPECT_GT(std::norm(std::complex<double>(r.KeyDown[from / 2])), 0) << "key up, the carrier is still handed back";
    }
}

TEST(Renderer, sameSeedSameRecordingOtherSeedOtherNoise)
{
    RenderSettings s;
    s.SnrDb = 0;
    s.JitterFraction = 0.1;
    s.Fade = Fading::Rayleigh;
    const auto a = RenderBeacon(Lines({"QZ9K/B T5"}), s);
    const auto b = RenderBeacon(Lines({"QZ9K/B T5"}), s);
    EXPECT_EQ(a.Samples, b.Samples);
    s.Seed = 2;
    const auto c = RenderBeacon(Lines({"QZ9K/B T5"}), s);
    EXPECT_NE(a.Samples, c.Samples);
}

// Where word gaps fall: as the line is written, nowhere, or at random;
// the characters keyed are the same every way.
TEST(Renderer, groupingMovesOnlyTheWordGaps)
{
    const std::string line = "QZ9K/B T5A3B2C1 TW TT TT TTTT AE A5 0F F0 ZN ZN 5H 5H TT W W TT TT TT TT";
    std::vector<std::string> keyed;
    for (const Grouping grouping : {Grouping::AsWritten, Grouping::OneWord, Grouping::Random}) {
        RenderSettings s;
        s.Words = grouping;
        const auto r = RenderBeacon(std::vector<std::string>{line}, s);
        ASSERT_EQ(r.Lines.size(), 1u);
        EXPECT_EQ(r.Lines[0].Text, line);
        keyed.push_back(r.Lines[0].Keyed);
        std::string characters = r.Lines[0].Keyed;
        std::erase(characters, ' ');
        std::string written = line;
        std::erase(written, ' ');
        EXPECT_EQ(characters, written);
    }
    EXPECT_EQ(keyed[0], line);
    EXPECT_EQ(keyed[1].find(' '), std::string::npos);
    const auto blanks = std::count(keyed[2].begin(), keyed[2].end(), ' ');
    EXPECT_GT(blanks, 3);
    EXPECT_NE(keyed[2], line);
    // Without word gaps the line keys shorter.
    RenderSettings s;
    const auto written = RenderBeacon(std::vector<std::string>{line}, s);
    s.Words = Grouping::OneWord;
    const auto oneWord = RenderBeacon(std::vector<std::string>{line}, s);
    EXPECT_LT(oneWord.Lines[0].EndSeconds - oneWord.Lines[0].StartSeconds,
              written.Lines[0].EndSeconds - written.Lines[0].StartSeconds - 1);
}

// Digital silence: exact zeros ahead of everything, and with a squelch in
// every gap, while the transmissions keep their noise.
TEST(Renderer, leadInAndSquelchAreDigitalSilence)
{
    RenderSettings s;
    s.SnrDb = 0;
    s.LeadSilenceSeconds = 5;
    s.SquelchHangSeconds = 0.3;
    const auto r = RenderBeacon(Lines({"E", "T"}), s);
    ASSERT_EQ(r.Lines.size(), 2u);
    EXPECT_NEAR(r.Lines[0].StartSeconds, 5 + s.GapSeconds, 1e-9);
    const auto allZero = [&](double from, double to) {
        return std::all_of(r.Samples.begin() + static_cast<std::ptrdiff_t>(from * s.SampleRate),
                           r.Samples.begin() + static_cast<std::ptrdiff_t>(to * s.SampleRate), [](float x) { return x == 0.0f; });
    };
    EXPECT_TRUE(allZero(0, 5));
    EXPECT_TRUE(allZero(r.Lines[0].EndSeconds + 0.5, r.Lines[1].StartSeconds - 0.5));
    EXPECT_FALSE(allZero(r.Lines[1].EndSeconds, r.Lines[1].EndSeconds + 0.2));
    EXPECT_GT(MeanSquare(r.Samples, s.SampleRate, r.Lines[1].StartSeconds, r.Lines[1].EndSeconds), 0);
}

// An SSB receiver's passband takes the tone at 800 Hz through and stops
// 100 Hz; its AGC brings a loud and a quiet carrier to about one level.
TEST(Renderer, receiverPassbandAndAgc)
{
    RenderSettings s;
    s.Wpm = 2; // a dash of 1.8 s
    s.GapSeconds = 1;
    s.Receiver.Passband = true;
    for (const double pitch : {800.0, 100.0}) {
        s.PitchHz = pitch;
        const auto r = RenderBeacon(Lines({"T"}), s);
        const double power = MeanSquare(r.Samples, s.SampleRate, 2, 2.5);
        if (pitch == 800)
            EXPECT_NEAR(10 * std::log10(power / 0.125), 0.0, 0.5);
        else
            EXPECT_LT(10 * std::log10(power / 0.125), -30.0);
    }
    s.PitchHz = 800;
    s.Receiver.Agc = true;
    const auto loud = RenderBeacon(Lines({"T"}), s);
    s.Receiver.Passband = false;
    const auto quiet = RenderBeacon(Lines({"T"}), s); // no filter: another chain, the same AGC target
    const double ratio = MeanSquare(loud.Samples, s.SampleRate, 2, 2.5) / MeanSquare(quiet.Samples, s.SampleRate, 2, 2.5);
    EXPECT_NEAR(10 * std::log10(ratio), 0, 1);
}

// Static crashes stand far over the noise for a few milliseconds.
TEST(Renderer, staticCrashesAreShortLoudBursts)
{
    RenderSettings s;
    s.SnrDb = 10;
    s.GapSeconds = 10;
    const auto calm = RenderBeacon(Lines({"E"}), s);
    s.StaticPerSecond = 2;
    const auto stormy = RenderBeacon(Lines({"E"}), s);
    // In 20 ms windows over the 10 s before the E: the loudest far over the
    // noise, most as quiet as without the crashes.
    std::vector<double> ratios;
    for (double t = 0; t + 0.02 < 10; t += 0.02)
        ratios.push_back(MeanSquare(stormy.Samples, s.SampleRate, t, t + 0.02) / MeanSquare(calm.Samples, s.SampleRate, t, t + 0.02));
    std::sort(ratios.begin(), ratios.end());
    EXPECT_GT(10 * std::log10(ratios.back()), 15);
    EXPECT_NEAR(ratios[ratios.size() / 2], 1.0, 0.01);
}

// A Doppler correction in steps leaves the tone within half a step of the
// beacon's own pitch however far the drift goes.
TEST(Renderer, dopplerStepsKeepTheToneWithinHalfAStep)
{
    RenderSettings s;
    s.Wpm = 1;
    s.GapSeconds = 0.5;
    s.DriftHz = 400;
    s.DopplerStepHz = 100;
    const auto r = RenderBeacon(Lines({"T"}), s);
    for (double t = 0.6; t < 4.0; t += 0.25) {
        double best = 0;
        double bestHz = 0;
        for (double hz = 600; hz <= 1000; hz += 5) {
            const double p = PowerAt(r.Samples, s.SampleRate, hz, t, t + 0.2);
            if (p > best) {
                best = p;
                bestHz = hz;
            }
        }
        EXPECT_NEAR(bestHz, 800, 55) << t;
    }
}

// Seeds give the same recording with any standard library: the generators'
// raw output is fixed by the standard, their transforms are the program's.
TEST(PortableRandom, drawsAreFixedByTheSeed)
{
    vornak::beacon_audio::PortableRandom random(1);
    // std::mt19937_64 seeded with 1: its first output is fixed by the standard.
    EXPECT_EQ(std::mt19937_64(1)(), 2469588189546311528ULL);
    EXPECT_DOUBLE_EQ(random.Uniform(), static_cast<double>(2469588189546311528ULL >> 11) * 0x1.0p-53);
    double sum = 0;
    double squares = 0;
    constexpr int kDraws = 100000;
    for (int i = 0; i < kDraws; ++i) {
        const double x = random.Normal();
        sum += x;
        squares += x * x;
    }
    EXPECT_NEAR(sum / kDraws, 0, 0.02);
    EXPECT_NEAR(squares / kDraws, 1, 0.02);
}

TEST(SampleBeaconLines, areFramesWithTheCallSignAndTheBeaconsAlphabet)
{
    const auto lines = vornak::beacon_audio::SampleBeaconLines(12, 7);
    ASSERT_EQ(lines.size(), 12u);
    int eFrames = 0;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.rfind("QZ9K/B ", 0), 0u) << line;
        const std::string normalised = vornak::NormaliseLine(line, false);
        const auto kind = vornak::KindOfLine(normalised);
        ASSERT_NE(kind, vornak::LineKind::Other) << line;
        eFrames += kind == vornak::LineKind::EFrame;
        EXPECT_EQ(normalised.find_first_not_of("0123456789ABCDEFTWUSHMZN", 1), std::string::npos) << line;
    }
    EXPECT_EQ(eFrames, 3);
    EXPECT_EQ(lines, vornak::beacon_audio::SampleBeaconLines(12, 7));
}

} // namespace
