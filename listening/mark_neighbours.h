#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>

namespace vornak::listening {

// Calls visit(k, weight) for each of `marks` (ascending indices) within three
// spreads of `place`, k its position in `marks` and weight its Gaussian weight
// (spread `spread`), leaving out the marks closer than `own`: a place is
// weighed against its neighbours, never against a mark of its own.
template <class Visit>
void ForEachMarkNear(std::span<const std::size_t> marks, std::size_t place, double spread, std::size_t own, Visit&& visit)
{
    const double reach = 3 * spread;
    const double at = static_cast<double>(place);
    const auto from = std::lower_bound(marks.begin(), marks.end(), static_cast<std::size_t>(std::ceil(std::max(0.0, at - reach))));
    for (auto it = from; it != marks.end() && static_cast<double>(*it) <= at + reach; ++it) {
        if ((*it > place ? *it - place : place - *it) < own)
            continue;
        const double d = static_cast<double>(*it) - at;
        visit(static_cast<std::size_t>(it - marks.begin()), std::exp(-d * d / (2 * spread * spread)));
    }
}

} // namespace vornak::listening
