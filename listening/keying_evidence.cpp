#include "keying_evidence.h"

#include "keying_envelope.h"
#include "percentile.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vornak::listening {

namespace {

// The level around a step, from the dots within this many seconds of it.
constexpr double kLevelSeconds = 1.2;
// At least this share of any transmission's steps is key-up.
constexpr double kQuietShare = 0.2;
// A step is taken as quiet where the key is down there with no more than this probability.
constexpr float kSurelyUp = 0.01f;
// A window's evidence only where the recording holds most of it.
constexpr double kLeastCovered = 0.5;

std::vector<float> WindowPowers(const StepWindows& windows, std::size_t length)
{
    std::vector<float> power(windows.Steps());
    for (std::size_t t = 0; t < power.size(); ++t)
        power[t] = static_cast<float>(std::norm(windows.Mean(t, length)));
    return power;
}

// Over the steps that were heard at all.
double SamplesPerStep(const StepWindows& windows)
{
    std::size_t heard = 0;
    for (std::size_t t = 0; t < windows.Steps(); ++t)
        heard += windows.Samples(t, 1) > 0 ? 1 : 0;
    return heard == 0 ? 1.0 : static_cast<double>(windows.Samples(0, windows.Steps())) / static_cast<double>(heard);
}

// One sample's noise power from the power in step means.
WindowNoise FromSteps(double stepPower, const StepWindows& windows, double correlation)
{
    const double kept = WindowNoise{1.0, correlation}.Of(SamplesPerStep(windows));
    return {stepPower / kept, correlation};
}

} // namespace

WindowNoise MeasureNoise(const StepWindows& windows, double correlation)
{
    // Steps of digital silence hold no input, and no noise to measure.
    std::vector<float> heard;
    for (std::size_t t = 0; t < windows.Steps(); ++t)
        if (windows.Covered(t, 1) >= kLeastCovered)
            heard.push_back(static_cast<float>(std::norm(windows.Mean(t, 1))));
    if (heard.empty())
        return {0.0, correlation};
    // Where little but the keying was heard (a squelch shut around a dense
    // frame), the quieter values' mean can settle on the marks themselves;
    // noise alone puts a fifth of its values under 0.223 of its power, and
    // a fifth of the steps are quiet in any frame.
    const double fromLowest = Percentile(heard, kQuietShare) / -std::log(1.0 - kQuietShare);
    return FromSteps(std::min(NoisePower(heard), fromLowest), windows, correlation);
}

WindowNoise MeasureNoise(const StepWindows& windows, double correlation, int stepsPerDot, std::span<const float> keyDown)
{
    const std::size_t steps = windows.Steps();
    const std::size_t margin = static_cast<std::size_t>(stepsPerDot) / 2 + 1;
    double sum = 0;
    double weight = 0;
    for (std::size_t t = 0; t < steps; ++t) {
        if (windows.Samples(t, 1) == 0)
            continue; // digital silence: no input, no noise either
        const std::size_t from = t > margin ? t - margin : 0;
        const std::size_t to = std::min(steps, t + 1 + margin);
        const float down = *std::max_element(keyDown.begin() + static_cast<std::ptrdiff_t>(from), keyDown.begin() + static_cast<std::ptrdiff_t>(to));
        // Only steps surely quiet: a mark's posterior tail over its
        // neighbours would let some of a strong carrier in.
        if (down > kSurelyUp)
            continue;
        sum += std::norm(windows.Mean(t, 1));
        weight += 1;
    }
    // Too little quiet to measure on: as before anything was known.
    if (weight < 8.0 * static_cast<double>(stepsPerDot))
        return MeasureNoise(windows, correlation);
    return FromSteps(sum / weight, windows, correlation);
}

std::vector<double> KeyDownLevel(const StepWindows& windows, int stepsPerDot, const WindowNoise& noise)
{
    const auto g = static_cast<std::size_t>(stepsPerDot);
    const std::vector<float> power = WindowPowers(windows, g);
    const double dotNoise = noise.Of(static_cast<double>(windows.Samples(0, g)));
    const auto half = static_cast<std::size_t>(std::max(1.0, kLevelSeconds / windows.StepSeconds()));
    const std::vector<float> level = SignalLevel(power, dotNoise, half, std::max<std::size_t>(1, half / 8));
    // A floor under it: where nothing stands out, the carrier is taken at
    // about what would just show, not at nothing.
    std::vector<double> out(level.size());
    for (std::size_t t = 0; t < level.size(); ++t)
        out[t] = std::max(static_cast<double>(level[t]), dotNoise);
    return out;
}

