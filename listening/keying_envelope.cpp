#include "keying_envelope.h"

#include "mark_neighbours.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace vornak::listening {

std::vector<std::complex<float>> BoxcarMean(std::span<const std::complex<float>> baseband, std::size_t length)
{
    std::vector<std::complex<float>> out(baseband.size());
    std::complex<double> sum;
    const double scale = 1.0 / static_cast<double>(std::max<std::size_t>(length, 1));
    for (std::size_t n = 0; n < baseband.size(); ++n) {
        sum += std::complex<double>(baseband[n]);
        if (n >= length)
            sum -= std::complex<double>(baseband[n - length]);
        out[n] = std::complex<float>(sum * scale);
    }
    return out;
}

std::vector<float> BoxcarPower(std::span<const std::complex<float>> baseband, std::size_t length)
{
    const std::vector<std::complex<float>> mean = BoxcarMean(baseband, length);
    std::vector<float> out(mean.size());
    for (std::size_t n = 0; n < mean.size(); ++n)
        out[n] = std::norm(mean[n]);
    return out;
}

double NoisePower(std::span<const float> power)
{
    if (power.empty())
        return 1e-30;
    std::vector<float> sorted(power.begin(), power.end());
    const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    // Start from the median as if all were noise (ln 2 of the mean), then cut
    // at 1.5 means: an exponential's values below that average 0.569 of its
    // mean. A low cut keeps out the matched filter's ramps at every key
    // transition, which would otherwise raise the estimate.
    double noise = std::max(double(*middle) / std::numbers::ln2, 1e-30);
    // The cut's fixed point is reached slowly from a high start: iterate until
    // it settles.
    for (int round = 0; round < 40; ++round) {
        const double before = noise;
        double sum = 0;
        std::size_t count = 0;
        for (float p : power)
            if (p < 1.5 * noise) {
                sum += p;
                ++count;
            }
        if (count == 0)
            break;
        noise = std::max(sum / static_cast<double>(count) / 0.5689, 1e-30);
        if (std::abs(noise - before) < 1e-4 * before)
            break;
    }
    return noise;
}

std::optional<double> NoiseAwayFromMarks(std::span<const float> power, std::span<const std::size_t> marks, std::size_t length)
{
    if (marks.empty())
        return std::nullopt;
    // A mark's window ending at m overlaps those ending within `length` of
    // it; the edges of a shaped mark reach a little further.
    const std::size_t clear = length + length / 4;
    double sum = 0;
    std::size_t count = 0;
    // The first mark not yet `clear` behind; up to the last mark there is one.
    std::size_t near = 0;
    for (std::size_t n = marks.front(); n <= marks.back() && n < power.size(); ++n) {
        while (marks[near] + clear <= n)
            ++near;
        if (marks[near] >= n + clear) {
            sum += power[n];
            ++count;
        }
    }
    if (count < 8 * std::max<std::size_t>(length, 1))
        return std::nullopt;
    return sum / static_cast<double>(count);
}

std::vector<float> SignalLevel(std::span<const float> power, double noise, std::size_t halfWindow, std::size_t step)
{
    const std::size_t n = power.size();
    std::vector<float> level(n, 0.0f);
    if (n == 0)
        return level;
    step = std::max<std::size_t>(step, 1);
    std::vector<float> window;
    std::vector<std::pair<std::size_t, float>> points;
    std::vector<std::pair<std::size_t, float>> faint;
    for (std::size_t at = 0;; at += step) {
        at = std::min(at, n - 1);
        const std::size_t from = at > halfWindow ? at - halfWindow : 0;
        const std::size_t to = std::min(n, at + halfWindow + 1);
        window.assign(power.begin() + static_cast<std::ptrdiff_t>(from), power.begin() + static_cast<std::ptrdiff_t>(to));
        const auto third = window.begin() + static_cast<std::ptrdiff_t>(window.size() * 2 / 3);
        std::nth_element(window.begin(), third, window.end());
        double sum = 0;
        for (auto it = third; it != window.end(); ++it)
            sum += *it;
        double upper = sum / static_cast<double>(window.end() - third);
        // The upper third holds the transitions' ramps too: refine to the
        // mean of what lies above half the level, the key-down itself.
        for (int round = 0; round < 2 && upper > 2 * noise; ++round) {
            const double cut = noise + 0.5 * (upper - noise);
            double above = 0;
            std::size_t count = 0;
            for (float p : window)
                if (p > cut) {
                    above += p;
                    ++count;
                }
            if (count == 0)
                break;
            upper = above / static_cast<double>(count);
        }
        // Only where the upper third stands clear of what noise alone gives
        // (its upper third averages 2.1 times the noise) is the signal
        // measured; elsewhere the last level measured holds.
        if (upper > 5 * noise)
            points.emplace_back(at, static_cast<float>(upper - noise));
        else
            faint.emplace_back(at, static_cast<float>(std::max(upper - noise, 0.0)));
        if (at == n - 1)
            break;
    }
    if (points.empty())
        return level;
    // Between the first and the last clear measurement, a faint one is a
    // fade and counts as measured; before and after, it is silence.
    for (const auto& point : faint)
        if (point.first > points.front().first && point.first < points.back().first)
            points.push_back(point);
    std::sort(points.begin(), points.end());
    if (points.front().first != 0)
        points.insert(points.begin(), {0, points.front().second});
    if (points.back().first != n - 1)
        points.emplace_back(n - 1, points.back().second);
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        const auto [a, va] = points[k];
        const auto [b, vb] = points[k + 1];
        for (std::size_t i = a; i <= b; ++i) {
            const float w = b > a ? static_cast<float>(i - a) / static_cast<float>(b - a) : 0.0f;
            level[i] = va + (vb - va) * w;
        }
    }
    if (points.size() == 1)
        level.assign(n, points[0].second);
    return level;
}

