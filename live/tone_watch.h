#pragma once

#include <optional>
#include <span>

namespace vornak::live {

// Whether the tone the decoder follows is heard now, read off the
// waterfall's rows. The decoder's lock outlasts the tone by up to 20 s (it
// coasts through fades and gaps), so the lock alone would call a band gone
// quiet "locked"; a row with the tone well over that row's noise says it
// is there.
class ToneWatch {
public:
    // A tone stands this far over the row's median bin when it is heard.
    static constexpr double kOverFloorDb = 12;
    // Heard now: in a row no longer ago than this, a word gap at the
    // slowest speed (1.05 s at 8 WPM) and a row or two more.
    static constexpr double kHoldSeconds = 2.0;

    // One row taken `atSeconds` from the first sample: power per bin in dB,
    // bins `binHz` apart from 0 Hz; `toneHz` the tone the decoder follows,
    // 0 when it follows none.
    void Update(double atSeconds, double binHz, std::span<const float> powerDb, double toneHz);
    void Reset();

    bool HeardNow() const;
    // When the tone was last heard and its pitch then; empty before it was.
    std::optional<double> LastHeardSeconds() const { return lastHeardSeconds_; }
    double LastHeardHz() const { return lastHeardHz_; }
    double NowSeconds() const { return nowSeconds_; }

private:
    std::optional<double> lastHeardSeconds_;
    double lastHeardHz_ = 0;
    double nowSeconds_ = 0;
};

} // namespace vornak::live
