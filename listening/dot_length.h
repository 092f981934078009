#pragma once

#include <complex>
#include <optional>
#include <span>

namespace vornak::listening {

// The keying's dot length in seconds, from a whole transmission's baseband
// samples. In Morse every element and the gap after it span an even number
// of dots, and so do letter gaps (3) and word gaps (7) with the element
// before: every key-down starts on an even dot and every key-up on an odd
// one. The envelope's rate of change (up positive, down negative) therefore
// has a spectral line at half the dot rate and its odd multiples only. Looks between 8 and 40 WPM, or within 10 % of a hinted speed; empty
// when no line stands out.
std::optional<double> EstimateDotSeconds(std::span<const std::complex<float>> baseband, double rate,
                                         std::optional<double> wpmHint);

} // namespace vornak::listening
