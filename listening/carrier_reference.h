#pragma once

#include <complex>
#include <span>
#include <vector>

namespace vornak::listening {

// What the marks near a place say of the carrier there: its phasor (the
// matched filter's mean output, turned to the place) and how well that pins
// the phase down, as the concentration of a von Mises density (0: not at all).
struct CarrierEstimate {
    std::complex<float> Phasor;
    float Kappa = 0;
};

// The carrier around each of `places` (ascending indices into `filtered`, the
// matched filter's complex output at `rate` values a second, noise power
// `noise`), measured on `marks` (ascending indices into `filtered` where a
// first reading keys a dot's worth). The tone left after mixing still turns the phase by up to a
// few radians a second, so the local turn rate is measured first and taken
// out before the marks within about `spreadSeconds` are summed. Marks within
// `own` values of a place are left out: a place is never its own reference.
std::vector<CarrierEstimate> CarrierAround(std::span<const std::complex<float>> filtered, double noise, std::span<const std::size_t> marks,
                                           std::span<const std::size_t> places, double rate, double spreadSeconds, std::size_t own);

// Log-likelihood ratio of "key down with signal power `level`" over "noise
// only" for the matched filter's output `z`, noise power `noise`, when the
// carrier's phase is known as `carrier` says: the Rician test when it says
// nothing, the coherent one when it is sure.
double CoherentMarkLogLikelihood(std::complex<float> z, double level, double noise, const CarrierEstimate& carrier);

} // namespace vornak::listening
