#pragma once

#include <memory>
#include <span>
#include <vector>

namespace vornak::listening {

// Brings any input rate down by a whole factor to a working rate of 8 kHz or
// more (tones up to 3 kHz stay well inside its band): 8 kHz and 11,025 Hz
// pass as they are, 48 kHz becomes 8 kHz, 44,100 Hz 8,820 Hz. A whole factor
// needs only a polyphase FIR (liquid-dsp's firdecim), the cheapest way at
// 48 kHz.
class WorkingRateDecimator {
public:
    explicit WorkingRateDecimator(double inputRate);
    ~WorkingRateDecimator();
    WorkingRateDecimator(WorkingRateDecimator&&) noexcept;
    WorkingRateDecimator& operator=(WorkingRateDecimator&&) noexcept;

    double OutputRate() const { return outputRate_; }
    // Appends the decimated samples to `out`.
    void Process(std::span<const float> in, std::vector<float>& out);

private:
    struct Filter;
    unsigned factor_ = 1;
    double outputRate_ = 0;
    std::unique_ptr<Filter> filter_;
    std::vector<float> pending_; // fewer than factor_ input samples
};

} // namespace vornak::listening
