#include "tone_search.h"

#include "digital_silence.h"
#include "fftw_plan_lock.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace vornak::listening {

namespace {

constexpr double kLowestToneHz = 300;
constexpr double kHighestToneHz = 3000;
constexpr double kHintSpanHz = 100;     // a hinted pitch is searched this far either side
constexpr double kSlowSeconds = 2.0;    // averaging of the spectrum that locks
constexpr double kFastSeconds = 0.4;    // averaging of the spectrum that tracks
constexpr double kPresenceSeconds = 0.15; // averaging of the power at the tone
constexpr double kPresenceCap = 30;
constexpr double kLockRatio = 3.0;      // peak over floor that locks
// No spectrum of noise, however briefly averaged, holds a bin a thousand
// times over its median (an exponential's tail there is e^-690): a peak that
// high is a tone, and locks without waiting for the average.
constexpr double kUnmistakableRatio = 1000;
// One spectrum's median over the whole tone range moves a few per cent from
// one spectrum of steady noise to the next, and no tone moves it: risen ten
// times over the floor, the noise itself has changed (a receiver's hiss
// starting after silence), and what the averages hold no longer describes it.
constexpr double kNoiseRisenRatio = 10;
constexpr double kTrackRatio = 1.6;     // peak over floor still worth following
constexpr double kTrackSpanHz = 45;     // the tracked peak is looked for this far either side
constexpr double kLoseAfterSeconds = 20; // nothing to follow this long: search again
constexpr double kMoveAfterSeconds = 6;  // nothing here this long, a tone elsewhere: go there
// A residual counts at most this many bins: a noise peak far off in a gap
// would otherwise kick the drift rate, and the tracker coasts off the tone
// for seconds with the presence still high.
constexpr double kResidualClipBins = 0.5;
constexpr double kAlpha = 0.05;
constexpr double kBeta = 0.0015;

} // namespace

struct ToneSearch::Fft {
    std::size_t Size;
    float* In;
    fftwf_complex* Out;
    fftwf_plan Plan;
    explicit Fft(std::size_t size) : Size(size)
    {
        std::lock_guard lock(FftwPlanLock());
        In = fftwf_alloc_real(size);
        Out = fftwf_alloc_complex(size / 2 + 1);
        Plan = fftwf_plan_dft_r2c_1d(static_cast<int>(size), In, Out, FFTW_ESTIMATE);
    }
    ~Fft()
    {
        std::lock_guard lock(FftwPlanLock());
        fftwf_destroy_plan(Plan);
        fftwf_free(In);
        fftwf_free(Out);
    }
    Fft(const Fft&) = delete;
    Fft& operator=(const Fft&) = delete;
};

ToneSearch::ToneSearch(double sampleRate, std::optional<double> pitchHint) : rate_(sampleRate), hint_(pitchHint)
{
    // Bins of 16 Hz or finer: narrow enough to see a weak tone over the noise.
    size_ = 256;
    while (rate_ / static_cast<double>(size_) > 16)
        size_ *= 2;
    fft_ = std::make_unique<Fft>(size_);
    window_.resize(size_);
    for (std::size_t n = 0; n < size_; ++n)
        window_[n] = static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(n) / static_cast<double>(size_)));
    slow_.assign(size_ / 2 + 1, 0.0);
    fast_.assign(size_ / 2 + 1, 0.0);
    power_.assign(size_ / 2 + 1, 0.0);
    double from = kLowestToneHz;
    double to = std::min(kHighestToneHz, 0.45 * rate_);
    if (hint_) {
        from = std::max(from - kHintSpanHz, *hint_ - kHintSpanHz);
        to = std::min(0.45 * rate_, *hint_ + kHintSpanHz);
    }
    floorFrom_ = static_cast<std::size_t>(std::max(2.0, std::floor(kLowestToneHz / BinHz())));
    floorTo_ = std::min(size_ / 2 - 2, static_cast<std::size_t>(std::ceil(std::min(kHighestToneHz, 0.45 * rate_) / BinHz())));
    bandFrom_ = static_cast<std::size_t>(std::max(2.0, std::floor(from / BinHz())));
    bandTo_ = std::min(size_ / 2 - 2, static_cast<std::size_t>(std::ceil(to / BinHz())));
    if (hint_)
        toneHz_ = *hint_;
}

ToneSearch::~ToneSearch() = default;
ToneSearch::ToneSearch(ToneSearch&&) noexcept = default;
ToneSearch& ToneSearch::operator=(ToneSearch&&) noexcept = default;

double ToneSearch::BinHz() const
{
    return rate_ / static_cast<double>(size_);
}

