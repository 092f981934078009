#pragma once

#include <complex>
#include <optional>
#include <span>
#include <vector>

namespace vornak::listening {

// Power through a boxcar of `length` baseband samples, the filter matched to
// a key-down of that length; out[n] covers samples n-length+1..n (the first
// length-1 values see fewer samples).
std::vector<float> BoxcarPower(std::span<const std::complex<float>> baseband, std::size_t length);
// The same filter's complex output (its mean), whose norm BoxcarPower gives;
// exactly zero where its window holds digital silence alone (baseband values
// of exactly zero), not what rounding leaves of a running sum.
std::vector<std::complex<float>> BoxcarMean(std::span<const std::complex<float>> baseband, std::size_t length);

// The noise power in `power` (the mean it has where nothing keys): a mean
// over the values below 1.5 times itself, corrected for the cut, so key-down
// values and the ramps at key transitions hardly count.
double NoisePower(std::span<const float> power);

// The key-down signal power (noise taken off) around each value: the mean
// of the upper third of the values within +-halfWindow, evaluated every
// `step` values and interpolated between, so it follows fading. Before the
// first and after the last place where the signal stands out (silence around
// the transmission) the nearest level measured holds: a letter read into
// silence must cost what the transmission's own letters are worth. All zero
// when there is no signal at all.
std::vector<float> SignalLevel(std::span<const float> power, double noise, std::size_t halfWindow, std::size_t step);

// ln I0(x), the log of the modified Bessel function of order 0.
double LogBesselI0(double x);

} // namespace vornak::listening
