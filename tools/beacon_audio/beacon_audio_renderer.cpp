#include "beacon_audio_renderer.h"

#include "keying_timeline.h"
#include "portable_random.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>

namespace vornak::beacon_audio {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kNoiseBandwidthHz = 2500;
// The beacon's carrier amplitude before fading and noise: the mix is scaled
// down from here only as far as needed to stay inside full scale.
constexpr double kCarrierAmplitude = 0.5;

// Doppler-like S-curve: +1 at the start, -1 at `span` seconds, steepest in the
// middle as a pass's Doppler shift is; flat outside.
double DriftShape(double t, double span)
{
    constexpr double kSteepness = 3;
    const double x = std::clamp(t / span, 0.0, 1.0);
    return -std::tanh(kSteepness * (2 * x - 1)) / std::tanh(kSteepness);
}

// Key-down envelope of one mark with raised-cosine edges centred on the key
// transitions, so a mark keeps its nominal power-duration.
double MarkEnvelope(double t, const KeyMark& mark, double edge)
{
    const double half = edge / 2;
    if (t <= mark.Start - half || t >= mark.End + half)
        return 0;
    auto rise = [&](double since) {
        if (edge <= 0)
            return since >= 0 ? 1.0 : 0.0;
        return 0.5 - 0.5 * std::cos(std::numbers::pi * std::clamp(since / edge, 0.0, 1.0));
    };
    return std::min(rise(t - (mark.Start - half)), rise(mark.End + half - t));
}

// Fills `envelope` (one value per sample) with the keying of `marks`.
void KeyEnvelope(const std::vector<KeyMark>& marks, double rate, double edge,
                 std::vector<float>& envelope)
{
    for (const KeyMark& mark : marks) {
        const auto first = static_cast<std::size_t>(std::max(0.0, std::floor((mark.Start - edge) * rate)));
        const auto last = std::min(envelope.size(), static_cast<std::size_t>(std::ceil((mark.End + edge) * rate)) + 1);
        for (std::size_t n = first; n < last; ++n)
            envelope[n] = std::max(envelope[n], static_cast<float>(MarkEnvelope(static_cast<double>(n) / rate, mark, edge)));
    }
}

// Rayleigh fading as a sum of sinusoids (Clarke's model): complex gain of unit
// mean power whose spectrum spreads over +-dopplerHz.
class RayleighGain {
public:
    RayleighGain(double dopplerHz, PortableRandom& random)
    {
        for (Path& path : paths_) {
            path.Hz = dopplerHz * std::cos(random.Uniform(0, kTwoPi));
            path.Phase = random.Uniform(0, kTwoPi);
        }
    }
    std::complex<double> At(double t) const
    {
        std::complex<double> sum;
        for (const Path& path : paths_)
            sum += std::polar(1.0, kTwoPi * path.Hz * t + path.Phase);
        return sum / std::sqrt(static_cast<double>(paths_.size()));
    }

private:
    struct Path {
        double Hz = 0;
        double Phase = 0;
    };
    std::array<Path, 24> paths_{};
};

// The slow fade's gain in dB at `time`: 0 down to -depth and back.
double SlowFadeDb(double time, const RenderSettings& s)
{
    return -s.FadeDepthDb * 0.5 * (1 - std::cos(kTwoPi * time / s.FadePeriodSeconds));
}

// The slow fade's mean power over a period, so that its SNR is the mean
// key-down power's as with any other fade, not its unfaded peak's.
double SlowFadeMeanPower(const RenderSettings& s)
{
    constexpr int kPoints = 4096;
    double sum = 0;
    for (int k = 0; k < kPoints; ++k)
        sum += std::pow(10.0, SlowFadeDb(s.FadePeriodSeconds * k / kPoints, s) / 10);
    return sum / kPoints;
}

std::string InterfererText()
{
    return "CQ CQ DE XX1XX XX1XX K  ";
}

// Static crashes: bursts of broadband noise, each falling away within a few
// milliseconds, at random times; `peak` is their typical amplitude.
std::vector<float> StaticCrashes(std::size_t count, double rate, double perSecond, double peak, PortableRandom& random)
{
    std::vector<float> crashes(count, 0.0f);
    const double duration = static_cast<double>(count) / rate;
    for (double t = random.Exponential(1 / perSecond); t < duration; t += random.Exponential(1 / perSecond)) {
        const double decay = random.Uniform(0.002, 0.02);
        const double amplitude = peak * random.Uniform(0.3, 1.5);
        const auto first = static_cast<std::size_t>(t * rate);
        const auto last = std::min(count, first + static_cast<std::size_t>(5 * decay * rate));
        for (std::size_t n = first; n < last; ++n) {
            const double since = static_cast<double>(n - first) / rate;
            crashes[n] += static_cast<float>(amplitude * std::exp(-since / decay) * random.Normal());
        }
    }
    return crashes;
}

} // namespace

