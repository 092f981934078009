// The listener's stages one by one, on short rendered signals.
#include "beacon_audio_renderer.h"
#include "sample_beacon_lines.h"

#include "listening/baseband_mixer.h"
#include "listening/dot_length.h"
#include "listening/keying_envelope.h"
#include "listening/sample_history.h"
#include "listening/tone_line.h"
#include "listening/tone_refiner.h"
#include "listening/tone_search.h"
#include "listening/working_rate_decimator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

using namespace vornak::listening;
using vornak::beacon_audio::RenderBeacon;
using vornak::beacon_audio::RenderSettings;

std::vector<float> Sine(double hz, double rate, double seconds, double amplitude = 0.5)
{
    std::vector<float> x(static_cast<std::size_t>(seconds * rate));
    for (std::size_t n = 0; n < x.size(); ++n)
        x[n] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(n) / rate));
    return x;
}

double Rms(const std::vector<float>& x, std::size_t from)
{
    double sum = 0;
    for (std::size_t n = from; n < x.size(); ++n)
        sum += double(x[n]) * x[n];
    return std::sqrt(sum / static_cast<double>(x.size() - from));
}

TEST(WorkingRateDecimator, bringsCommonRatesToEightKilohertzOrMore)
{
    EXPECT_EQ(WorkingRateDecimator(8000).OutputRate(), 8000);
    EXPECT_EQ(WorkingRateDecimator(11025).OutputRate(), 11025);
    EXPECT_EQ(WorkingRateDecimator(48000).OutputRate(), 8000);
    EXPECT_EQ(WorkingRateDecimator(44100).OutputRate(), 8820);
    EXPECT_EQ(WorkingRateDecimator(22050).OutputRate(), 11025);
    EXPECT_EQ(WorkingRateDecimator(96000).OutputRate(), 8000);
}

TEST(WorkingRateDecimator, keepsTonesBelow3kHzAndRejectsWhatWouldFoldIn)
{
    WorkingRateDecimator keep(48000);
    std::vector<float> out;
    keep.Process(Sine(1000, 48000, 1), out);
    // A sine of amplitude 0.5 has an RMS of 0.3536.
    EXPECT_NEAR(Rms(out, 100), 0.3536, 0.005);

    WorkingRateDecimator reject(48000);
    out.clear();
    reject.Process(Sine(9000, 48000, 1), out); // would fold to 1 kHz
    EXPECT_LT(Rms(out, 100), 0.3536 * 0.001);
}

TEST(WorkingRateDecimator, blockSizeDoesNotMatter)
{
    const auto x = Sine(700, 48000, 0.2);
    WorkingRateDecimator whole(48000);
    std::vector<float> a;
    whole.Process(x, a);
    WorkingRateDecimator pieces(48000);
    std::vector<float> b;
    for (std::size_t at = 0; at < x.size(); at += 7)
        pieces.Process(std::span<const float>(x).subspan(at, std::min<std::size_t>(7, x.size() - at)), b);
    EXPECT_EQ(a, b);
}

double ToneAfter(const std::vector<float>& x, double rate, std::optional<double> hint, bool& locked)
{
    ToneSearch search(rate, hint);
    search.Process(x);
    locked = search.Locked();
    return search.ToneHz();
}

TEST(ToneSearch, findsTheBeaconsToneInNoise)
{
    for (double pitch : {450.0, 800.0, 1700.0, 2700.0}) {
        RenderSettings s;
        s.PitchHz = pitch;
        s.SnrDb = -3;
        s.GapSeconds = 0.5;
        const auto r = RenderBeacon(std::vector<std::string>{"QZ9K/B T5A3B2C1"}, s);
        bool locked = false;
        EXPECT_NEAR(ToneAfter(r.Samples, s.SampleRate, std::nullopt, locked), pitch, 3) << pitch;
        EXPECT_TRUE(locked) << pitch;
    }
}

TEST(ToneSearch, followsADopplerDrift)
{
    RenderSettings s;
    s.PitchHz = 1000;
    s.DriftHz = 300;
    s.DriftSeconds = 60; // 30 Hz/s at the steepest
    s.SnrDb = 0;
    s.GapSeconds = 0.2;
    const auto lines = std::vector<std::string>(4, "QZ9K/B T5A3B2C1 W3 UA TT TWSN");
    const auto r = RenderBeacon(lines, s);
    ToneSearch search(s.SampleRate, std::nullopt);
    // Compare with the drift's own curve at the line ends, where the tone
    // was last heard: +300 Hz at 0 s, -300 Hz from 60 s on, 0 at 30 s.
    std::size_t fed = 0;
    for (const auto& line : r.Lines) {
        const auto until = static_cast<std::size_t>(line.EndSeconds * s.SampleRate);
        search.Process(std::span<const float>(r.Samples).subspan(fed, until - fed));
        fed = until;
        const double x = std::clamp(line.EndSeconds / 60, 0.0, 1.0);
        const double expected = 1000 - 300 * std::tanh(3 * (2 * x - 1)) / std::tanh(3.0);
        EXPECT_NEAR(search.ToneHz(), expected, 8) << line.EndSeconds;
    }
}

