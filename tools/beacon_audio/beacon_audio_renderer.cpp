#include "beacon_audio_renderer.h"

#include "keying_timeline.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>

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
    RayleighGain(double dopplerHz, std::mt19937_64& rng)
    {
        std::uniform_real_distribution<double> angle(0, kTwoPi);
        for (Path& path : paths_) {
            path.Hz = dopplerHz * std::cos(angle(rng));
            path.Phase = angle(rng);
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

std::string InterfererText()
{
    return "CQ CQ DE XX1XX XX1XX K  ";
}

} // namespace

Rendering RenderBeacon(std::span<const std::string> lines, const RenderSettings& s)
{
    std::mt19937_64 rng(s.Seed);
    Rendering out;

    std::vector<KeyMark> marks;
    double t = s.GapSeconds;
    for (const std::string& line : lines) {
        const std::size_t before = marks.size();
        const double end = AppendKeying(line, t, s.Wpm, s.JitterFraction, rng, marks);
        RenderedLine rendered{line, t, end};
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
            u = AppendKeying(InterfererText(), u, s.InterfererWpm, s.JitterFraction, rng, other) + 7 * 1.2 / s.InterfererWpm;
        interferer.assign(count, 0.0f);
        KeyEnvelope(other, rate, edge, interferer);
    }

    const double driftSpan = s.DriftSeconds > 0 ? s.DriftSeconds : duration;
    std::optional<RayleighGain> rayleigh;
    if (s.Fade == Fading::Rayleigh)
        rayleigh.emplace(s.RayleighHz, rng);

    // Noise over the whole band 0..rate/2 whose share in 2,500 Hz is the
    // carrier power over the SNR: variance = (A^2/2) / SNR * (rate/2) / 2500.
    double noiseSigma = 0;
    if (s.SnrDb) {
        const double carrierPower = kCarrierAmplitude * kCarrierAmplitude / 2;
        const double noiseIn2500 = carrierPower / std::pow(10.0, *s.SnrDb / 10);
        noiseSigma = std::sqrt(noiseIn2500 * (rate / 2) / kNoiseBandwidthHz);
    }
    const double interfererAmplitude = s.InterfererOffsetHz ? kCarrierAmplitude * std::pow(10.0, s.InterfererLevelDb / 20) : 0;
    // Headroom: carrier peaks (Rayleigh gain rarely exceeds 3), the interferer
    // and four standard deviations of noise stay inside +-1.
    const double peak = kCarrierAmplitude * (rayleigh ? 3.0 : 1.0) + interfererAmplitude + 4 * noiseSigma;
    const double scale = peak > 1 ? 1 / peak : 1.0;

    std::normal_distribution<double> gauss(0.0, 1.0);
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
        const double hz = s.PitchHz + s.DriftHz * DriftShape(time, driftSpan);
        phase = std::fmod(phase + kTwoPi * hz / rate, kTwoPi);

        std::complex<double> gain{1, 0};
        if (s.Fade == Fading::Slow) {
            const double db = -s.FadeDepthDb * 0.5 * (1 - std::cos(kTwoPi * time / s.FadePeriodSeconds));
            gain = std::pow(10.0, db / 20);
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
        if (noiseSigma > 0)
            x += noiseSigma * gauss(rng);
        out.Samples[n] = static_cast<float>(x * scale);
    }
    return out;
}

} // namespace vornak::beacon_audio
