#include "tone_refiner.h"

#include <algorithm>
#include <cmath>
#include <limits>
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
// Two windows apart whose offsets differ by more than this saw a step of
// the tone between them, not a drift (a pass's Doppler drifts a few hertz
// in their 2.5 s).
constexpr double kStepHz = 8;

struct Lags {
    std::size_t Window = 0; // samples
    std::size_t Coarse = 0;
    std::size_t Fine = 0;
};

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

// The tone's offset at every sample of [from, to), from windows inside it
// alone. Empty where no window there agrees better than noise.
std::optional<std::vector<double>> OffsetsOver(std::span<const std::complex<float>> baseband, std::size_t from, std::size_t to,
                                               const Lags& lags, double rate)
{
    const std::size_t window = std::min(lags.Window, to - from);
    const std::size_t hop = std::max<std::size_t>(1, lags.Window / 4);
    std::vector<double> centres;
    std::vector<double> offsets;
    if (window > 2 * lags.Fine)
        for (std::size_t at = from; at + window <= to; at += hop) {
            const std::optional<double> rough = TurnHz(baseband, at, at + window, lags.Coarse, 0.0, rate);
            if (!rough)
                continue;
            const std::optional<double> close = TurnHz(baseband, at, at + window, lags.Fine, *rough, rate);
            centres.push_back(static_cast<double>(at + window / 2));
            offsets.push_back(close.value_or(*rough));
        }
    if (offsets.empty())
        return std::nullopt;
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
    std::vector<double> hz(to - from);
    std::size_t segment = 0;
    for (std::size_t n = from; n < to; ++n) {
        const double t = static_cast<double>(n);
        while (segment + 2 < centres.size() && centres[segment + 1] <= t)
            ++segment;
        double& out = hz[n - from];
        if (t < centres.front()) {
            out = head.At(t);
        } else if (t > centres.back()) {
            out = tail.At(t);
        } else {
            const std::size_t next = std::min(segment + 1, centres.size() - 1);
            const double span = centres[next] - centres[segment];
            const double w = span > 0 ? (t - centres[segment]) / span : 0.0;
            out = smooth[segment] * (1 - w) + smooth[next] * w;
        }
    }
    return hz;
}

// Where the tone steps: a receiver that corrects Doppler in steps moves it
// by the step at once, and no smooth line through windows either side
// follows that (a window across the step sees both tones, and marks after
// it turn against those before). A step shows as the windows either side
// of a point further apart in offset than a drift moves in their time; it
// lies where the carrier's turns before it fit the first window's offset
// and those after it the second's best.
std::vector<std::size_t> StepsIn(std::span<const std::complex<float>> baseband, const Lags& lags, double rate)
{
    std::vector<std::size_t> steps;
    const std::size_t size = baseband.size();
    // Near the stretch's ends the windows either side shrink to this much:
    // a step in a frame's last second turns its last letters as surely.
    const std::size_t shortest = lags.Window / 4;
    std::size_t floor = 0; // no window reaches back over a step found
    for (std::size_t split = shortest; split + shortest <= size; split += lags.Window / 4) {
        if (split < floor + shortest)
            continue;
        const std::size_t from = std::max(floor, split > lags.Window ? split - lags.Window : 0);
        const std::size_t to = std::min(size, split + lags.Window);
        const std::optional<double> first = TurnHz(baseband, from, split, lags.Coarse, 0.0, rate);
        const std::optional<double> second = TurnHz(baseband, split, to, lags.Coarse, 0.0, rate);
        if (!first || !second || std::abs(*second - *first) < kStepHz)
            continue;
        const std::complex<double> unturn1 = std::polar(1.0, -2 * std::numbers::pi * *first * static_cast<double>(lags.Coarse) / rate);
        const std::complex<double> unturn2 = std::polar(1.0, -2 * std::numbers::pi * *second * static_cast<double>(lags.Coarse) / rate);
        // Fit of the first's offset up to each sample, of the second's from it on.
        const std::size_t low = std::max(from + lags.Coarse, split > lags.Window / 2 ? split - lags.Window / 2 : 0);
        const std::size_t high = std::min(to, split + lags.Window / 2);
        const auto product = [&](std::size_t n) {
            return std::complex<double>(baseband[n]) * std::conj(std::complex<double>(baseband[n - lags.Coarse]));
        };
        std::vector<double> fitFirst(high - low + 1, 0.0);
        for (std::size_t n = low; n < high; ++n)
            fitFirst[n - low + 1] = fitFirst[n - low] + std::real(product(n) * unturn1);
        double fitSecond = 0;
        double best = -std::numeric_limits<double>::infinity();
        std::size_t step = split;
        for (std::size_t n = high; n-- > low;) {
            fitSecond += std::real(product(n) * unturn2);
            if (fitFirst[n - low] + fitSecond > best) {
                best = fitFirst[n - low] + fitSecond;
                step = n;
            }
        }
        steps.push_back(step);
        floor = step;
        split = step;
    }
    return steps;
}

} // namespace

double RefineTone(std::vector<std::complex<float>>& baseband, double rate)
{
    Lags lags;
    lags.Window = static_cast<std::size_t>(kWindowSeconds * rate);
    if (lags.Window < 8 || baseband.size() < lags.Window)
        return 0;
    lags.Coarse = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(kCoarseLagSeconds * rate)));
    lags.Fine = std::max<std::size_t>(lags.Coarse, static_cast<std::size_t>(std::lround(kFineLagSeconds * rate)));
    const std::optional<std::vector<double>> whole = OffsetsOver(baseband, 0, baseband.size(), lags, rate);
    if (!whole)
        return 0;
    // Between steps the tone drifts smoothly: each stretch between two is
    // measured on its own, and one too short to measure keeps the whole's.
    std::vector<double> hz = *whole;
    std::vector<std::size_t> bounds = StepsIn(baseband, lags, rate);
    if (!bounds.empty()) {
        bounds.insert(bounds.begin(), 0);
        bounds.push_back(baseband.size());
        for (std::size_t k = 0; k + 1 < bounds.size(); ++k)
            if (const auto part = OffsetsOver(baseband, bounds[k], bounds[k + 1], lags, rate))
                std::copy(part->begin(), part->end(), hz.begin() + static_cast<std::ptrdiff_t>(bounds[k]));
    }
    std::complex<double> rotation{1, 0};
    double mean = 0;
    for (std::size_t n = 0; n < baseband.size(); ++n) {
        mean += hz[n];
        baseband[n] *= std::complex<float>(rotation);
        rotation *= std::polar(1.0, -2 * std::numbers::pi * hz[n] / rate);
        if (n % 256 == 255)
            rotation /= std::abs(rotation);
    }
    return mean / static_cast<double>(baseband.size());
}

} // namespace vornak::listening
