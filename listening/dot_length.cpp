#include "dot_length.h"

#include "fftw_plan_lock.h"
#include "keying_envelope.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace vornak::listening {

namespace {
constexpr double kSlowestWpm = 8;
constexpr double kFastestWpm = 40;
constexpr double kEdgeSeconds = 0.010; // envelope smoothing and difference span
constexpr double kLineOverFloor = 8; // a line this far over its neighbourhood counts

// A real transform of one size, with the arrays it was planned on. FFTW
// works out its twiddle factors afresh for every plan, which took a twentieth
// of the listener's time when each transmission made its own; each thread
// keeps one for each size it met (powers of two, up to the longest
// transmission's).
class RealTransform {
public:
    explicit RealTransform(std::size_t size) : in_(size), out_(size / 2 + 1)
    {
        std::lock_guard lock(FftwPlanLock());
        plan_ = fftw_plan_dft_r2c_1d(static_cast<int>(size), in_.data(), out_.data(), FFTW_ESTIMATE);
    }
    ~RealTransform()
    {
        std::lock_guard lock(FftwPlanLock());
        fftw_destroy_plan(plan_);
    }
    RealTransform(const RealTransform&) = delete;
    RealTransform& operator=(const RealTransform&) = delete;

    std::vector<double>& In() { return in_; }
    const std::vector<fftw_complex>& Run()
    {
        fftw_execute(plan_);
        return out_;
    }

private:
    std::vector<double> in_;
    std::vector<fftw_complex> out_;
    fftw_plan plan_;
};

RealTransform& TransformOf(std::size_t size)
{
    thread_local std::map<std::size_t, std::unique_ptr<RealTransform>> transforms;
    std::unique_ptr<RealTransform>& transform = transforms[size];
    if (!transform)
        transform = std::make_unique<RealTransform>(size);
    return *transform;
}

} // namespace

std::optional<double> EstimateDotSeconds(std::span<const std::complex<float>> baseband, double rate,
                                         std::optional<double> wpmHint)
{
    const auto edge = static_cast<std::size_t>(std::max(1.0, std::round(kEdgeSeconds * rate)));
    if (baseband.size() < 8 * edge)
        return std::nullopt;
    const std::vector<float> power = BoxcarPower(baseband, edge);
    std::vector<double> change(power.size(), 0.0);
    double mean = 0;
    for (std::size_t n = edge; n < power.size(); ++n) {
        change[n] = std::sqrt(double(power[n])) - std::sqrt(double(power[n - edge]));
        mean += change[n];
    }
    mean /= static_cast<double>(power.size());
    for (double& c : change)
        c -= mean;

    // Zero-padded four times over for a fine grid of frequencies.
    std::size_t size = 1;
    while (size < 4 * change.size())
        size *= 2;
    RealTransform& transform = TransformOf(size);
    std::vector<double>& in = transform.In();
    std::copy(change.begin(), change.end(), in.begin());
    std::fill(in.begin() + static_cast<std::ptrdiff_t>(change.size()), in.end(), 0.0);
    const std::vector<fftw_complex>& out = transform.Run();
    const double binHz = rate / static_cast<double>(size);
    std::vector<double> spectrum(out.size());
    for (std::size_t k = 0; k < out.size(); ++k)
        spectrum[k] = out[k][0] * out[k][0] + out[k][1] * out[k][1];

    double lowWpm = kSlowestWpm;
    double highWpm = kFastestWpm;
    if (wpmHint) {
        lowWpm = *wpmHint * 0.9;
        highWpm = *wpmHint * 1.1;
    }
    // Dot rate in Hz is WPM / 1.2; the line is at half of it (see the header).
    auto bin = [&](double hz) { return std::min(spectrum.size() - 2, static_cast<std::size_t>(std::round(hz / binHz))); };
    const std::size_t from = std::max<std::size_t>(2, bin(lowWpm / 2.4));
    const std::size_t to = bin(highWpm / 2.4);
    const std::size_t harmonicsTo = bin(5 * highWpm / 2.4);
    if (to <= from + 2)
        return std::nullopt;

    // A line stands out of its neighbourhood: the keying's random pattern
    // also has a smooth spectrum, strong at low rates, that is no line.
    std::vector<double> prefix(spectrum.size() + 1, 0.0);
    for (std::size_t k = 0; k < spectrum.size(); ++k)
        prefix[k + 1] = prefix[k] + spectrum[k];
    const std::size_t near = 8;
    const std::size_t wide = 200;
    auto lineness = [&](std::size_t k) {
        const std::size_t a = k > wide ? k - wide : 0;
        const std::size_t b = std::min(spectrum.size(), k + wide + 1);
        const std::size_t c = k > near ? k - near : 0;
        const std::size_t d = std::min(spectrum.size(), k + near + 1);
        const double around = (prefix[b] - prefix[a]) - (prefix[d] - prefix[c]);
        const double count = static_cast<double>((b - a) - (d - c));
        return spectrum[k] / std::max(around / count, 1e-300);
    };
    std::size_t best = from;
    double bestLine = 0;
    for (std::size_t k = from; k <= harmonicsTo; ++k) {
        const double line = lineness(k);
        if (line > bestLine) {
            bestLine = line;
            best = k;
        }
    }
    if (bestLine < kLineOverFloor)
        return std::nullopt;

    // The strongest line may be an odd harmonic: take the lowest odd
    // sub-multiple that is itself a line.
    std::size_t chosen = best;
    for (int m = 25; m >= 1; m -= 2) {
        const double hz = static_cast<double>(best) * binHz / m;
        const std::size_t centre = bin(hz);
        if (centre < from || centre > to)
            continue;
        // Its line must sit where a sub-multiple falls, within the grid's
        // precision; any wider and noise passes for it.
        const auto span = static_cast<std::size_t>(2 + m);
        std::size_t peak = centre - span;
        double peakLine = 0;
        for (std::size_t k = centre - span; k <= centre + span; ++k) {
            const double line = lineness(k);
            if (line > peakLine) {
                peakLine = line;
                peak = k;
            }
        }
        if (peakLine > std::max(0.25 * bestLine, kLineOverFloor)) {
            chosen = peak;
            break;
        }
    }
    if (chosen < from || chosen > to)
        return std::nullopt;
    const double a = std::log(spectrum[chosen - 1] + 1e-300);
    const double b = std::log(spectrum[chosen] + 1e-300);
    const double c = std::log(spectrum[chosen + 1] + 1e-300);
    const double denominator = a - 2 * b + c;
    const double shift = denominator < 0 ? std::clamp(0.5 * (a - c) / denominator, -0.5, 0.5) : 0.0;
    return 1.0 / (2 * (static_cast<double>(chosen) + shift) * binHz);
}

} // namespace vornak::listening
