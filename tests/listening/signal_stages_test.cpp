// The listener's stages one by one, on short rendered signals.
#include "beacon_audio_renderer.h"

#include "listening/baseband_mixer.h"
#include "listening/carrier_reference.h"
#include "listening/dot_length.h"
#include "listening/keying_envelope.h"
#include "listening/sample_history.h"
#include "listening/sliding_extremes.h"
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

// Weak marks seen through a dot-long window: each rises and falls over a
// window either side of its peak, and the low parts of those ramps pass
// for noise where nothing says where the marks are.
TEST(KeyingEnvelope, noiseAwayFromMarksLeavesTheirRampsOut)
{
    constexpr std::size_t kLength = 20;
    std::mt19937 rng(1);
    std::exponential_distribution<float> noise(0.5f); // mean 2
    std::vector<float> power(30000);
    std::vector<std::size_t> marks;
    for (std::size_t m = 100; m + 100 < power.size(); m += 3 * kLength)
        if (m % 7 < 4) // an uneven keying: some places marked, some not
            marks.push_back(m);
    for (std::size_t n = 0; n < power.size(); ++n) {
        power[n] = noise(rng);
        for (std::size_t m : marks)
            if (const double d = std::abs(double(n) - double(m)); d < kLength) {
                const double amplitude = 1 - d / kLength;
                power[n] += static_cast<float>(38 * amplitude * amplitude);
            }
    }
    EXPECT_GT(NoisePower(power), 2.2); // the ramps raise it
    const std::optional<double> quiet = NoiseAwayFromMarks(power, marks, kLength);
    ASSERT_TRUE(quiet);
    EXPECT_NEAR(*quiet, 2.0, 0.1);
    // Marks packed too close leave no stretch to measure in.
    const std::vector<std::size_t> packed{100, 140, 180, 220};
    EXPECT_FALSE(NoiseAwayFromMarks(power, packed, kLength));
    EXPECT_FALSE(NoiseAwayFromMarks(power, {}, kLength));
}

