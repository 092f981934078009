/*
 * Switches between idle and active on two presence levels, keeping its state from one Update to
 * the next.
 */
#include "activity_detector.h"

#include <algorithm>

namespace vornak::listening {

std::optional<ActiveSpan> ActivityDetector::Update(double now, double presence)
{
    if (!active_) {
        if (presence > kOnLevel) {
            active_ = true;
            // Backdated for the averaging, but not before the input began: with a lag of 0.5, a
            // rise at 10 starts the span at 9, one at 0.6 at 0.
            start_ = std::max(0.0, now - 2 * lag_);
            lastOn_ = now;
        }
        return std::nullopt;
    }
    if (presence > kOffLevel) {
        lastOn_ = now;
        return std::nullopt;
    }
    if (now - lastOn_ < kHangoverSeconds)
        return std::nullopt;
    active_ = false;
    return ActiveSpan{start_, lastOn_};
}

std::optional<ActiveSpan> ActivityDetector::Flush(double now)
{
    if (!active_)
        return std::nullopt;
    active_ = false;
    return ActiveSpan{start_, std::min(now, lastOn_ + lag_)};
}

} // namespace vornak::listening
