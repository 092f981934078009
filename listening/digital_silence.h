#pragma once

#include <algorithm>
#include <cmath>
#include <span>

namespace vornak::listening {

// The smallest step 16-bit audio holds: a stretch that never reaches it is
// rounding or dither on no input at all (a squelch closed, a receiver not yet
// started, a recording's silent lead-in), never a receiver's hiss.
inline constexpr float kSilentLevel = 1.0f / 32768;

// Samples that carry no input: digital silence, exact or within one 16-bit step.
inline bool IsDigitalSilence(std::span<const float> samples)
{
    return std::all_of(samples.begin(), samples.end(), [](float x) { return std::abs(x) <= kSilentLevel; });
}

} // namespace vornak::listening
