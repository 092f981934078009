#pragma once

#include <complex>
#include <span>
#include <vector>

namespace vornak::listening {

// A transmission's baseband cut into steps of a fixed length (a fraction of
// a dot), from `offsetSeconds` on: the mean of the samples in any run of
// whole steps, the filter matched to a key-down over those steps.
class StepWindows {
public:
    StepWindows(std::span<const std::complex<float>> baseband, double rate, double stepSeconds, double offsetSeconds);

    // Steps that begin inside the recording.
    std::size_t Steps() const { return starts_.size() - 1; }
    double StepSeconds() const { return stepSeconds_; }
    double OffsetSeconds() const { return offsetSeconds_; }
    // The mean over steps [t, t + count) of the samples heard: the part past
    // the recording's end and digital silence (no input, exact zeros) are
    // left out. `Covered` says how much of the run was heard (0 to 1).
    std::complex<double> Mean(std::size_t t, std::size_t count) const;
    double Covered(std::size_t t, std::size_t count) const;
    // How many heard samples the run's mean is over.
    std::size_t Samples(std::size_t t, std::size_t count) const;
    // Each step's own mean.
    std::vector<std::complex<double>> StepMeans() const;

private:
    std::size_t SampleAt(std::size_t step) const;

    std::vector<std::complex<double>> prefix_; // sums of the samples before each
    std::vector<std::size_t> heard_;           // how many of them were heard
    double samplesPerStep_ = 1;
    std::vector<std::size_t> starts_;          // first sample of each step, and one past the last
    double stepSeconds_;
    double offsetSeconds_;
};

} // namespace vornak::listening
