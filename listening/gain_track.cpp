/*
 * Tracks a slowly wandering value by running one filter forward over the steps and one backward,
 * both from the same zero-mean prior. Around joins the two at the edges of a run, which leaves the
 * run's own steps out, and PredictiveLogLikelihood scores each weighted step against that. Only
 * the scoring reads the caller's spans after construction, so they must still be alive then.
 */
#include "gain_track.h"

#include <cmath>
#include <numbers>

namespace vornak::listening {

namespace {

// A weighted look through noise, in information form so that a step surely
// key-up (weight 0) adds nothing.
template <typename Value>
void Observe(WalkEstimate<Value>& estimate, Value seen, double weight, double noise)
{
    if (weight <= 0)
        return;
    const double information = 1 / estimate.Variance + weight / noise;
    // Needs the old variance, so it comes before the update below. Mean 0, variance 1, seen 3,
    // weight 0.5 and noise 1 give information 1.5, mean 1 and variance 0.67.
    estimate.Mean = (estimate.Mean / estimate.Variance + weight * seen / noise) / information;
    estimate.Variance = 1 / information;
}

// The log-density of what a step shows, given the estimate and the noise.
double LogDensity(std::complex<double> seen, const WalkEstimate<std::complex<double>>& estimate, double noise)
{
    const double spread = estimate.Variance + noise;
    // No halves here, unlike the real overload: a complex variance covers both components
    // together.
    return -std::norm(seen - estimate.Mean) / spread - std::log(std::numbers::pi * spread);
}

double LogDensity(double seen, const WalkEstimate<double>& estimate, double noise)
{
    const double spread = estimate.Variance + noise;
    const double off = seen - estimate.Mean;
    return -0.5 * off * off / spread - 0.5 * std::log(2 * std::numbers::pi * spread);
}

} // namespace

template <typename Value>
WalkTrack<Value>::WalkTrack(std::span<const Value> steps, std::span<const float> weight, double stepNoise, double walkPerStep,
                            double initialVariance)
    : steps_(steps), weight_(weight), noise_(stepNoise), walk_(walkPerStep)
{
    const std::size_t count = steps_.size();
    // One entry more than steps, so a run ending at the last step still has a backward estimate:
    // the bare prior.
    forward_.resize(count + 1);
    backward_.resize(count + 1);
    WalkEstimate<Value> estimate{Value{}, initialVariance};
    for (std::size_t t = 0; t <= count; ++t) {
        forward_[t] = estimate;
        if (t == count)
            break;
        Observe(estimate, steps_[t], weight_[t], noise_);
        estimate.Variance += walk_;
    }
    estimate = {Value{}, initialVariance};
    for (std::size_t t = count + 1; t-- > 0;) {
        if (t < count) {
            estimate.Variance += walk_;
            Observe(estimate, steps_[t], weight_[t], noise_);
        }
        backward_[t] = estimate;
    }
}

template <typename Value>
WalkEstimate<Value> WalkTrack<Value>::Around(std::size_t t, std::size_t count) const
{
    const std::size_t last = forward_.size() - 1;
    // Clamped, so a run may reach past the end.
    const std::size_t from = std::min(t, last);
    const std::size_t to = std::min(t + count, last);
    // Each side's estimate carried to the middle of the run.
    const double half = walk_ * static_cast<double>(count) / 2;
    const double before = forward_[from].Variance + half;
    const double after = backward_[to].Variance + half;
    // The surer side counts for more: variances 1 and 3 weigh the means 3/4 and 1/4, leaving
    // variance 0.75.
    const double information = 1 / before + 1 / after;
    return {(forward_[from].Mean / before + backward_[to].Mean / after) / information, 1 / information};
}

template <typename Value>
double WalkTrack<Value>::PredictiveLogLikelihood() const
{
    double sum = 0;
    for (std::size_t t = 0; t < steps_.size(); ++t)
        if (weight_[t] > 0)
            sum += weight_[t] * LogDensity(steps_[t], Around(t, 1), noise_);
    return sum;
}

// The member definitions are visible only here, so another value type needs its own line.
template class WalkTrack<std::complex<double>>;
template class WalkTrack<double>;

} // namespace vornak::listening
