#include "tone_refiner.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <span>

namespace vornak::listening {

namespace {
constexpr double kWindowSeconds = 2.5;
// The lags the tone's turn is measured over, in seconds: first a short one,
// whose phase cannot wrap for the offsets the tracker leaves (up to about
// 50 Hz), then a longer one, finer, after the first's offset is out.
constexpr double kCoarseLagSeconds = 0.01;
constexpr double kFineLagSeconds = 0.05;
// A window whose samples agree in their turn less than this many times what
// noise alone gives says nothing.
constexpr double kOverNoise = 4;

// The tone's offset over samples [from, to): the phase the samples turn by
// over `lag` samples, from the sum of each sample times the conjugate of the
// one `lag` before, with `guess` Hz taken out first. A keyed carrier's
// envelope is real and never negative, so every key-down pair turns the same
// way; the peak of a spectrum, by contrast, can be a sideband of the keying
// (a whole frame's spectrum peaked 2.4 Hz off the carrier). Empty where the
// samples agree no better than noise.
std::optional<double> TurnHz(std::span<const std::complex<float>> baseband, std::size_t from, std::size_t to, std::size_t lag,
                             double guess, double rate)
{
    std::complex<double> sum;
    double magnitudes = 0;
    const std::complex<double> unturn = std::polar(1.0, -2 * std::numbers::pi * guess * static_cast<double>(lag) / rate);
    for (std::size_t n = from + lag; n < to; ++n) {
        const std::complex<double> product = std::complex<double>(baseband[n]) * std::conj(std::complex<double>(baseband[n - lag]));
        sum += product;
        magnitudes += std::abs(product);
    }
    const double pairs = static_cast<double>(to - from - lag);
    if (magnitudes <= 0 || std::abs(sum) < kOverNoise * magnitudes / std::sqrt(pairs))
        return std::nullopt;
    return guess + std::arg(sum * unturn) * rate / (2 * std::numbers::pi * static_cast<double>(lag));
}

// The tone's trend beyond the windows: a least-squares line through
// `kTrendWindows` of them from `first` (a constant with one).
constexpr std::size_t kTrendWindows = 5;

struct ToneTrend {
    double Centre = 0;
    double Hz = 0;
    double HzPerSample = 0;
    double At(double t) const { return Hz + HzPerSample * (t - Centre); }
};

ToneTrend TrendOf(const std::vector<double>& centres, const std::vector<double>& offsets, std::size_t first)
{
    const std::size_t last = std::min(centres.size(), first + kTrendWindows);
    const auto count = static_cast<double>(last - first);
    ToneTrend trend;
    for (std::size_t k = first; k < last; ++k) {
        trend.Centre += centres[k] / count;
        trend.Hz += offsets[k] / count;
    }
    double covariance = 0;
    double spread = 0;
    for (std::size_t k = first; k < last; ++k) {
        covariance += (centres[k] - trend.Centre) * (offsets[k] - trend.Hz);
        spread += (centres[k] - trend.Centre) * (centres[k] - trend.Centre);
    }
    trend.HzPerSample = spread > 0 ? covariance / spread : 0.0;
    return trend;
}

} // namespace

double RefineTone(std::vector<std::complex<float>>& baseband, double rate)
{
    const auto window = static_cast<std::size_t>(kWindowSeconds * rate);
    if (window < 8 || baseband.size() < window)
        return 0;
    const std::size_t hop = window / 4;
    const auto coarse = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(kCoarseLagSeconds * rate)));
    const auto fine = std::max<std::size_t>(coarse, static_cast<std::size_t>(std::lround(kFineLagSeconds * rate)));
    std::vector<double> centres;
    std::vector<double> offsets;
    for (std::size_t at = 0; at + window <= baseband.size(); at += hop) {
        const std::optional<double> rough = TurnHz(baseband, at, at + window, coarse, 0.0, rate);
        if (!rough)
            continue;
        const std::optional<double> close = TurnHz(baseband, at, at + window, fine, *rough, rate);
        centres.push_back(static_cast<double>(at + window / 2));
        offsets.push_back(close.value_or(*rough));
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
    // Between window centres a straight line. Beyond the first and last the
    // tone drifts on, along the line that fits the nearest few: the line
    // through the last two alone, each a fraction of a hertz off, turned
    // the last letters by a hertz or more, and marks against their own
    // neighbours' phase.
    const ToneTrend head = TrendOf(centres, smooth, 0);
    const ToneTrend tail = TrendOf(centres, smooth, centres.size() > kTrendWindows ? centres.size() - kTrendWindows : 0);
    std::complex<double> rotation{1, 0};
    double mean = 0;
    std::size_t segment = 0;
    for (std::size_t n = 0; n < baseband.size(); ++n) {
        const double t = static_cast<double>(n);
        while (segment + 2 < centres.size() && centres[segment + 1] <= t)
            ++segment;
        double hz = 0;
        if (t < centres.front()) {
            hz = head.At(t);
        } else if (t > centres.back()) {
            hz = tail.At(t);
        } else {
            const std::size_t next = std::min(segment + 1, centres.size() - 1);
            const double span = centres[next] - centres[segment];
            const double w = span > 0 ? (t - centres[segment]) / span : 0.0;
            hz = smooth[segment] * (1 - w) + smooth[next] * w;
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