TEST(ToneSearch, aBlipOffTheToneInAGapDoesNotThrowTheTrackerOff)
{
    // A steady tone, then a pause holding only a short blip 40 Hz below it
    // (a noise peak, a click), then the tone again: the tracker may lean
    // towards the blip, but must not take up a drift that carries it off
    // for seconds after the tone is back.
    constexpr double rate = 8000;
    std::vector<float> x = Sine(800, rate, 10, 0.05);
    const auto blip = Sine(760, rate, 0.15, 0.15);
    x.resize(x.size() + static_cast<std::size_t>(0.3 * rate), 0.0f);
    x.insert(x.end(), blip.begin(), blip.end());
    x.resize(x.size() + static_cast<std::size_t>(0.3 * rate), 0.0f);
    const std::size_t settled = x.size() + static_cast<std::size_t>(rate); // a second after the pause
    const auto tone = Sine(800, rate, 4, 0.05);
    x.insert(x.end(), tone.begin(), tone.end());
    std::mt19937 random(3);
    std::normal_distribution<float> noise(0.0f, 0.01f);
    for (float& v : x)
        v += noise(random);

    ToneSearch search(rate, std::nullopt);
    const std::size_t hop = search.HopSamples();
    double worst = 0;
    for (std::size_t at = 0; at + hop <= x.size(); at += hop) {
        search.Process(std::span<const float>(x).subspan(at, hop));
        if (at > settled)
            worst = std::max(worst, std::abs(search.ToneHz() - 800));
    }
    EXPECT_TRUE(search.Locked());
    EXPECT_LT(worst, 8);
}

TEST(ToneSearch, noiseAloneLocksNothing)
{
    RenderSettings s;
    s.SnrDb = 0;
    s.GapSeconds = 30;
    const auto r = RenderBeacon(std::vector<std::string>{}, s);
    bool locked = true;
    ToneAfter(r.Samples, s.SampleRate, std::nullopt, locked);
    EXPECT_FALSE(locked);
}

// Hiss that starts after digital silence (a squelch opening, a receiver
// started late): silence taught the noise floor nothing but zero, and the
// step from it to the hiss once locked the search on a noise peak.
TEST(ToneSearch, hissAfterDigitalSilenceLocksNothing)
{
    RenderSettings s;
    s.SnrDb = 0;
    s.GapSeconds = 20;
    for (double silence : {0.5, 3.0, 60.0}) {
        s.LeadSilenceSeconds = silence;
        const auto r = RenderBeacon(std::vector<std::string>{}, s);
        ToneSearch search(s.SampleRate, std::nullopt);
        const std::size_t hop = search.HopSamples();
        bool everLocked = false;
        for (std::size_t at = 0; at + hop <= r.Samples.size(); at += hop) {
            search.Process(std::span<const float>(r.Samples).subspan(at, hop));
            everLocked = everLocked || search.Locked();
        }
        EXPECT_FALSE(everLocked) << silence;
    }
}

// A tone followed, then a minute of digital silence, then hiss and a few
// seconds later the next pass on another tone: the search must find that
// one, not stay on the old tone or on a noise peak where the hiss began.
TEST(ToneSearch, findsTheNextToneAfterAMinuteOfSilence)
{
    RenderSettings s;
    s.SnrDb = 0;
    s.GapSeconds = 0.5;
    s.PitchHz = 650;
    auto x = RenderBeacon(std::vector<std::string>{"QZ9K/B T5A3B2C1 W3 UA TT TWSN"}, s).Samples;
    x.resize(x.size() + static_cast<std::size_t>(60 * s.SampleRate), 0.0f);
    s.PitchHz = 900;
    s.GapSeconds = 3;
    s.Seed = 2;
    const auto next = RenderBeacon(std::vector<std::string>{"QZ9K/B T5A3B2C1 W3 UA TT TWSN"}, s);
    // Two seconds into its call sign: the old tone once held on well past it.
    x.insert(x.end(), next.Samples.begin(), next.Samples.begin() + static_cast<std::ptrdiff_t>((next.Lines.front().StartSeconds + 2) * s.SampleRate));
    bool locked = false;
    EXPECT_NEAR(ToneAfter(x, s.SampleRate, std::nullopt, locked), 900, 5);
    EXPECT_TRUE(locked);
}