void ToneSearch::Process(std::span<const float> samples)
{
    const std::size_t hop = size_ / 2;
    for (float x : samples) {
        input_.push_back(x);
        if (input_.size() == size_) {
            Analyse();
            input_.erase(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(hop));
        }
    }
}

// Lost: search afresh. With a hint the search starts back at it, or noise
// peaks followed through a long gap would leave the tone parked where the
// beacon never comes back to.
void ToneSearch::Lose()
{
    locked_ = false;
    if (hint_) {
        toneHz_ = *hint_;
        rateHz_ = 0;
    }
}

// Digital silence is no input: it teaches the noise floor nothing (a floor
// learnt on it is zero, and the first hiss after it then stands out as a
// tone) and holds no tone. A tone followed coasts as through a gap, and is
// given up after as long a quiet as anywhere else.
void ToneSearch::NothingHeard(double hopSeconds)
{
    const double fall = 1 - std::min(1.0, hopSeconds / kPresenceSeconds); // as after a mark's end
    presencePower_ *= fall;
    presence_ *= fall;
    afterSilence_ = true;
    if (!locked_)
        return;
    toneHz_ = std::clamp(toneHz_ + rateHz_ * hopSeconds, kLowestToneHz - kHintSpanHz, std::min(kHighestToneHz + kHintSpanHz, 0.45 * rate_));
    rateHz_ *= 0.995;
    quietSeconds_ += hopSeconds;
    if (quietSeconds_ > kLoseAfterSeconds)
        Lose();
}

double ToneSearch::Floor(const std::vector<double>& spectrum)
{
    // Over the whole tone range even with a hint: in a hint's narrow band the
    // tone is a large part, and a lower quantile there sits so low that
    // noise peaks pass for the tone and lead the tracker off it in the gaps.
    scratch_.assign(spectrum.begin() + static_cast<std::ptrdiff_t>(floorFrom_), spectrum.begin() + static_cast<std::ptrdiff_t>(floorTo_) + 1);
    const std::size_t at = scratch_.size() / 2;
    std::nth_element(scratch_.begin(), scratch_.begin() + static_cast<std::ptrdiff_t>(at), scratch_.end());
    return std::max(scratch_[at], 1e-30);
}

// The strongest bin in [from, to] and its frequency, refined between bins by
// a parabola through the log powers.
double ToneSearch::PeakNear(const std::vector<double>& spectrum, std::size_t from, std::size_t to, std::size_t& bin) const
{
    bin = from;
    for (std::size_t k = from; k <= to; ++k)
        if (spectrum[k] > spectrum[bin])
            bin = k;
    const double a = std::log(spectrum[bin - 1] + 1e-30);
    const double b = std::log(spectrum[bin] + 1e-30);
    const double c = std::log(spectrum[bin + 1] + 1e-30);
    const double denominator = a - 2 * b + c;
    const double shift = denominator < 0 ? std::clamp(0.5 * (a - c) / denominator, -0.5, 0.5) : 0.0;
    return (static_cast<double>(bin) + shift) * BinHz();
}

