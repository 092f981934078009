#include "value_axis_scale.h"

#include <algorithm>
#include <cmath>

namespace vornak::window {
namespace {

// At most this many intervals: more labels would crowd the chart's height.
constexpr double kMostIntervals = 8.0;
// Room kept between the data and each end, as a share of the data's span.
constexpr double kEndRoom = 0.04;

// The smallest of 1, 2, 5 times a power of ten that is at least `raw`.
double NiceInterval(double raw)
{
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= raw * (1.0 - 1e-9))
            return factor * power;
    }
    return 10.0 * power;
}

} // namespace

QString ValueAxisScale::LabelFormat() const
{
    return QStringLiteral("%.%1f").arg(Decimals);
}

ValueAxisScale NiceValueScale(double low, double high)
{
    if (!std::isfinite(low) || !std::isfinite(high) || high < low)
        return {};
    double span = high - low;
    if (span < 1e-9 * std::max(1.0, std::abs(high))) {
        // A flat line sits in the middle of a band, not on the frame.
        const double pad = std::max(1.0, std::abs(high) * 0.1);
        low -= pad;
        high += pad;
        span = high - low;
    }
    const double roomLow = low - span * kEndRoom;
    const double roomHigh = high + span * kEndRoom;
    // The finest round interval whose round ends need no more than the most
    // intervals; rounding the ends out may call for the next coarser one.
    double interval = NiceInterval((roomHigh - roomLow) / kMostIntervals);
    while ((std::ceil(roomHigh / interval) - std::floor(roomLow / interval)) > kMostIntervals + 1e-9)
        interval = NiceInterval(interval * 1.5);

    ValueAxisScale scale;
    scale.Interval = interval;
    scale.Min = std::floor(roomLow / interval) * interval;
    scale.Max = std::ceil(roomHigh / interval) * interval;
    // An end that is only a rounding error away from zero is zero.
    if (std::abs(scale.Min) < interval * 1e-9)
        scale.Min = 0.0;
    if (std::abs(scale.Max) < interval * 1e-9)
        scale.Max = 0.0;
    scale.Anchor = scale.Min;
    scale.Decimals = std::max(0, static_cast<int>(-std::floor(std::log10(interval) + 1e-9)));
    return scale;
}

} // namespace vornak::window
