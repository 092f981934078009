#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

namespace vornak::listening {

// A Gaussian's weights (spread `spread`) at every whole distance out to three
// spreads, computed once: the level and the carrier's phase visit every mark
// near every value, and taking exp there was a tenth of the decoding.
class MarkWeights {
public:
    explicit MarkWeights(double spread)
        : reach_(3 * spread)
    {
        const auto last = static_cast<std::size_t>(std::floor(std::max(reach_, 0.0)));
        weights_.reserve(last + 1);
        for (std::size_t d = 0; d <= last; ++d) {
            const auto x = static_cast<double>(d);
            weights_.push_back(std::exp(-x * x / (2 * spread * spread)));
        }
    }
    double Reach() const { return reach_; }
    // The weight at `distance`, within Reach().
    double operator()(std::size_t distance) const { return weights_[distance]; }

private:
    double reach_;
    std::vector<double> weights_;
};

// Calls visit(k, weight) for each of `marks` (ascending indices) within three
// spreads of `place`, k its position in `marks` and weight its Gaussian weight,
// leaving out the marks closer than `own`: a place is weighed against its
// neighbours, never against a mark of its own.
template <class Visit>
void ForEachMarkNear(std::span<const std::size_t> marks, std::size_t place, const MarkWeights& weights, std::size_t own, Visit&& visit)
{
    const double reach = weights.Reach();
    const double at = static_cast<double>(place);
    const auto from = std::lower_bound(marks.begin(), marks.end(), static_cast<std::size_t>(std::ceil(std::max(0.0, at - reach))));
    for (auto it = from; it != marks.end() && static_cast<double>(*it) <= at + reach; ++it) {
        const std::size_t distance = *it > place ? *it - place : place - *it;
        if (distance < own)
            continue;
        visit(static_cast<std::size_t>(it - marks.begin()), weights(distance));
    }
}

} // namespace vornak::listening
