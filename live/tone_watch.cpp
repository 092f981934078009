#include "tone_watch.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vornak::live {
namespace {

// Either side of the tone followed: the tracker's error and a tone between
// two bins.
constexpr double kSpanHz = 25;

} // namespace

void ToneWatch::Update(double atSeconds, double binHz, std::span<const float> powerDb, double toneHz)
{
    nowSeconds_ = atSeconds;
    if (toneHz <= 0 || binHz <= 0 || powerDb.size() < 8)
        return;
    const auto from = static_cast<std::size_t>(std::max(0.0, std::floor((toneHz - kSpanHz) / binHz)));
    const auto to = std::min(powerDb.size(), static_cast<std::size_t>(std::ceil((toneHz + kSpanHz) / binHz)) + 1);
    if (from >= to)
        return;
    // The median bin is the row's noise: a CW tone fills a bin or two of hundreds.
    std::vector<float> sorted(powerDb.begin(), powerDb.end());
    auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    const float peak = *std::max_element(powerDb.begin() + static_cast<std::ptrdiff_t>(from),
                                         powerDb.begin() + static_cast<std::ptrdiff_t>(to));
    if (peak - *middle >= kOverFloorDb) {
        lastHeardSeconds_ = atSeconds;
        lastHeardHz_ = toneHz;
    }
}

void ToneWatch::Reset()
{
    *this = ToneWatch();
}

bool ToneWatch::HeardNow() const
{
    return lastHeardSeconds_ && nowSeconds_ - *lastHeardSeconds_ <= kHoldSeconds;
}

} // namespace vornak::live