namespace {

// No mark window is weighed as if its signal stood more than this many times
// over the noise (in power, over a dot): the model keys every mark on the
// grid for its whole length, and a mark keyed a little long, short or late
// (by hand, or by a keyer's own timing) leaves part of itself outside its
// window. At a strong signal that part alone, weighed at the full signal,
// would outweigh every other mark and pick a wrong letter with certainty.
// As extra noise of this share of the carrier's power, it costs half a
// decibel at -6 dB.
constexpr double kMismatch = 1.0 / 300;
// Gauss and Hermite's three points, for the amplitude's doubt.
constexpr double kNodes[3] = {-1.7320508075688772, 0.0, 1.7320508075688772};
constexpr double kWeights[3] = {1.0 / 6, 2.0 / 3, 1.0 / 6};

double LogSumOfThree(const double (&terms)[3])
{
    const double top = std::max({terms[0], terms[1], terms[2]});
    return top + std::log(std::exp(terms[0] - top) + std::exp(terms[1] - top) + std::exp(terms[2] - top));
}

// Key down, what a run's mean `seen` shows over noise `v`, against its
// showing noise alone, for a carrier of the power and phase the tracks give
// there: -r^2/v + ln I0(|2 r W / v + kappa e^(j phase)|) - ln I0(kappa),
// integrated over the power's doubt. With `alone`, the log-density itself.
double AmplitudePhaseTerm(std::complex<double> seen, double v, const WalkEstimate<double>& level, const GainEstimate& around, bool alone,
                          double mismatch = 0)
{
    const double r2 = std::max(level.Mean, 0.0);
    v += mismatch * r2;
    // The power's own doubt, as a spread of the amplitude's logarithm.
    const double spread = r2 > 0 ? std::min(1.0, 0.5 * std::sqrt(level.Variance) / r2) : 0.0;
    double terms[3];
    for (int k = 0; k < 3; ++k) {
        const double r = std::sqrt(r2) * std::exp(kNodes[k] * spread);
        const double kappa = around.Variance > 0 ? 2 * r * std::abs(around.Mean) / around.Variance : 0.0;
        const std::complex<double> pull = 2 * r * seen / v + kappa * std::polar(1.0, std::arg(around.Mean));
        terms[k] = std::log(kWeights[k]) - r * r / v + LogBesselI0(std::abs(pull)) - LogBesselI0(kappa);
        if (alone)
            terms[k] += -std::norm(seen) / v - std::log(std::numbers::pi * v);
    }
    return LogSumOfThree(terms);
}

// The same for the complex gain: a Gaussian about its estimate, wider by its doubt.
double GainTerm(std::complex<double> seen, double v, const GainEstimate& around, bool alone, double mismatch = 0)
{
    v += mismatch * (std::norm(around.Mean) + around.Variance);
    const double spread = v + around.Variance;
    const double key = -std::norm(seen - around.Mean) / spread - std::log(std::numbers::pi * spread);
    return alone ? key : key + std::norm(seen) / v + std::log(std::numbers::pi * v);
}

template <typename Weigh>
MarkEvidence WeighMarks(const StepWindows& windows, int stepsPerDot, const WindowNoise& noise, Weigh weigh)
{
    const auto g = static_cast<std::size_t>(stepsPerDot);
    MarkEvidence evidence;
    evidence.StepsPerDot = stepsPerDot;
    evidence.Dot.resize(windows.Steps());
    evidence.Dash.resize(windows.Steps());
    // The carrier is taken from the steps a dot or more away from the
    // window: the marks of a letter a reading before put beside it would
    // otherwise vouch for the carrier there and confirm that reading, two
    // dots read where a faded dash was keyed among them.
    auto one = [&](std::size_t t, std::size_t length) {
        if (windows.Covered(t, length) < kLeastCovered)
            return 0.0f;
        const double v = noise.Of(static_cast<double>(windows.Samples(t, length)));
        const std::size_t from = t > g ? t - g : 0;
        return static_cast<float>(weigh(windows.Mean(t, length), v, from, t + length + g - from));
    };
    for (std::size_t t = 0; t < windows.Steps(); ++t)
        evidence.Dot[t] = one(t, g);
    // A dash weighs as the three dots' worth of steps it covers, each
    // against the carrier there: near a fade's null the phase spins within
    // a dash, and one mean over all of it cancels what each part holds.
    for (std::size_t t = 0; t < windows.Steps(); ++t) {
        float sum = 0;
        for (std::size_t k = 0; k < 3; ++k)
            sum += t + k * g < windows.Steps() ? evidence.Dot[t + k * g] : 0.0f;
        evidence.Dash[t] = sum;
    }
    return evidence;
}

} // namespace

MarkEvidence GainEvidence(const StepWindows& windows, int stepsPerDot, const WindowNoise& noise, const GainTrack& gain)
{
    return WeighMarks(windows, stepsPerDot, noise, [&](std::complex<double> seen, double v, std::size_t t, std::size_t length) {
        return GainTerm(seen, v, gain.Around(t, length), false, kMismatch);
    });
}

MarkEvidence AmplitudePhaseEvidence(const StepWindows& windows, int stepsPerDot, const WindowNoise& noise, const GainTrack& gain,
                                    const PowerTrack& power)
{
    return WeighMarks(windows, stepsPerDot, noise, [&](std::complex<double> seen, double v, std::size_t t, std::size_t length) {
        return AmplitudePhaseTerm(seen, v, power.Around(t, length), gain.Around(t, length), false, kMismatch);
    });
}

double GainFit(std::span<const std::complex<double>> steps, std::span<const float> keyDown, double stepNoise, const GainTrack& gain)
{
    double sum = 0;
    for (std::size_t t = 0; t < steps.size(); ++t)
        if (keyDown[t] > 0)
            sum += keyDown[t] * GainTerm(steps[t], stepNoise, gain.Around(t, 1), true);
    return sum;
}

double AmplitudePhaseFit(std::span<const std::complex<double>> steps, std::span<const float> keyDown, double stepNoise,
                         const GainTrack& gain, const PowerTrack& power)
{
    double sum = 0;
    for (std::size_t t = 0; t < steps.size(); ++t)
        if (keyDown[t] > 0)
            sum += keyDown[t] * AmplitudePhaseTerm(steps[t], stepNoise, power.Around(t, 1), gain.Around(t, 1), true);
    return sum;
}

} // namespace vornak::listening
