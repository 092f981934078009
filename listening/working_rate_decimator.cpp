/*
 * Lowers a sample rate by a whole factor, giving one output sample for each full block of input.
 * The constructor fixes the factor and creates the filter only when it is above 1. Process takes
 * chunks of any length: samples short of a block wait in pending_ for the next call, so blocks
 * fall in the same places however the input is cut up.
 */
#include "working_rate_decimator.h"

#include <liquid/liquid.h>

#include <algorithm>
#include <cmath>

namespace vornak::listening {

namespace {
constexpr double kLowestWorkingRate = 8000;
constexpr unsigned kFilterSemiLength = 5; // in output samples
constexpr float kStopBandDb = 65;
} // namespace

struct WorkingRateDecimator::Filter {
    firdecim_rrrf q = nullptr;
    explicit Filter(unsigned factor) : q(firdecim_rrrf_create_kaiser(factor, kFilterSemiLength, kStopBandDb))
    {
        // The Kaiser prototype has unit gain per input sample; the output keeps the input's scale.
        firdecim_rrrf_set_scale(q, 1.0f / static_cast<float>(factor));
    }
    ~Filter() { firdecim_rrrf_destroy(q); }
    Filter(const Filter&) = delete;
    Filter& operator=(const Filter&) = delete;
};

WorkingRateDecimator::WorkingRateDecimator(double inputRate)
{
    // Rounding down keeps the output at 8 kHz or more: 22,050 / 8000 is 2.76, so the factor is 2.
    // An input below 8 kHz would give 0, and passes at its own rate instead.
    factor_ = static_cast<unsigned>(std::max(1.0, std::floor(inputRate / kLowestWorkingRate)));
    outputRate_ = inputRate / factor_;
    if (factor_ > 1)
        filter_ = std::make_unique<Filter>(factor_);
}

WorkingRateDecimator::~WorkingRateDecimator() = default;
WorkingRateDecimator::WorkingRateDecimator(WorkingRateDecimator&&) noexcept = default;
WorkingRateDecimator& WorkingRateDecimator::operator=(WorkingRateDecimator&&) noexcept = default;

void WorkingRateDecimator::Process(std::span<const float> in, std::vector<float>& out)
{
    if (factor_ == 1) {
        out.insert(out.end(), in.begin(), in.end());
        return;
    }
    std::size_t used = 0;
    if (!pending_.empty()) {
        const std::size_t take = std::min(in.size(), factor_ - pending_.size());
        pending_.insert(pending_.end(), in.begin(), in.begin() + static_cast<std::ptrdiff_t>(take));
        used = take;
        if (pending_.size() < factor_)
            return;
        // The held block goes first, since the filter carries its history from one block to the
        // next.
        float y = 0;
        firdecim_rrrf_execute(filter_->q, pending_.data(), &y);
        out.push_back(y);
        pending_.clear();
    }
    const std::size_t blocks = (in.size() - used) / factor_;
    if (blocks > 0) {
        const std::size_t at = out.size();
        out.resize(at + blocks);
        // liquid takes a non-const input pointer but only reads it.
        firdecim_rrrf_execute_block(filter_->q, const_cast<float*>(in.data() + used), static_cast<unsigned>(blocks), out.data() + at);
        used += blocks * factor_;
    }
    // With a factor of 6, 4 samples held and 21 coming in, 2 complete the held block, 18 make
    // three more and 1 is kept.
    pending_.assign(in.begin() + static_cast<std::ptrdiff_t>(used), in.end());
}

} // namespace vornak::listening