std::vector<std::complex<float>> Baseband(double wpm, double snr, const std::string& text)
{
    RenderSettings s;
    s.Wpm = wpm;
    s.SnrDb = snr;
    s.GapSeconds = 0.5;
    const auto r = RenderBeacon(std::vector<std::string>{text}, s);
    BasebandMixer mixer(s.SampleRate);
    std::vector<std::complex<float>> z;
    mixer.Process(r.Samples, s.PitchHz, z);
    return z;
}

TEST(DotLength, isFoundFrom8To40Wpm)
{
    const std::string text = "QZ9K/B T5A3B2C1 W3 UA TT TWSN AE A5 F0 0F";
    for (double wpm : {8.0, 12.0, 20.0, 30.0, 40.0}) {
        const auto z = Baseband(wpm, 0, text);
        const auto dot = EstimateDotSeconds(z, BasebandMixer(8000).OutputRate(), std::nullopt);
        ASSERT_TRUE(dot) << wpm;
        EXPECT_NEAR(1.2 / *dot, wpm, wpm * 0.01) << wpm;
    }
}

TEST(DotLength, noiseAloneHasNone)
{
    RenderSettings s;
    s.SnrDb = 0;
    s.GapSeconds = 20;
    const auto r = RenderBeacon(std::vector<std::string>{}, s);
    BasebandMixer mixer(s.SampleRate);
    std::vector<std::complex<float>> z;
    mixer.Process(r.Samples, s.PitchHz, z);
    EXPECT_FALSE(EstimateDotSeconds(z, mixer.OutputRate(), std::nullopt));
}

TEST(KeyingEnvelope, noisePowerIgnoresTheKeyedValues)
{
    // Exponential noise of mean 2, with 45 % of the values keyed at 40.
    std::mt19937 rng(1);
    std::exponential_distribution<float> noise(0.5f);
    std::vector<float> power(20000);
    for (std::size_t n = 0; n < power.size(); ++n)
        power[n] = noise(rng) + (n % 20 < 9 ? 40.0f : 0.0f);
    EXPECT_NEAR(NoisePower(power), 2.0, 0.1);
}

// The fast ln I0 against the standard library's Bessel function, on both
// sides of where the approximation changes form and far out.
TEST(KeyingEnvelope, logBesselI0MatchesTheLibrary)
{
    for (double x : {0.0, 0.3, 2.0, 3.74, 3.76, 8.0, 29.0, 31.0, 120.0, 600.0})
        EXPECT_NEAR(LogBesselI0(x), std::log(std::cyl_bessel_i(0.0, x)), 1e-6 * std::max(1.0, x)) << x;
}

TEST(KeyingEnvelope, signalLevelFollowsAFadeAndHoldsOutsideTheTransmission)
{
    // Keyed every other 10 values: 100 for the first half, 25 for the second,
    // then silence; noise power 1.
    std::vector<float> power(3000, 1.0f);
    for (std::size_t n = 0; n < 2000; ++n)
        if (n % 20 < 10)
            power[n] = n < 1000 ? 101.0f : 26.0f;
    const auto level = SignalLevel(power, 1.0, 60, 20);
    EXPECT_NEAR(level[500], 100, 5);
    EXPECT_NEAR(level[1500], 25, 2);
    EXPECT_NEAR(level[2800], level[1900], 1); // held after the last keying
}

// Blocks of every size, across the ring's end and larger than the ring,
// read back in pieces that wrap: the same as one value at a time.
// The tone left over in a keyed transmission's baseband is found at the
// carrier, not at a sideband of the keying: a whole frame's spectrum once
// peaked 2.4 Hz off a carrier mixed exactly to 0 Hz, and the refiner turned
// the baseband by that much.
TEST(ToneRefiner, findsTheCarrierNotASidebandOfTheKeying)
{
    const auto lines = vornak::beacon_audio::SampleBeaconLines(1, 2);
    for (const double offset : {0.0, 3.0, -7.5}) {
        RenderSettings s;
        s.PitchHz = 800 + offset;
        const auto rendering = RenderBeacon(lines, s); // noiseless
        BasebandMixer mixer(s.SampleRate);
        std::vector<std::complex<float>> baseband;
        mixer.Process(rendering.Samples, 800, baseband);
        EXPECT_NEAR(RefineTone(baseband, mixer.OutputRate()), offset, 0.05) << offset;
    }
}

