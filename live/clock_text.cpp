/*
 * Formats a count of seconds as HH:MM:SS; both public functions round down to whole seconds and
 * share one formatter, which wraps at 24 hours.
 */
#include "clock_text.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace vornak::live {
namespace {

std::string ClockText(long long seconds)
{
    const long long day = 24 * 3600;
    // The second modulo lifts negative remainders: -1 becomes 86399, shown as 23:59:59, while
    // 90000 wraps to 01:00:00.
    seconds = ((seconds % day) + day) % day;
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

} // namespace

std::string UtcClockText(std::chrono::system_clock::time_point when)
{
    const auto seconds = std::chrono::floor<std::chrono::seconds>(when.time_since_epoch()).count();
    return ClockText(static_cast<long long>(seconds));
}

std::string ElapsedClockText(double seconds)
{
    return ClockText(static_cast<long long>(std::floor(std::max(0.0, seconds))));
}

} // namespace vornak::live
