#pragma once

#include <QString>

namespace vornak::window {

struct ValueRange {
    double Low;
    double High;
};

// A value axis from Min to Max with a tick every Interval from Anchor, its
// labels showing just the decimals the interval needs.
struct ValueAxisScale {
    double Min = 0.0;
    double Max = 1.0;
    double Interval = 0.2;
    int Decimals = 1;
    double Anchor = 0.0; // a tick stands here

    // The label format for QValueAxis ("%.2f").
    QString LabelFormat() const;
    bool operator==(const ValueAxisScale&) const = default;
};

// Every value a status byte can take, 0 to 255, on ticks a byte reads well
// in (0, 64 ... 256). The plot clips a marker on its edge in half, so the axis
// reaches a little beyond the ticks at both ends.
inline constexpr ValueAxisScale kStatusByteScale{-16.0, 272.0, 64.0, 0, 0.0};

// Round axis ends around [low, high] with at most eight intervals of 1, 2 or
// 5 times a power of ten, a tick on each end. The data keep
// some room from both ends, so that a marker on the highest or lowest value is
// drawn whole, not cut by the plot's edge. A flat series gets a band around it.
ValueAxisScale NiceValueScale(double low, double high);

} // namespace vornak::window
