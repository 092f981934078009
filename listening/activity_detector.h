#pragma once

#include <optional>

namespace vornak::listening {

// A stretch of input in which the beacon keyed, in seconds.
struct ActiveSpan {
    double Start = 0;
    double End = 0;
};

// Splits the input into transmissions from the tone's presence (its power
// over the noise floor, about 1 without it): on above one level, off below a
// lower one for longer than any gap inside a transmission (a word gap is 1 s
// even at 8 WPM), so slow fades and word gaps do not end it.
class ActivityDetector {
public:
    // `lagSeconds` is how late the presence follows the keying (its averaging).
    explicit ActivityDetector(double lagSeconds) : lag_(lagSeconds) {}

    // One reading at time `now`; returns a span once it has ended.
    std::optional<ActiveSpan> Update(double now, double presence);
    // The span under way, if any (end of input).
    std::optional<ActiveSpan> Flush(double now);
    bool Active() const { return active_; }
    // Time the current span began (valid while Active()).
    double Start() const { return start_; }
    // How long the presence has been low in the current span (0 when none is under way).
    double QuietFor(double now) const { return active_ ? now - lastOn_ : 0; }
    // Ends the current span here, for one already heard whole.
    void End() { active_ = false; }

    static constexpr double kOnLevel = 3.0;
    static constexpr double kOffLevel = 2.5;
    static constexpr double kHangoverSeconds = 1.6;

private:
    double lag_;
    bool active_ = false;
    double start_ = 0;
    double lastOn_ = 0;
};

} // namespace vornak::listening
