#pragma once

#include <complex>
#include <span>
#include <vector>

namespace vornak::listening {

// Moves the tone to 0 Hz and decimates to about 400 complex samples a second:
// an oscillator that keeps its phase when the tone changes, then a
// second-order CIC (triangular) filter whose nulls fall on every multiple of
// the output rate, so noise and other signals far from the tone do not fold
// onto it.
class BasebandMixer {
public:
    // White noise in comes out with each sample correlated with its
    // neighbours by this much (the triangle's halves overlap; further out,
    // nothing), so a mean over n samples keeps (1 + 2 * this * (n - 1) / n) / n
    // of one sample's noise power.
    static constexpr double kNeighbourCorrelation = 0.25;

    explicit BasebandMixer(double sampleRate);

    double OutputRate() const { return outputRate_; }
    // Mixes `samples` down from `toneHz` and appends the baseband samples.
    void Process(std::span<const float> samples, double toneHz, std::vector<std::complex<float>>& out);

private:
    double rate_;
    unsigned factor_;
    double outputRate_;
    std::complex<double> phasor_{1, 0};
    std::complex<double> rising_{};  // this block, weights 1..D
    std::complex<double> falling_{}; // this block, weights D-1..0
    std::complex<double> lastRising_{};
    unsigned count_ = 0;
};

} // namespace vornak::listening