// A receiver that corrects Doppler in steps moves the tone 25 Hz at once,
// mid-frame or near its end. Followed by a smooth line, the marks about the
// step turned against their neighbours and read as other letters, surely;
// each side of the step must be taken out at its own offset.
TEST(ToneRefiner, followsAStepOfTheTone)
{
    const double rate = BasebandMixer(8000).OutputRate();
    for (const double stepSeconds : {20.0, 37.5})
        for (std::uint32_t seed = 1; seed <= 3; ++seed) {
            std::mt19937 draw(seed);
            std::normal_distribution<float> noise(0.0f, static_cast<float>(std::sqrt(rate / (0.25 * 2500) / 2)));
            std::bernoulli_distribution keyDown(0.5);
            const auto dot = static_cast<std::size_t>(0.06 * rate);
            const auto stepAt = static_cast<std::size_t>(stepSeconds * rate);
            std::vector<std::complex<float>> baseband(static_cast<std::size_t>(40 * rate));
            double phase = 0;
            bool key = false;
            for (std::size_t n = 0; n < baseband.size(); ++n) {
                if (n % dot == 0)
                    key = keyDown(draw);
                phase += 2 * std::numbers::pi * (n < stepAt ? 3.0 : 28.0) / rate;
                baseband[n] = (key ? std::polar(1.0f, static_cast<float>(phase)) : std::complex<float>{}) +
                              std::complex<float>(noise(draw), noise(draw));
            }
            const std::vector<std::complex<float>> before = baseband;
            RefineTone(baseband, rate);
            // The tone taken out over a hundredth of a second from `at`,
            // from the turn the refiner applied there.
            const auto takenOut = [&](double at) {
                const auto from = static_cast<std::size_t>(at * rate);
                const auto to = static_cast<std::size_t>((at + 0.01) * rate);
                const std::complex<double> turn = (std::complex<double>(baseband[to]) / std::complex<double>(before[to])) /
                                                  (std::complex<double>(baseband[from]) / std::complex<double>(before[from]));
                return -std::arg(turn) * rate / (2 * std::numbers::pi * static_cast<double>(to - from));
            };
            for (const double at : {5.0, stepSeconds - 0.3, stepSeconds - 0.15})
                EXPECT_NEAR(takenOut(at), 3, 1.5) << "seed " << seed << ", step at " << stepSeconds << " s, at " << at << " s";
            for (const double at : {stepSeconds + 0.05, stepSeconds + 0.2, stepSeconds + 0.9})
                EXPECT_NEAR(takenOut(at), 28, 1.5) << "seed " << seed << ", step at " << stepSeconds << " s, at " << at << " s";
        }
}

// The tone a stretch is mixed with follows the tracker where most of it
// agrees, a straight line through a drift, whatever noise pulled it off.
TEST(ToneLine, followsTheTrackerWhereMostOfItAgrees)
{
    std::vector<double> times;
    std::vector<double> hz;
    for (int k = 0; k < 200; ++k) {
        times.push_back(k);
        hz.push_back(800 + 0.5 * k + (k % 17 == 0 ? 60.0 : 0.0)); // a few hops pulled far off
    }
    const ToneLine line = FitToneLine(times, hz, 0);
    EXPECT_NEAR(line.Hz, 800, 0.01);
    EXPECT_NEAR(line.Slope, 0.5, 0.001);
    EXPECT_EQ(FitToneLine({}, {}, 650).At(10), 650);
}

TEST(SampleHistory, blocksReadAndWriteAsValueByValue)
{
    constexpr std::size_t kCapacity = 7;
    SampleHistory<int> blocks(kCapacity);
    SampleHistory<int> single(kCapacity);
    int next = 0;
    for (std::size_t size : {0u, 1u, 3u, 6u, 7u, 2u, 9u, 5u, 15u, 4u}) {
        std::vector<int> block(size);
        for (int& v : block)
            v = next++;
        blocks.Push(std::span<const int>(block));
        for (int v : block)
            single.Push(v);
        ASSERT_EQ(blocks.Next(), single.Next());
        ASSERT_EQ(blocks.Oldest(), single.Oldest());
        for (std::int64_t from = blocks.Oldest(); from <= blocks.Next(); ++from) {
            std::vector<int> read(static_cast<std::size_t>(blocks.Next() - from));
            blocks.CopyTo(from, read);
            for (std::size_t k = 0; k < read.size(); ++k)
                ASSERT_EQ(read[k], single.At(from + static_cast<std::int64_t>(k))) << "after a block of " << size << ", from " << from;
        }
    }
}

} // namespace

