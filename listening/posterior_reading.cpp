#include "posterior_reading.h"

#include "baseband_mixer.h"
#include "gain_track.h"
#include "keying_envelope.h"
#include "keying_evidence.h"
#include "morse_code.h"
#include "percentile.h"
#include "step_windows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace vornak::listening {

namespace {

constexpr std::array<FrameKind, 2> kKinds{FrameKind::TFrame, FrameKind::EFrame};
// How fast the carrier's gain may wander, as the time over which it moves by
// its own size: the reading picks the one that foretells the key-down steps
// best, from a steady carrier to a fast Rayleigh fade or a tone left a hertz
// or two off.
constexpr std::array<double, 7> kWanderSeconds{0.03, 0.1, 0.3, 1, 3, 10, 30};
// Past the end of what was heard, a letter and a gap may still lie.
constexpr std::size_t kFreeEndDots = 30;
// A kind less probable than this is not read again.
constexpr double kUnlikelyKind = 1e-9;

void Pad(MarkEvidence& evidence, std::size_t steps)
{
    evidence.Dot.resize(evidence.Dot.size() + steps, 0.0f);
    evidence.Dash.resize(evidence.Dash.size() + steps, 0.0f);
}

struct KindReadings {
    std::array<std::optional<FramePosterior>, 2> Posterior;
    std::array<double, 2> Probability{0, 0};
};

KindReadings ReadKinds(const MarkEvidence& evidence, const std::array<bool, 2>& wanted)
{
    KindReadings readings;
    double top = -std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k < kKinds.size(); ++k) {
        if (!wanted[k])
            continue;
        FramePosterior posterior = ReadFramePosterior(evidence, FramePositionsOf(kKinds[k]));
        if (posterior.Fits) {
            top = std::max(top, posterior.LogEvidence);
            readings.Posterior[k] = std::move(posterior);
        }
    }
    double total = 0;
    for (std::size_t k = 0; k < kKinds.size(); ++k)
        if (readings.Posterior[k]) {
            readings.Probability[k] = std::exp(readings.Posterior[k]->LogEvidence - top);
            total += readings.Probability[k];
        }
    for (double& p : readings.Probability)
        p = total > 0 ? p / total : 0.0;
    return readings;
}

// Steps where the key is surely down all through, its neighbours too: the
// key's edges leave a step half on, which, taken for the carrier, would
// look like a gain jumping to half and back at every mark.
std::vector<float> InsideMarks(std::span<const float> keyDown)
{
    std::vector<float> inside(keyDown.size(), 0.0f);
    for (std::size_t t = 1; t + 1 < keyDown.size(); ++t)
        inside[t] = std::min({keyDown[t - 1], keyDown[t], keyDown[t + 1]});
    return inside;
}

// The walk, of those that a carrier's gain or power might take, that
// foretells the key-down steps best; `scale` is the quantity's typical
// square, for the walk's size and how little is known at first.
template <typename Value>
WalkTrack<Value> FittedTrack(const std::vector<Value>& steps, const std::vector<float>& weight, double noise, double scale, double stepSeconds)
{
    double bestFit = -std::numeric_limits<double>::infinity();
    double bestWalk = 0;
    for (const double seconds : kWanderSeconds) {
        const double walk = scale * stepSeconds / seconds;
        const double fit = WalkTrack<Value>(steps, weight, noise, walk, 100 * scale).PredictiveLogLikelihood();
        if (fit > bestFit) {
            bestFit = fit;
            bestWalk = walk;
        }
    }
    return WalkTrack<Value>(steps, weight, noise, bestWalk, 100 * scale);
}

// The grid moved by a fraction of a step so that its key-down steps hold
// the most power and its key-up steps the least.
StepWindows AlignedOnKeying(std::span<const std::complex<float>> baseband, double rate, double step, std::span<const float> keyDown)
{
    constexpr int kEighths = 3;
    double bestScore = -std::numeric_limits<double>::infinity();
    double bestOffset = 0;
    for (int eighth = -kEighths; eighth <= kEighths; ++eighth) {
        const double offset = step * eighth / 8;
        const StepWindows windows(baseband, rate, step, offset);
        double score = 0;
        for (std::size_t t = 0; t < windows.Steps() && t < keyDown.size(); ++t)
            score += (2.0 * keyDown[t] - 1.0) * std::norm(windows.Mean(t, 1));
        if (score > bestScore) {
            bestScore = score;
            bestOffset = offset;
        }
    }
    return StepWindows(baseband, rate, step, bestOffset);
}

// Where the key is down as each step's power alone says: the carrier at the
// level measured around, its phase unknown (Rice's density), against noise
// alone, a mark as likely as not at first.
std::vector<float> PowerKeyDown(std::span<const std::complex<double>> steps, double stepNoise, std::span<const double> level)
{
    std::vector<float> keyDown(steps.size());
    for (std::size_t t = 0; t < steps.size(); ++t) {
        const double amplitude = std::sqrt(level[std::min(t, level.size() - 1)]);
        const double llr = LogBesselI0(2 * amplitude * std::abs(steps[t]) / stepNoise) - amplitude * amplitude / stepNoise;
        keyDown[t] = static_cast<float>(1 / (1 + std::exp(-std::clamp(llr, -50.0, 50.0))));
    }
    return keyDown;
}

// Where the key is down, over both kinds as probable as each is.
std::vector<float> KeyDownOf(const KindReadings& readings, std::size_t steps)
{
    std::vector<float> keyDown(steps, 0.0f);
    for (std::size_t k = 0; k < kKinds.size(); ++k) {
        if (!readings.Posterior[k])
            continue;
        const std::vector<float>& own = readings.Posterior[k]->KeyDown;
        for (std::size_t t = 0; t < steps && t < own.size(); ++t)
            keyDown[t] += static_cast<float>(readings.Probability[k]) * own[t];
    }
    return keyDown;
}

} // namespace

