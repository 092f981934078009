/*
 * Fits a line to tone measurements while keeping stray points from bending it. FitToneLine starts
 * from a fit through every point, then in each round measures the distances from the current line,
 * marks the points near enough and has LeastSquares fit those alone.
 */
#include "tone_line.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vornak::listening {

namespace {

// Points further from the line than this many times the median distance
// are left out of the next fit.
constexpr double kOutlierSpread = 3;
constexpr int kRefits = 2;

ToneLine LeastSquares(std::span<const double> times, std::span<const double> hz, const std::vector<bool>& used, double fallback)
{
    double n = 0;
    double st = 0;
    double sh = 0;
    for (std::size_t k = 0; k < times.size(); ++k)
        if (used[k]) {
            n += 1;
            st += times[k];
            sh += hz[k];
        }
    // One point gives a flat line at its own tone; only with none does the fallback count.
    if (n < 2)
        return {n > 0 ? sh / n : fallback, 0};
    const double meanT = st / n;
    const double meanH = sh / n;
    double stt = 0;
    double sth = 0;
    for (std::size_t k = 0; k < times.size(); ++k)
        if (used[k]) {
            stt += (times[k] - meanT) * (times[k] - meanT);
            sth += (times[k] - meanT) * (hz[k] - meanH);
        }
    // Points all at one time have no spread to divide by, and get a flat line.
    const double slope = stt > 0 ? sth / stt : 0.0;
    return {meanH - slope * meanT, slope};
}

} // namespace

ToneLine FitToneLine(std::span<const double> times, std::span<const double> hz, double fallback)
{
    std::vector<bool> used(times.size(), true);
    ToneLine line = LeastSquares(times, hz, used, fallback);
    for (int round = 0; round < kRefits && times.size() > 2; ++round) {
        std::vector<double> distances(times.size());
        for (std::size_t k = 0; k < times.size(); ++k)
            distances[k] = std::abs(hz[k] - line.At(times[k]));
        std::vector<double> sorted = distances;
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
        // Distances 0.1, 0.2, 0.2, 0.3 and 5 have median 0.2, so the limit is 0.6 and the last
        // point drops out. The 1e-6 keeps rounding errors from counting as outliers when the
        // median is zero.
        const double limit = kOutlierSpread * std::max(sorted[sorted.size() / 2], 1e-6);
        // Every point is judged anew, so one dropped earlier can return once the line has moved.
        for (std::size_t k = 0; k < times.size(); ++k)
            used[k] = distances[k] <= limit;
        line = LeastSquares(times, hz, used, fallback);
    }
    return line;
}

} // namespace vornak::listening
