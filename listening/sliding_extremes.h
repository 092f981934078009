#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <span>
#include <vector>

namespace vornak::listening {

// out[n] is the value among values[n - reach .. n + reach] (cut at the ends)
// that `first` puts first: each value enters and leaves a queue once, so a
// wide window costs no more than a narrow one.
template <class First>
std::vector<float> SlidingExtreme(std::span<const float> values, std::size_t reach, First first)
{
    const std::size_t size = values.size();
    std::vector<float> out(size);
    std::deque<std::size_t> candidates; // indices, their values in `first` order
    std::size_t next = 0;
    for (std::size_t n = 0; n < size; ++n) {
        for (const std::size_t to = std::min(size, n + reach + 1); next < to; ++next) {
            while (!candidates.empty() && !first(values[candidates.back()], values[next]))
                candidates.pop_back();
            candidates.push_back(next);
        }
        while (candidates.front() + reach < n)
            candidates.pop_front();
        out[n] = values[candidates.front()];
    }
    return out;
}

inline std::vector<float> SlidingMax(std::span<const float> values, std::size_t reach)
{
    return SlidingExtreme(values, reach, std::greater<float>());
}

inline std::vector<float> SlidingMin(std::span<const float> values, std::size_t reach)
{
    return SlidingExtreme(values, reach, std::less<float>());
}

} // namespace vornak::listening
