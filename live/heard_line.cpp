#include "heard_line.h"

#include "decoding/beacon_line.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace vornak::live {
namespace {

std::string ClockText(long long seconds)
{
    const long long day = 24 * 3600;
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

std::string HeardLine(std::string_view clockText, std::string_view text)
{
    std::string line;
    line.reserve(clockText.size() + text.size() + 2);
    line.append(clockText);
    line += ' ';
    const bool doubtful = !text.empty() && text.front() == '?';
    const std::size_t sign = text.find(kCallSign);
    if (!doubtful || sign == std::string_view::npos) {
        // Without the call sign a doubtful line is never cut, so its own '?' stays first.
        line.append(text);
        return line;
    }
    const std::size_t after = sign + kCallSign.size();
    line.append(text.substr(0, after));
    // One blank stays between the call sign and the mark so the line still reads as sent.
    const bool blank = after < text.size() && text[after] == ' ';
    if (blank)
        line += ' ';
    line += '?';
    line.append(text.substr(blank ? after + 1 : after));
    return line;
}

} // namespace vornak::live
