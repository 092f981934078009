#pragma once

#include <span>

namespace vornak::listening {

// A tone moving in a straight line: Hz at time 0 and its slope per unit of time.
struct ToneLine {
    double Hz = 0;
    double Slope = 0;
    double At(double time) const { return Hz + Slope * time; }
};

// The straight line through the tones a tracker followed (`hz` at `times`)
// that the most of them agree with: least squares, then again without the
// points far off it (the tracker pulled off the tone by noise), twice.
// With fewer than two points, `fallback` flat.
ToneLine FitToneLine(std::span<const double> times, std::span<const double> hz, double fallback);

} // namespace vornak::listening
