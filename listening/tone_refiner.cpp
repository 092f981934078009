#include "tone_refiner.h"

#include "fftw_plan_lock.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vornak::listening {

namespace {
constexpr double kWindowSeconds = 2.5;
constexpr double kSearchHz = 40;
constexpr double kPeakOverMedian = 8; // a window whose peak stands lower says nothing
} // namespace

double RefineTone(std::vector<std::complex<float>>& baseband, double rate)
{
    std::size_t window = 1;
    while (static_cast<double>(window) < kWindowSeconds * rate)
        window *= 2;
    if (baseband.size() < window)
        return 0;
    const std::size_t size = 2 * window; // zero-padded
    const std::size_t hop = window / 4;
    std::vector<std::complex<float>> in(size);
    std::vector<std::complex<float>> out(size);
    fftwf_plan plan;
    {
        std::lock_guard lock(FftwPlanLock());
        plan = fftwf_plan_dft_1d(static_cast<int>(size), reinterpret_cast<fftwf_complex*>(in.data()),
                                 reinterpret_cast<fftwf_complex*>(out.data()), FFTW_FORWARD, FFTW_ESTIMATE);
    }
    const double binHz = rate / static_cast<double>(size);
    const auto reach = static_cast<std::ptrdiff_t>(kSearchHz / binHz);
    std::vector<double> centres;
    std::vector<double> offsets;
    std::vector<double> power(static_cast<std::size_t>(2 * reach + 1));
    std::vector<float> hann(window);
    for (std::size_t n = 0; n < window; ++n)
        hann[n] = static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(n) / static_cast<double>(window)));
    for (std::size_t at = 0; at + window <= baseband.size(); at += hop) {
        std::fill(in.begin(), in.end(), std::complex<float>{});
        for (std::size_t n = 0; n < window; ++n)
            in[n] = baseband[at + n] * hann[n];
        fftwf_execute(plan);
        for (std::ptrdiff_t k = -reach; k <= reach; ++k) {
            const auto bin = static_cast<std::size_t>((k + static_cast<std::ptrdiff_t>(size)) % static_cast<std::ptrdiff_t>(size));
            power[static_cast<std::size_t>(k + reach)] = std::norm(std::complex<double>(out[bin]));
        }
        std::vector<double> sorted = power;
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
        const double median = sorted[sorted.size() / 2];
        const auto peak = static_cast<std::size_t>(std::max_element(power.begin() + 1, power.end() - 1) - power.begin());
        if (power[peak] < kPeakOverMedian * median)
            continue;
        const double a = std::log(power[peak - 1] + 1e-30);
        const double b = std::log(power[peak] + 1e-30);
        const double c = std::log(power[peak + 1] + 1e-30);
        const double denominator = a - 2 * b + c;
        const double shift = denominator < 0 ? std::clamp(0.5 * (a - c) / denominator, -0.5, 0.5) : 0.0;
        centres.push_back(static_cast<double>(at + window / 2));
        offsets.push_back((static_cast<double>(peak) - static_cast<double>(reach) + shift) * binHz);
    }
    {
        std::lock_guard lock(FftwPlanLock());
        fftwf_destroy_plan(plan);
    }
    if (offsets.empty())
        return 0;
    // A median of three against a stray window, then straight lines between.
    std::vector<double> smooth = offsets;
    for (std::size_t k = 1; k + 1 < offsets.size(); ++k) {
        double three[3] = {offsets[k - 1], offsets[k], offsets[k + 1]};
        std::sort(three, three + 3);
        smooth[k] = three[1];
    }
    // Between window centres a straight line; beyond the first and last,
    // the line through the nearest two goes on (the tone drifts on there).
    std::complex<double> rotation{1, 0};
    double mean = 0;
    std::size_t segment = 0;
    for (std::size_t n = 0; n < baseband.size(); ++n) {
        const double t = static_cast<double>(n);
        while (segment + 2 < centres.size() && centres[segment + 1] <= t)
            ++segment;
        double hz = smooth[segment];
        if (segment + 1 < centres.size()) {
            const double w = (t - centres[segment]) / (centres[segment + 1] - centres[segment]);
            hz = smooth[segment] * (1 - w) + smooth[segment + 1] * w;
        }
        mean += hz;
        baseband[n] *= std::complex<float>(rotation);
        rotation *= std::polar(1.0, -2 * std::numbers::pi * hz / rate);
        if (n % 256 == 255)
            rotation /= std::abs(rotation);
    }
    return mean / static_cast<double>(baseband.size());
}

} // namespace vornak::listening
