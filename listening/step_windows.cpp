/*
 * Turns the baseband into running totals once, so the mean over a run of steps costs a few lookups
 * however long the run. The constructor fills the sums, the counts of heard samples and the step
 * boundaries; the const queries map steps to samples through SampleAt and subtract two totals. A
 * zero sample adds nothing to either total, so silence inside a run does not pull its mean down.
 */
#include "step_windows.h"

#include <algorithm>
#include <cmath>

namespace vornak::listening {

StepWindows::StepWindows(std::span<const std::complex<float>> baseband, double rate, double stepSeconds, double offsetSeconds)
    : stepSeconds_(stepSeconds), offsetSeconds_(offsetSeconds)
{
    prefix_.resize(baseband.size() + 1);
    heard_.resize(baseband.size() + 1);
    for (std::size_t n = 0; n < baseband.size(); ++n) {
        prefix_[n + 1] = prefix_[n] + std::complex<double>(baseband[n]);
        // Digital silence comes through mixing as exact zeros: no input.
        heard_[n + 1] = heard_[n] + (baseband[n] == std::complex<float>{} ? 0 : 1);
    }
    samplesPerStep_ = stepSeconds * rate;
    // Steps keep their length on average; each boundary falls on the sample
    // nearest its time.
    // A step starting before the recording keeps only what lies inside it.
    for (std::size_t t = 0;; ++t) {
        // Computed from t afresh, so rounding errors do not add up: 2.5 samples a step gives
        // boundaries 0, 3, 5, 8, 10. The loop ends only if stepSeconds and rate are positive.
        const double at = std::round((offsetSeconds + static_cast<double>(t) * stepSeconds) * rate);
        if (at >= static_cast<double>(baseband.size())) {
            starts_.push_back(baseband.size());
            break;
        }
        starts_.push_back(static_cast<std::size_t>(std::max(0.0, at)));
    }
    // With no step starting inside the recording, one empty step stands in, so Steps() is 1 and
    // its mean zero.
    if (starts_.size() < 2)
        starts_.assign(2, baseband.size());
}

std::size_t StepWindows::SampleAt(std::size_t step) const
{
    // The last boundary is the recording's size, so a run reaching past the end is cut there.
    return step < starts_.size() ? starts_[step] : starts_.back();
}

std::complex<double> StepWindows::Mean(std::size_t t, std::size_t count) const
{
    const std::size_t from = SampleAt(t);
    const std::size_t to = SampleAt(t + count);
    const std::size_t heard = heard_[to] - heard_[from];
    if (heard == 0)
        return {};
    return (prefix_[to] - prefix_[from]) / static_cast<double>(heard);
}

std::size_t StepWindows::Samples(std::size_t t, std::size_t count) const
{
    return heard_[SampleAt(t + count)] - heard_[SampleAt(t)];
}

double StepWindows::Covered(std::size_t t, std::size_t count) const
{
    if (count == 0)
        return 0.0;
    // Rounded boundaries can give a step more than its share, 3 samples where 2.5 are due, hence
    // the cap at 1.
    return std::min(1.0, static_cast<double>(Samples(t, count)) / (static_cast<double>(count) * samplesPerStep_));
}

std::vector<std::complex<double>> StepWindows::StepMeans() const
{
    std::vector<std::complex<double>> means(Steps());
    for (std::size_t t = 0; t < means.size(); ++t)
        means[t] = Mean(t, 1);
    return means;
}

} // namespace vornak::listening
