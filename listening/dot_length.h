#pragma once

#include <complex>
#include <optional>
#include <span>

namespace vornak::listening {

// The keying's dot length in seconds, from a whole transmission's baseband
// samples: every key transition falls on a lattice of dots, so the spectrum
// of the envelope's rate of change has its lowest strong line at one over the
// dot. Looks between 8 and 40 WPM, or within 10 % of a hinted speed; empty
// when no line stands out.
std::optional<double> EstimateDotSeconds(std::span<const std::complex<float>> baseband, double rate,
                                         std::optional<double> wpmHint);

} // namespace vornak::listening