void ToneSearch::Analyse()
{
    const double hopSeconds = static_cast<double>(size_ / 2) / rate_;
    if (IsDigitalSilence(input_)) {
        NothingHeard(hopSeconds);
        return;
    }
    // A search afresh after silence starts its averages afresh: what they
    // held came from before it, and a tone there may be long gone.
    if (afterSilence_ && !locked_)
        hops_ = 0;
    afterSilence_ = false;
    for (std::size_t n = 0; n < size_; ++n)
        fft_->In[n] = input_[n] * window_[n];
    fftwf_execute_dft_r2c(fft_->Plan, fft_->In, fft_->Out);
    for (std::size_t k = 0; k < power_.size(); ++k)
        power_[k] = double(fft_->Out[k][0]) * fft_->Out[k][0] + double(fft_->Out[k][1]) * fft_->Out[k][1];
    const double floorNow = Floor(power_);
    if (hops_ > 0 && floorNow > kNoiseRisenRatio * floorSlow_)
        hops_ = 0;
    // The tone's presence is weighed against the noise as it is now,
    // averaged as briefly as the power at the tone: a receiver's AGC turns
    // the noise up by 20 dB and more in every gap after a strong signal,
    // which over the slow floor passed for the tone going on, and the
    // transmission never ended.
    // One hop's bins spread as noise does (exponentially), so their median
    // is ln 2 of their mean, where the averaged spectra's median is their mean.
    const double meanNow = floorNow / std::numbers::ln2;
    floorPresence_ += (hops_ == 0 ? 1.0 : std::min(1.0, hopSeconds / kPresenceSeconds)) * (meanNow - floorPresence_);
    // A running mean until the averaging time is reached, then leaky.
    const double slow = std::max(hopSeconds / kSlowSeconds, 1.0 / static_cast<double>(hops_ + 1));
    const double fast = std::max(hopSeconds / kFastSeconds, 1.0 / static_cast<double>(hops_ + 1));
    for (std::size_t k = 0; k < slow_.size(); ++k) {
        slow_[k] += slow * (power_[k] - slow_[k]);
        fast_[k] += fast * (power_[k] - fast_[k]);
    }
    ++hops_;

    // The floors move slowly; a fresh median every few hops is plenty (and
    // at once when the averages start).
    if (hops_ % 4 == 1) {
        floorSlow_ = Floor(slow_);
        floorFast_ = Floor(fast_);
    }
    const double floorSlow = floorSlow_;
    const double floorFast = floorFast_;
    // Power at the tone, averaged briefly so a gap between transmissions
    // shows within a few tenths of a second; over a floor that a noiseless
    // recording puts 30 dB under the tone.
    auto presenceAt = [&](double hz) {
        const auto k = static_cast<std::size_t>(std::clamp(hz / BinHz() + 0.5, 1.0, static_cast<double>(size_ / 2 - 1)));
        const double top = (slow_[k - 1] + slow_[k] + slow_[k + 1]) / 3;
        const double floor = std::max(floorPresence_, 1e-3 * top);
        // Capped, so after a strong signal the average falls back within a
        // few tenths of a second however strong it was.
        const double now = std::min((power_[k - 1] + power_[k] + power_[k + 1]) / 3, kPresenceCap * floor);
        presencePower_ += std::min(1.0, hopSeconds / kPresenceSeconds) * (now - presencePower_);
        return presencePower_ / floor;
    };
    if (!locked_) {
        presence_ = hint_ ? presenceAt(toneHz_) : 0.0;
        std::size_t bin = 0;
        const double hz = PeakNear(slow_, bandFrom_, bandTo_, bin);
        peakOverFloor_ = slow_[bin] / floorSlow;
        // Only once the spectrum has averaged long enough that no noise
        // peak comes near the lock ratio; time without input does not count.
        if ((static_cast<double>(hops_) * hopSeconds >= kSlowSeconds && peakOverFloor_ > kLockRatio) || peakOverFloor_ > kUnmistakableRatio) {
            locked_ = true;
            toneHz_ = hz;
            rateHz_ = 0;
            quietSeconds_ = 0;
        }
        return;
    }

    // Follow the peak near where the tone is expected now.
    const double predicted = toneHz_ + rateHz_ * hopSeconds;
    const double span = kTrackSpanHz + std::abs(rateHz_) * kFastSeconds;
    const auto from = static_cast<std::size_t>(std::clamp((predicted - span) / BinHz(), 2.0, static_cast<double>(size_ / 2 - 3)));
    const auto to = static_cast<std::size_t>(std::clamp((predicted + span) / BinHz(), static_cast<double>(from), static_cast<double>(size_ / 2 - 2)));
    std::size_t bin = 0;
    // The fast spectrum lags a drifting tone by about its averaging time.
    const double measured = PeakNear(fast_, from, to, bin) + rateHz_ * kFastSeconds;
    peakOverFloor_ = slow_[static_cast<std::size_t>(std::clamp(predicted / BinHz() + 0.5, 0.0, static_cast<double>(size_ / 2)))] / floorSlow;
    toneHz_ = predicted;
    if (fast_[bin] / floorFast > kTrackRatio) {
        const double clip = kResidualClipBins * BinHz();
        const double residual = std::clamp(measured - predicted, -clip, clip);
        toneHz_ += kAlpha * residual;
        rateHz_ += kBeta * residual / hopSeconds;
        rateHz_ = std::clamp(rateHz_, -60.0, 60.0);
        quietSeconds_ = 0;
    } else {
        rateHz_ *= 0.995; // coast through gaps and fades
        quietSeconds_ += hopSeconds;
        if (quietSeconds_ > kLoseAfterSeconds) {
            Lose();
            presence_ = hint_ ? presenceAt(toneHz_) : 0.0;
            return;
        }
        // Nothing here for a while but a strong tone elsewhere: move to it.
        if (quietSeconds_ > kMoveAfterSeconds) {
            std::size_t strongest = 0;
            const double hz = PeakNear(slow_, bandFrom_, bandTo_, strongest);
            if (slow_[strongest] / floorSlow > kLockRatio) {
                toneHz_ = hz;
                rateHz_ = 0;
                quietSeconds_ = 0;
            }
        }
    }
    presence_ = presenceAt(toneHz_);
    toneHz_ = std::clamp(toneHz_, kLowestToneHz - kHintSpanHz, std::min(kHighestToneHz + kHintSpanHz, 0.45 * rate_));
}

} // namespace vornak::listening