namespace {

// How far a mean of `marks` independent marks' power (noise taken off)
// strays from the signal's `signal`: one mark strays by sqrt(2 S N + N^2)
// in complex noise of power N.
double MeanOfMarksDeviation(double signal, double noise, double marks)
{
    return std::sqrt((2 * signal * noise + noise * noise) / marks);
}

// The marks around one place, weighed: enough to give both their mean and
// the parabola through them by weighted least squares.
struct WeighedMarks {
    // Sums of w x^k (k = 0..4) and of w y x^k (k = 0..2), x the distance in
    // spreads, y the power with the noise taken off.
    std::array<double, 5> moments{};
    std::array<double, 3> products{};
    double squaredWeights = 0;
    double before = 0; // the weight of the marks on each side
    double after = 0;

    void Add(double x, double y, double w)
    {
        // Written out: this runs for every mark near every value.
        const double wx = w * x;
        const double wx2 = wx * x;
        moments[0] += w;
        moments[1] += wx;
        moments[2] += wx2;
        moments[3] += wx2 * x;
        moments[4] += wx2 * x * x;
        products[0] += w * y;
        products[1] += wx * y;
        products[2] += wx2 * y;
        squaredWeights += w * w;
        (x < 0 ? before : after) += w;
    }
    double Weight() const { return moments[0]; }
    double Mean() const { return products[0] / moments[0]; }
    // The fitted parabola at x = 0, or nullopt where the marks cannot fix one.
    std::optional<double> Parabola() const
    {
        // Cramer's rule on the normal equations, whose matrix is Hankel in
        // the moments: the constant term replaces its first column.
        const auto& m = moments;
        const auto& y = products;
        const auto det = [&m](double c0, double c1, double c2) {
            return c0 * (m[2] * m[4] - m[3] * m[3]) - m[1] * (c1 * m[4] - m[3] * c2) + m[2] * (c1 * m[3] - m[2] * c2);
        };
        const double whole = det(m[0], m[1], m[2]);
        if (!(std::abs(whole) > 1e-12 * m[0] * m[2] * m[4]))
            return std::nullopt;
        return det(y[0], y[1], y[2]) / whole;
    }
};

// The parabola's value, where it stands for the level better than the mean:
// only in a valley (a peak's top is no worse for the mean), with marks on
// both sides to hold it, and only where it dips plainly, since the parabola
// carries more of the marks' noise than the mean. Fit where the power held
// steady or bent gently, it cost sure frames in deep noise and jitter.
std::optional<double> NullLevel(const WeighedMarks& near, double noise)
{
    // Each side must weigh half a mark right beside the place.
    constexpr double kLeastSideWeight = 0.5;
    // The dip must reach below this fraction of the mean ...
    constexpr double kDeepestShare = 0.5;
    // ... and by this many of the mean's standard deviations: for Gaussian
    // weights the parabola's value carries 1.69 times the mean's noise
    // variance; this is three standard deviations of the extra 0.69.
    constexpr double kDipDeviations = 2.5;
    if (near.before < kLeastSideWeight || near.after < kLeastSideWeight)
        return std::nullopt;
    const std::optional<double> bottom = near.Parabola();
    if (!bottom)
        return std::nullopt;
    const double mean = near.Mean();
    // The weights make as many independent marks as this.
    const double marks = near.Weight() * near.Weight() / near.squaredWeights;
    const double deviation = MeanOfMarksDeviation(std::max(mean, 0.0), noise, marks);
    if (*bottom < kDeepestShare * mean && mean - *bottom > kDipDeviations * deviation)
        return std::max(*bottom, 0.0);
    return std::nullopt;
}

} // namespace

