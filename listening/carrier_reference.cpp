#include "carrier_reference.h"

#include "keying_envelope.h"
#include "mark_neighbours.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vornak::listening {

namespace {
constexpr double kTurnSearchHz = 3;    // the turn rate is looked for this far either side of 0
constexpr double kTurnStepHz = 0.1;
constexpr double kTurnSeconds = 1.0;   // marks this far either side measure the turn rate
constexpr double kTurnEverySeconds = 0.25;
// A phase measured from a few marks is still off by model errors the noise
// does not show (the tone's turn is not quite straight): no surer than this.
constexpr double kMostKappa = 25;
constexpr double kClearMarkSnr = 4; // a mark this far over the noise shows its phase
constexpr double kMissSeconds = 0.5;    // the strays of marks this far either side are averaged
constexpr double kUnmeasuredKappa = 2;  // where too few clear marks measure the miss

// The turn rate (Hz) of the marks' phasors within reach of `centre`: where
// their sum, turned back at that rate, is largest.
double TurnRateAt(std::span<const std::complex<float>> filtered, std::span<const std::size_t> marks, std::size_t centre, double rate)
{
    const double reach = kTurnSeconds * rate;
    const auto from = std::lower_bound(marks.begin(), marks.end(), static_cast<std::size_t>(std::max(0.0, static_cast<double>(centre) - reach)));
    const auto to = std::upper_bound(marks.begin(), marks.end(), static_cast<std::size_t>(static_cast<double>(centre) + reach));
    if (to - from < 4)
        return 0;
    const int steps = static_cast<int>(std::lround(kTurnSearchHz / kTurnStepHz));
    std::vector<std::complex<double>> sums(static_cast<std::size_t>(2 * steps + 1));
    const double stepOmega = 2 * std::numbers::pi * kTurnStepHz / rate;
    // Each mark turned back at every rate on the grid: a geometric series,
    // one complex product a rate.
    for (auto it = from; it != to; ++it) {
        const double d = static_cast<double>(*it) - static_cast<double>(centre);
        const std::complex<double> turn = std::polar(1.0, -stepOmega * d);
        std::complex<double> term = std::complex<double>(filtered[*it]) * std::polar(1.0, stepOmega * steps * d);
        for (auto& sum : sums) {
            sum += term;
            term *= turn;
        }
    }
    std::vector<double> strength(sums.size());
    for (std::size_t k = 0; k < sums.size(); ++k)
        strength[k] = std::norm(sums[k]);
    const auto peak = static_cast<std::size_t>(std::max_element(strength.begin(), strength.end()) - strength.begin());
    double shift = 0;
    if (peak > 0 && peak + 1 < strength.size()) {
        const double a = strength[peak - 1], b = strength[peak], c = strength[peak + 1];
        const double denominator = a - 2 * b + c;
        if (denominator < 0)
            shift = std::clamp(0.5 * (a - c) / denominator, -0.5, 0.5);
    }
    return (static_cast<double>(peak) - steps + shift) * kTurnStepHz;
}
} // namespace

std::vector<CarrierEstimate> CarrierAround(std::span<const std::complex<float>> filtered, double noise, std::span<const std::size_t> marks,
                                           std::span<const std::size_t> places, double rate, double spreadSeconds, std::size_t own)
{
    std::vector<CarrierEstimate> out(places.size());
    if (marks.empty() || filtered.empty())
        return out;
    // The turn rate on a coarse grid, straight lines between.
    const auto every = static_cast<std::size_t>(std::max(1.0, kTurnEverySeconds * rate));
    std::vector<double> turn;
    for (std::size_t at = 0; at < filtered.size() + every; at += every)
        turn.push_back(TurnRateAt(filtered, marks, std::min(at, filtered.size() - 1), rate));
    auto turnAt = [&](std::size_t n) {
        const std::size_t k = n / every;
        const double w = static_cast<double>(n % every) / static_cast<double>(every);
        return k + 1 < turn.size() ? turn[k] * (1 - w) + turn[k + 1] * w : turn.back();
    };

    const MarkWeights weights(spreadSeconds * rate);
    auto around = [&](std::size_t place) {
        CarrierEstimate estimate;
        const double omega = 2 * std::numbers::pi * turnAt(place) / rate;
        std::complex<double> sum;
        double weight = 0;
        double weightSquared = 0;
        ForEachMarkNear(marks, place, weights, own, [&](std::size_t k, double g) {
            const double d = static_cast<double>(marks[k]) - static_cast<double>(place);
            sum += g * std::complex<double>(filtered[marks[k]]) * std::polar(1.0, -omega * d);
            weight += g;
            weightSquared += g * g;
        });
        if (weight <= 0)
            return estimate;
        const std::complex<double> phasor = sum / weight;
        // The mean's own noise, and from what stands above it, how well the
        // phase is known: a phase error's variance is the noise over twice
        // the carrier's power.
        const double meanNoise = noise * weightSquared / (weight * weight);
        const double carrier = std::max(std::norm(phasor) - meanNoise, 0.0);
        estimate.Phasor = std::complex<float>(phasor);
        estimate.Kappa = static_cast<float>(std::min(2 * carrier / meanNoise, kMostKappa));
        return estimate;
    };

    // The noise is not all that moves the phase: where the tone turns
    // unevenly (at a transmission's start, in a fast drift) the straight turn
    // misses. How far each mark's own phase strays from what its neighbours
    // say, beyond what its noise explains, measures that miss nearby.
    std::vector<double> missAt(marks.size(), 0.0);
    std::vector<bool> missMeasured(marks.size(), false);
    for (std::size_t m = 0; m < marks.size(); ++m) {
        const CarrierEstimate neighbours = around(marks[m]);
        const double snr = std::norm(std::complex<double>(filtered[marks[m]])) / noise - 1;
        if (std::abs(neighbours.Phasor) <= 0 || snr < kClearMarkSnr)
            continue;
        const double stray = std::arg(std::complex<double>(filtered[marks[m]]) * std::conj(std::complex<double>(neighbours.Phasor)));
        missAt[m] = std::max(2 * (1 - std::cos(stray)) - 1 / (2 * snr) - 1 / double(std::max(neighbours.Kappa, 1.0f)), 0.0);
        missMeasured[m] = true;
    }
    const MarkWeights missWeights(kMissSeconds * rate);
    for (std::size_t p = 0; p < places.size(); ++p) {
        out[p] = around(places[p]);
        double sum = 0, weight = 0;
        ForEachMarkNear(marks, places[p], missWeights, 0, [&](std::size_t k, double g) {
            if (missMeasured[k]) {
                sum += g * missAt[k];
                weight += g;
            }
        });
        // Few clear marks near: the miss is not measured, trust the phase less.
        const double miss = weight >= 2 ? sum / weight : 1 / kUnmeasuredKappa;
        if (out[p].Kappa > 0)
            out[p].Kappa = static_cast<float>(1 / (1 / double(out[p].Kappa) + miss));
    }
    return out;
}

double CoherentMarkLogLikelihood(std::complex<float> z, double level, double noise, const CarrierEstimate& carrier)
{
    const double snr = level / noise;
    const std::complex<double> unit = std::abs(carrier.Phasor) > 0 ? std::complex<double>(carrier.Phasor) / double(std::abs(carrier.Phasor)) : 1.0;
    const std::complex<double> pull = 2 * std::sqrt(snr) * std::complex<double>(z) / std::sqrt(noise) + double(carrier.Kappa) * unit;
    return -snr + LogBesselI0(std::abs(pull)) - LogBesselI0(carrier.Kappa);
}

} // namespace vornak::listening