Rendering RenderBeacon(std::span<const std::string> lines, const RenderSettings& s)
{
    // A stream each, so that adding one trouble leaves the others' draws alone.
    PortableRandom keying(s.Seed, 1);
    PortableRandom grouping(s.Seed, 2);
    PortableRandom noise(s.Seed, 3);
    PortableRandom fading(s.Seed, 4);
    PortableRandom crashing(s.Seed, 5);
    PortableRandom interfering(s.Seed, 6);
    Rendering out;

    std::vector<KeyMark> marks;
    const double lead = std::max(0.0, s.LeadSilenceSeconds);
    double t = lead + s.GapSeconds;
    for (const std::string& line : lines) {
        const std::size_t before = marks.size();
        const std::string keyed = KeyedWords(line, s.Words, grouping);
        const double end = AppendKeying(keyed, t, s.Wpm, s.JitterFraction, keying, marks);
        RenderedLine rendered{line, keyed, t, end};
        if (marks.size() > before) {
            rendered.StartSeconds = marks[before].Start;
            rendered.EndSeconds = marks.back().End;
        }
        out.Lines.push_back(rendered);
        t = end + s.GapSeconds;
    }
    const double duration = t;
    const double rate = s.SampleRate;
    const auto count = static_cast<std::size_t>(std::ceil(duration * rate));
    const double edge = s.EdgeMs / 1000;

    std::vector<float> envelope(count, 0.0f);
    KeyEnvelope(marks, rate, edge, envelope);

    std::vector<float> interferer;
    if (s.InterfererOffsetHz) {
        std::vector<KeyMark> other;
        double u = 0.5;
        while (u < duration)
            u = AppendKeying(InterfererText(), u, s.InterfererWpm, s.JitterFraction, interfering, other) + 7 * 1.2 / s.InterfererWpm;
        interferer.assign(count, 0.0f);
        KeyEnvelope(other, rate, edge, interferer);
    }

    const double driftSpan = s.DriftSeconds > 0 ? s.DriftSeconds : duration;
    std::optional<RayleighGain> rayleigh;
    if (s.Fade == Fading::Rayleigh)
        rayleigh.emplace(s.RayleighHz, fading);
    const double slowFadeScale = s.Fade == Fading::Slow ? 1 / std::sqrt(SlowFadeMeanPower(s)) : 1.0;

    // Noise over the whole band 0..rate/2 whose share in 2,500 Hz is the
    // carrier power over the SNR: variance = (A^2/2) / SNR * (rate/2) / 2500.
    double noiseSigma = 0;
    if (s.SnrDb) {
        const double carrierPower = kCarrierAmplitude * kCarrierAmplitude / 2;
        const double noiseIn2500 = carrierPower / std::pow(10.0, *s.SnrDb / 10);
        noiseSigma = std::sqrt(noiseIn2500 * (rate / 2) / kNoiseBandwidthHz);
    }
    std::vector<float> crashes;
    if (s.StaticPerSecond > 0) {
        const double reference = noiseSigma > 0 ? noiseSigma : kCarrierAmplitude;
        crashes = StaticCrashes(count, rate, s.StaticPerSecond, reference * std::pow(10.0, s.StaticLevelDb / 20), crashing);
    }
    const double interfererAmplitude = s.InterfererOffsetHz ? kCarrierAmplitude * std::pow(10.0, s.InterfererLevelDb / 20) : 0;
    // Headroom: carrier peaks (Rayleigh gain rarely exceeds 3, a slow fade's
    // peak stands over its mean), the interferer and four standard
    // deviations of noise stay inside +-1. Crashes may clip, as they do.
    const double peak = kCarrierAmplitude * (rayleigh ? 3.0 : slowFadeScale) + interfererAmplitude + 4 * noiseSigma;
    const double scale = peak > 1 ? 1 / peak : 1.0;

    // Where the receiver's hiss is heard: after the lead-in, and with a
    // squelch only while it is open.
    std::vector<bool> hiss(count, true);
    const auto sampleAt = [&](double time) { return std::min(count, static_cast<std::size_t>(std::max(0.0, time * rate))); };
    if (s.SquelchHangSeconds) {
        std::fill(hiss.begin(), hiss.end(), false);
        for (const RenderedLine& line : out.Lines)
            std::fill(hiss.begin() + static_cast<std::ptrdiff_t>(sampleAt(line.StartSeconds)),
                      hiss.begin() + static_cast<std::ptrdiff_t>(sampleAt(line.EndSeconds + *s.SquelchHangSeconds)), true);
    }
    std::fill(hiss.begin(), hiss.begin() + static_cast<std::ptrdiff_t>(sampleAt(lead)), false);

    out.Samples.resize(count);
    if (s.KeepKeyDown)
        out.KeyDown.resize(count);
    out.NoiseSigma = noiseSigma * scale;
    double phase = 0;
    double interfererPhase = 0;
    const double interfererHz = s.PitchHz + s.InterfererOffsetHz.value_or(0);
    // The Rayleigh gain changes slowly: evaluate it every few milliseconds and
    // interpolate between.
    const auto gainStep = static_cast<std::size_t>(std::max(1.0, rate / 500));
    std::complex<double> gainFrom{1, 0};
    std::complex<double> gainTo{1, 0};
    for (std::size_t n = 0; n < count; ++n) {
        const double time = static_cast<double>(n) / rate;
        double drift = s.DriftHz * DriftShape(time, driftSpan);
        if (s.DopplerStepHz > 0)
            drift -= s.DopplerStepHz * std::round(drift / s.DopplerStepHz);
        const double hz = s.PitchHz + drift;
        phase = std::fmod(phase + kTwoPi * hz / rate, kTwoPi);

        std::complex<double> gain{1, 0};
        if (s.Fade == Fading::Slow) {
            gain = slowFadeScale * std::pow(10.0, SlowFadeDb(time, s) / 20);
        } else if (rayleigh) {
            if (n % gainStep == 0) {
                gainFrom = rayleigh->At(time);
                gainTo = rayleigh->At(time + static_cast<double>(gainStep) / rate);
            }
            const double w = static_cast<double>(n % gainStep) / static_cast<double>(gainStep);
            gain = gainFrom * (1 - w) + gainTo * w;
        }
        const std::complex<double> keyDown = kCarrierAmplitude * gain * std::polar(1.0, phase);
        if (s.KeepKeyDown)
            out.KeyDown[n] = std::complex<float>(keyDown * scale);
        double x = envelope[n] * std::real(keyDown);
        if (!interferer.empty()) {
            interfererPhase = std::fmod(interfererPhase + kTwoPi * interfererHz / rate, kTwoPi);
            x += interferer[n] * interfererAmplitude * std::sin(interfererPhase);
        }
        // The noise is drawn for every sample, heard or not, so that a
        // squelch changes nothing else of the recording.
        const double hissHere = noiseSigma > 0 ? noiseSigma * noise.Normal() : 0.0;
        if (hiss[n]) {
            x += hissHere;
            if (!crashes.empty())
                x += crashes[n];
        } else {
            x = 0;
        }
        out.Samples[n] = static_cast<float>(x * scale);
    }
    ApplyReceiver(out.Samples, rate, s.Receiver);
    return out;
}

} // namespace vornak::beacon_audio
