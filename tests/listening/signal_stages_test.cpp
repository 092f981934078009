// The listener's stages one by one, on short rendered signals.
#include "beacon_audio_renderer.h"

#include "listening/baseband_mixer.h"
#include "listening/dot_length.h"
#include "listening/keying_envelope.h"
#include "listening/tone_search.h"
#include "listening/working_rate_decimator.h"

#include <gtest/gtest.h>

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

} // namespace

