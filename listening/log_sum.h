#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vornak::listening {

inline constexpr float kNoWay = -std::numeric_limits<float>::infinity();

// exp(x) for x <= 0 to a relative 2e-7, and exactly 0 below exp(-87): the
// sums over readings take one for every term, and the library's exp, which
// the compiler will not vectorise, was most of their time. The range is
// halved into 2^k 2^f, 2^f by a polynomial.
inline float ExpOfNonPositive(float x)
{
    const bool vanishes = x < -87.0f;
    const float clamped = vanishes ? -87.0f : x;
    const float t = clamped * 1.44269504f; // log2(e)
    const int truncated = static_cast<int>(t);
    const int k = truncated - (t < static_cast<float>(truncated) ? 1 : 0); // floor
    const float f = t - static_cast<float>(k);
    const float p = 1.0f + f * (0.693147182f + f * (0.240226507f + f * (0.0555041087f + f * (0.00961812911f + f * 0.00133335581f))));
    const float scaled = std::bit_cast<float>(std::bit_cast<std::int32_t>(p) + (k << 23));
    return vanishes ? 0.0f : scaled;
}

// The largest of a set of log terms, made safe to subtract: 0 where there
// were none.
inline float SafeTop(float top)
{
    return top == kNoWay ? 0.0f : top;
}

// The log of a sum of exp(terms - top), added back to top.
inline float LogOfSum(float top, float sum)
{
    return sum > 0 ? top + std::log(sum) : kNoWay;
}

} // namespace vornak::listening
