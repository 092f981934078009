#pragma once

#include <complex>
#include <span>
#include <vector>

namespace vornak::listening {

// What is known of a slowly varying quantity over some steps: a mean and
// the variance about it.
template <typename Value>
struct WalkEstimate {
    Value Mean{};
    double Variance = 0;
};

// A quantity that varies slowly, as a random walk of `walkPerStep` variance
// a step, seen in every step the key is down (weighted by how probably it
// is down) through noise of `stepNoise` variance. Forward and backward
// filters (Kalman's) give, for any run of steps, what the steps around it
// say, without its own: so a mark is weighed against what its neighbours
// make likely, never against itself.
//
// Complex: the carrier's gain, its amplitude and phase as received; the
// turn of the phase of a tone left slightly off and a Rayleigh fade are
// both such walks at some rate. Real: the carrier's power.
template <typename Value>
class WalkTrack {
public:
    WalkTrack(std::span<const Value> steps, std::span<const float> weight, double stepNoise, double walkPerStep, double initialVariance);

    // The quantity over steps [t, t + count), from all the others.
    WalkEstimate<Value> Around(std::size_t t, std::size_t count) const;
    // How well the walk foretells each weighted step from the others: the
    // log-likelihood of the steps, each weighted.
    double PredictiveLogLikelihood() const;

private:
    std::span<const Value> steps_;
    std::span<const float> weight_;
    double noise_;
    double walk_;
    // Before step t, from the steps before it; and at the start of step t, from t on.
    std::vector<WalkEstimate<Value>> forward_;
    std::vector<WalkEstimate<Value>> backward_;
};

using GainTrack = WalkTrack<std::complex<double>>;
using GainEstimate = WalkEstimate<std::complex<double>>;
using PowerTrack = WalkTrack<double>;

extern template class WalkTrack<std::complex<double>>;
extern template class WalkTrack<double>;

} // namespace vornak::listening