std::vector<float> LevelFromMarks(std::span<const float> power, double noise, std::span<const std::size_t> marks, double spreadValues,
                                  std::size_t ownValues, std::size_t every, LevelShape shape)
{
    const std::size_t n = power.size();
    std::vector<float> level(n, 0.0f);
    if (n == 0 || marks.empty())
        return level;
    every = std::max<std::size_t>(every, 1);
    // Under a twentieth of one nearby mark's weight the level is a guess.
    constexpr double kLeastWeight = 0.05;
    std::vector<bool> measured(n, false);
    const MarkWeights weights(spreadValues);
    auto measure = [&](std::size_t at) {
        WeighedMarks near;
        ForEachMarkNear(marks, at, weights, ownValues, [&](std::size_t k, double w) {
            const double x = (static_cast<double>(marks[k]) - static_cast<double>(at)) / spreadValues;
            near.Add(x, double(power[marks[k]]) - noise, w);
        });
        if (near.Weight() < kLeastWeight)
            return;
        double value = std::max(near.Mean(), 0.0);
        if (shape == LevelShape::FollowNulls)
            if (const std::optional<double> bottom = NullLevel(near, noise))
                value = *bottom;
        level[at] = static_cast<float>(value);
        measured[at] = true;
    };
    for (std::size_t at = 0; at < n; at += every)
        measure(at);
    if (every > 1) {
        measure(n - 1);
        // Between two measured values, the straight line; next to an
        // unmeasured one, unmeasured (the hold below fills it).
        for (std::size_t at = 0; at + 1 < n; at += every) {
            const std::size_t next = std::min(at + every, n - 1);
            if (!measured[at] || !measured[next])
                continue;
            for (std::size_t k = at + 1; k < next; ++k) {
                const double w = static_cast<double>(k - at) / static_cast<double>(next - at);
                level[k] = static_cast<float>(level[at] * (1 - w) + level[next] * w);
                measured[k] = true;
            }
        }
    }
    // Hold the nearest measured level where none was.
    const auto firstMeasured = std::find(measured.begin(), measured.end(), true);
    if (firstMeasured == measured.end())
        return level;
    const float opening = level[static_cast<std::size_t>(firstMeasured - measured.begin())];
    float last = opening;
    for (std::size_t at = 0; at < n; ++at)
        if (measured[at])
            last = level[at];
        else
            level[at] = at < static_cast<std::size_t>(firstMeasured - measured.begin()) ? opening : last;
    return level;
}

void SteadyWhereItAgrees(std::vector<float>& close, std::span<const float> wide, double noise, double marksNear, double agreement)
{
    for (std::size_t n = 0; n < close.size() && n < wide.size(); ++n) {
        const double spread = MeanOfMarksDeviation(double(wide[n]), noise, marksNear);
        if (std::abs(double(close[n]) - double(wide[n])) <= agreement * spread)
            close[n] = wide[n];
    }
}

double LogBesselI0(double x)
{
    // Abramowitz and Stegun 9.8.1 and 9.8.2 (relative error under 2e-7):
    // the evidence takes it for every step of every reading, where
    // std::cyl_bessel_i's general series cost a tenth of the decoding.
    x = std::abs(x);
    if (x < 3.75) {
        const double t = (x / 3.75) * (x / 3.75);
        return std::log(1 + t * (3.5156229 + t * (3.0899424 + t * (1.2067492 + t * (0.2659732 + t * (0.0360768 + t * 0.0045813))))));
    }
    const double t = 3.75 / x;
    const double series = 0.39894228 + t * (0.01328592 + t * (0.00225319 + t * (-0.00157565 + t * (0.00916281 + t * (-0.02057706 + t * (0.02635537 + t * (-0.01647633 + t * 0.00392377)))))));
    return x - 0.5 * std::log(x) + std::log(series);
}

double MarkLogLikelihood(double power, double level, double noise)
{
    const double snr = level / noise;
    const double x = power / noise;
    return -snr + LogBesselI0(2 * std::sqrt(snr * x));
}

} // namespace vornak::listening