std::span<const FramePosition> FramePositionsOf(FrameKind kind)
{
    return GrammarOf(kind).Positions;
}

std::optional<PosteriorReading> ReadTransmission(std::span<const std::complex<float>> baseband, double rate, double dotSeconds,
                                                 const ReadingSettings& settings)
{
    const int g = settings.StepsPerDot;
    const double step = dotSeconds / g;
    const StepWindows first(baseband, rate, step, 0.0);
    const std::size_t steps = first.Steps();
    if (steps < static_cast<std::size_t>(4 * g))
        return std::nullopt;

    WindowNoise noise = MeasureNoise(first, BasebandMixer::kNeighbourCorrelation);
    const std::vector<double> level = KeyDownLevel(first, g, noise);
    const double typical = std::max(Percentile(std::vector<float>(level.begin(), level.end()), 0.75), 1e-30);
    // Letters past the end are possible only where the keying may have gone
    // on; a frame that fits nowhere else is read so too, so that whatever
    // was heard of it is kept.
    bool padded = settings.MayBeCutShort;
    const auto padding = static_cast<std::size_t>(LongestFrameDots() * g);

    // Before any reading, where the key is down is told by each step's power
    // alone; the carrier's gain, followed through those steps, then weighs
    // the marks for a first reading, whose key-down posterior tells the
    // next where the carrier is, and so on. The first reading's grid is
    // then moved onto the keying: its marks fall where the grid's steps
    // happened to start, up to half a step off the key's own edges, where a
    // mark loses some of itself to the gaps beside it.
    StepWindows windows = first;
    std::vector<std::complex<double>> stepMeans = first.StepMeans();
    std::vector<float> keyDown = PowerKeyDown(stepMeans, noise.Of(step * rate), level);
    KindReadings readings;
    std::array<bool, 2> wanted{true, true};
    for (int pass = 0; pass < settings.Passes; ++pass) {
        if (pass == 1) {
            windows = AlignedOnKeying(baseband, rate, step, keyDown);
            stepMeans = windows.StepMeans();
            keyDown.resize(windows.Steps());
        }
        const std::size_t count = windows.Steps();
        if (pass > 0)
            noise = MeasureNoise(windows, BasebandMixer::kNeighbourCorrelation, g, keyDown);
        std::vector<float> carrier = InsideMarks(keyDown);
        for (std::size_t t = 0; t < count; ++t)
            if (windows.Samples(t, 1) == 0)
                carrier[t] = 0; // unheard: digital silence tells nothing of the carrier
        const double stepNoise = noise.Of(step * rate);
        // The walks that foretell the key-down steps best: of the gain, and of the power.
        const GainTrack gain = FittedTrack<std::complex<double>>(stepMeans, carrier, stepNoise, typical, step);
        std::vector<double> powers(count);
        for (std::size_t t = 0; t < count; ++t)
            powers[t] = std::norm(stepMeans[t]) - stepNoise;
        const PowerTrack power = FittedTrack<double>(powers, carrier, 2 * typical * stepNoise + stepNoise * stepNoise, typical * typical, step);
        // The model of the carrier that foretells its key-down steps better.
        const bool fading = GainFit(stepMeans, carrier, stepNoise, gain) > AmplitudePhaseFit(stepMeans, carrier, stepNoise, gain, power);
        MarkEvidence evidence = fading ? GainEvidence(windows, g, noise, gain) : AmplitudePhaseEvidence(windows, g, noise, gain, power);
        // Past the recording's end nothing was heard either way: a last
        // letter may go on there (a 5 whose last dots the stretch's end cut
        // off is no sure S), and a frame cut short may go on for all of it.
        Pad(evidence, padded ? padding : kFreeEndDots * static_cast<std::size_t>(g));
        readings = ReadKinds(evidence, wanted);
        if (!readings.Posterior[0] && !readings.Posterior[1] && !padded && settings.ReadWhateverFits) {
            padded = true;
            Pad(evidence, padding - kFreeEndDots * static_cast<std::size_t>(g));
            readings = ReadKinds(evidence, wanted);
        }
        if (!readings.Posterior[0] && !readings.Posterior[1])
            return std::nullopt;
        for (std::size_t k = 0; k < kKinds.size(); ++k)
            wanted[k] = readings.Probability[k] > kUnlikelyKind;
        keyDown = KeyDownOf(readings, count);
    }
    const std::size_t aligned = windows.Steps();

    // The carrier's power where the key is down, and the noise's density.
    const std::size_t kind = readings.Probability[0] >= readings.Probability[1] ? 0 : 1;
    PosteriorReading reading;
    reading.Kind = kKinds[kind];
    reading.KindProbability = readings.Probability[kind];
    reading.Posterior = std::move(*readings.Posterior[kind]);
    reading.StepSeconds = step;
    reading.OffsetSeconds = windows.OffsetSeconds();
    reading.HeardSteps = aligned;
    double power = 0;
    double weight = 0;
    for (std::size_t t = 0; t < aligned; ++t) {
        power += keyDown[t] * (std::norm(stepMeans[t]) - noise.Of(static_cast<double>(windows.Samples(t, 1))));
        weight += keyDown[t];
    }
    reading.SignalPower = weight > 0 ? std::max(power / weight, 0.0) : 0.0;
    // Over a long run the mean of n samples keeps (1 + 2 correlation) / n of a sample's noise.
    reading.NoiseDensity = noise.Sample * (1 + 2 * noise.Correlation) / rate;
    return reading;
}

} // namespace vornak::listening