TEST(KeyingEnvelope, markLikelihoodIsTheRicianOverTheExponential)
{
    // Signal-to-noise 4, observed power 4 times the noise:
    // -4 + ln I0(2 * sqrt(16)) = -4 + ln I0(8) = -4 + ln 427.564 = 2.058.
    EXPECT_NEAR(MarkLogLikelihood(4, 4, 1), 2.058, 0.001);
    // Nothing observed: the whole signal power counts against a mark.
    EXPECT_NEAR(MarkLogLikelihood(0, 9, 1), -9, 1e-9);
    // Strong values use the Bessel function's asymptote: x = 2 * sqrt(100 * 100) = 200,
    // -100 + 200 - 0.5 ln(2 pi 200) + ln(1 + 1/1600) = 96.434.
    EXPECT_NEAR(MarkLogLikelihood(100, 100, 1), 96.434, 0.01);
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

// Marks every 10 values (a dot's worth each), their power falling from 100
// to 10 over the span as in a fade's slope, one of them lost to noise.
TEST(KeyingEnvelope, levelFromMarksFollowsAFadeMarkByMarkAndNeverWeighsAMarkAgainstItself)
{
    constexpr std::size_t kCount = 3000;
    constexpr std::size_t kLost = 1500;
    std::vector<float> power(kCount, 1.0f);
    std::vector<std::size_t> marks;
    auto faded = [](std::size_t n) { return 100.0 * std::pow(0.1, static_cast<double>(n) / kCount); };
    for (std::size_t n = 100; n < 2900; n += 10) {
        marks.push_back(n);
        power[n] = static_cast<float>(faded(n) + 1);
    }
    power[kLost] = 1.0f;
    const auto level = LevelFromMarks(power, 1.0, marks, 20, 5);
    for (std::size_t n : {300u, 1000u, 2000u, 2700u})
        EXPECT_NEAR(level[n], faded(n), 0.05 * faded(n)) << n;
    // The lost mark is weighed against its neighbours' level, not its own.
    EXPECT_NEAR(level[kLost], faded(kLost), 0.05 * faded(kLost));
    // Before the first and after the last mark the nearest level holds.
    EXPECT_NEAR(level[0], level[100], 0.1 * level[100]);
    EXPECT_NEAR(level[kCount - 1], level[2890], 0.1 * level[2890]);
}

// Measured sparsely and drawn straight between, a wide level is the level
// measured everywhere, within a hair (up to the last value, and in the hold
// before the first mark and after the last).
TEST(KeyingEnvelope, levelFromMarksMeasuredSparselyMatchesItMeasuredEverywhere)
{
    std::vector<float> power(3000, 1.0f);
    std::vector<std::size_t> marks;
    for (std::size_t n = 100; n < 2900; n += 10) {
        marks.push_back(n);
        power[n] = static_cast<float>(1 + 100 * std::pow(0.1, static_cast<double>(n) / 3000) * (1 + 0.3 * std::sin(0.7 * double(n))));
    }
    const auto everywhere = LevelFromMarks(power, 1.0, marks, 120, 0);
    const auto sparse = LevelFromMarks(power, 1.0, marks, 120, 0, 8);
    ASSERT_EQ(sparse.size(), everywhere.size());
    for (std::size_t n = 0; n < power.size(); ++n)
        ASSERT_NEAR(sparse[n], everywhere[n], 0.005 * everywhere[n]) << n;
}

// Marks every 10 values through a fade's null, their power (noise taken
// off) 2 + 200 x^2 with x the distance to it in hundreds of values, as a
// carrier's power goes through a null. Averaging marks either side reads
// the bottom ten times too high; bent along the marks, it reads the bottom.
// Away from the null, and at the edge of the marks where only one side
// holds the curve, the level stays the mean.
TEST(KeyingEnvelope, levelFromMarksFollowingNullsReadsTheBottomOfANull)
{
    constexpr double kNull = 1500;
    std::vector<float> power(3000, 1.0f);
    std::vector<std::size_t> marks;
    auto signal = [&](double n) { return 2 + 200 * ((n - kNull) / 100) * ((n - kNull) / 100); };
    for (std::size_t n = 1000; n <= 2000; n += 10) {
        marks.push_back(n);
        power[n] = static_cast<float>(1 + signal(double(n)));
    }
    const auto mean = LevelFromMarks(power, 1.0, marks, 30, 5);
    const auto followed = LevelFromMarks(power, 1.0, marks, 30, 5, 1, LevelShape::FollowNulls);
    const auto bottom = static_cast<std::size_t>(kNull);
    EXPECT_GT(mean[bottom], 10 * signal(kNull));
    EXPECT_NEAR(followed[bottom], signal(kNull), 0.5);
    EXPECT_NEAR(followed[bottom + 20], signal(kNull + 20), 0.1 * signal(kNull + 20));
    for (std::size_t n : {1300u, 1700u, 1995u, 2000u, 2010u, 1000u})
        EXPECT_EQ(followed[n], mean[n]) << n;
}

// Where the close level differs from the wide one by no more than its
// noise, the wide one stands; a real step (a fade) keeps the close one.
TEST(KeyingEnvelope, steadyWhereItAgreesTakesTheWideLevelOnlyWithinTheNoise)
{
    const double noise = 1;
    // Wide level 20: one mark's power spreads by sqrt(2 * 20 + 1) = 6.4, four
    // marks' mean by 3.2; three of those is 9.6.
    std::vector<float> wide(4, 20.0f);
    std::vector<float> close{20.0f, 27.0f, 14.0f, 5.0f};
    SteadyWhereItAgrees(close, wide, noise, 4, 3);
    EXPECT_EQ(close, (std::vector<float>{20.0f, 20.0f, 20.0f, 5.0f}));
}

// A carrier whose phase still turns 1.5 Hz (what mixing left), keyed on
// marks every 8 values, in noise of power 1 per value.
TEST(CarrierReference, findsThePhaseUnderAResidualTurnAndHowWellItKnowsIt)
{
    constexpr double kRate = 400;
    constexpr std::size_t kCount = 4000;
    std::mt19937 rng(7);
    std::normal_distribution<float> gauss(0.0f, std::sqrt(0.5f));
    auto phase = [](std::size_t n) { return 0.3 + 2 * std::numbers::pi * 1.5 * static_cast<double>(n) / kRate; };
    std::vector<std::complex<float>> filtered(kCount);
    std::vector<std::complex<float>> noiseOnly(kCount);
    std::vector<std::size_t> marks;
    for (std::size_t n = 0; n < kCount; ++n) {
        noiseOnly[n] = {gauss(rng), gauss(rng)};
        filtered[n] = std::complex<float>(std::polar(5.0, phase(n))) + std::complex<float>{gauss(rng), gauss(rng)};
    }
    for (std::size_t n = 20; n < kCount - 20; n += 8)
        marks.push_back(n);
    std::vector<std::size_t> places{20, 21, 500, 2001, 3979};
    const auto carrier = CarrierAround(filtered, 1.0, marks, places, kRate, 0.06, 3);
    for (std::size_t k = 0; k < places.size(); ++k) {
        const double error = std::arg(std::complex<double>(carrier[k].Phasor) * std::polar(1.0, -phase(places[k])));
        EXPECT_LT(std::abs(error), 0.15) << places[k];
        EXPECT_GT(carrier[k].Kappa, 8) << places[k];
    }
    // Marks that hold nothing but noise pin no phase down.
    for (const CarrierEstimate& estimate : CarrierAround(noiseOnly, 1.0, marks, places, kRate, 0.06, 3))
        EXPECT_LT(estimate.Kappa, 3);
}

TEST(CarrierReference, aKnownPhaseSharpensTheKeyDownTest)
{
    const CarrierEstimate unknown{};
    const CarrierEstimate known{std::complex<float>(0, 2), 25};
    struct Case {
        std::complex<float> Z;
        const char* What;
        bool CoherentHigher;
    };
    // Level 16, noise 1: a key-down's output has magnitude 4.
    const Case cases[] = {
        {{0.0f, 4.0f}, "a mark in phase", true},
        {{0.0f, 2.5f}, "a weak mark in phase", true},
        {{0.0f, -4.0f}, "a mark in the opposite phase", false},
        {{2.5f, 0.0f}, "power at right angles to the carrier", false},
        {{0.3f, -0.4f}, "noise", false},
    };
    for (const Case& c : cases) {
        const double rician = MarkLogLikelihood(std::norm(c.Z), 16, 1);
        EXPECT_NEAR(CoherentMarkLogLikelihood(c.Z, 16, 1, unknown), rician, 1e-6) << c.What;
        const double coherent = CoherentMarkLogLikelihood(c.Z, 16, 1, known);
        EXPECT_EQ(coherent > rician, c.CoherentHigher) << c.What << ": " << coherent << " against " << rician;
    }
}

// The least and greatest within a window either side match a plain scan,
// for windows narrower than, as wide as and wider than the values, with
// runs of equal values.
TEST(SlidingExtremes, matchAPlainScanOfEveryWindow)
{
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> level(0, 9);
    std::vector<float> values(200);
    for (float& v : values)
        v = static_cast<float>(level(rng));
    for (std::size_t reach : {0u, 1u, 7u, 199u, 500u}) {
        const auto low = SlidingMin(values, reach);
        const auto high = SlidingMax(values, reach);
        for (std::size_t n = 0; n < values.size(); ++n) {
            const auto from = values.begin() + static_cast<std::ptrdiff_t>(n > reach ? n - reach : 0);
            const auto to = values.begin() + static_cast<std::ptrdiff_t>(std::min(values.size(), n + reach + 1));
            ASSERT_EQ(low[n], *std::min_element(from, to)) << "reach " << reach << " at " << n;
            ASSERT_EQ(high[n], *std::max_element(from, to)) << "reach " << reach << " at " << n;
        }
    }
    EXPECT_TRUE(SlidingMax(std::vector<float>{}, 3).empty());
}

// Blocks of every size, across the ring's end and larger than the ring,
// read back in pieces that wrap: the same as one value at a time.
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

