#include "keying_envelope.h"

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
    std::size_t heard = 0; // values in the window that are not digital silence
    const std::complex<float> none{};
    for (std::size_t n = 0; n < baseband.size(); ++n) {
        sum += std::complex<double>(baseband[n]);
        heard += baseband[n] != none;
        if (n >= length) {
            sum -= std::complex<double>(baseband[n - length]);
            heard -= baseband[n - length] != none;
        }
        // Exactly nothing, not what rounding leaves of the sum: see NoisePower.
        out[n] = heard > 0 ? std::complex<float>(sum * scale) : none;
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


} // namespace vornak::listening
