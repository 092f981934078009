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
// The same filter's complex output (its mean), whose norm BoxcarPower gives.
std::vector<std::complex<float>> BoxcarMean(std::span<const std::complex<float>> baseband, std::size_t length);

// The noise power in `power` (the mean it has where nothing keys): a mean
// over the values below 1.5 times itself, corrected for the cut, so key-down
// values and the ramps at key transitions hardly count.
double NoisePower(std::span<const float> power);

// The noise power where a reading keys nothing: the mean of the values
// between its first and last mark whose window keeps a quarter of a window
// clear of every mark (`marks`: ascending indices into `power` where the
// reading keys a dot's worth; `length`: the filter's window). NoisePower
// cannot tell the filter's ramps into and out of a weak mark from noise;
// a reading can. Nothing when fewer than eight windows' worth are quiet.
std::optional<double> NoiseAwayFromMarks(std::span<const float> power, std::span<const std::size_t> marks, std::size_t length);

// The key-down signal power (noise taken off) around each value: the mean
// of the upper third of the values within +-halfWindow, evaluated every
// `step` values and interpolated between, so it follows fading. Before the
// first and after the last place where the signal stands out (silence around
// the transmission) the nearest level measured holds: a letter read into
// silence must cost what the transmission's own letters are worth. All zero
// when there is no signal at all.
std::vector<float> SignalLevel(std::span<const float> power, double noise, std::size_t halfWindow, std::size_t step);

// The key-down signal power (noise taken off) around each value, measured on
// the marks of a first reading: `marks` are the indices into `power`
// (ascending) where a reading keys a dot's worth of key-down. Each value takes a Gaussian-weighted
// mean (spread `spreadValues`) of the marks near it, leaving out those within
// `ownValues` of it, so a mark is weighed against its neighbours and never
// against itself. Where no mark is near, the last level measured before it
// holds (the first one, before any).
// `every`: measured only every that many values and drawn straight between,
// for a spread so wide that the level cannot bend within them (a mark's own
// value then leaves out only where it is measured).
// `shape`: FollowNulls also fits the marks near each value with a weighted
// parabola and takes its value there when it dips plainly below the mean:
// power through a fade's null falls off as the square of the time to it,
// and a mean of the marks either side sits well above the bottom.
enum class LevelShape { Mean, FollowNulls };
std::vector<float> LevelFromMarks(std::span<const float> power, double noise, std::span<const std::size_t> marks, double spreadValues,
                                  std::size_t ownValues, std::size_t every = 1, LevelShape shape = LevelShape::Mean);

// The level measured close by follows a fade but carries the noise of the
// few marks it averages; measured wide it carries less. Where the close
// level stays within `agreement` standard deviations of its noise (that of
// `marksNear` marks, in noise power `noise`) of the wide one, the signal
// held steady there and the wide one is taken; elsewhere the close one.
void SteadyWhereItAgrees(std::vector<float>& close, std::span<const float> wide, double noise, double marksNear, double agreement);

// ln I0(x), the log of the modified Bessel function of order 0.
double LogBesselI0(double x);

// Log-likelihood ratio of "key down with signal power `level`" over "noise
// only" for a matched-filter power `power`, noise power `noise`: the Rician
// over the exponential density.
double MarkLogLikelihood(double power, double level, double noise);

} // namespace vornak::listening
