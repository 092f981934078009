/*
 * Converts between ISO 8601 text and milliseconds since 1970 UTC. ParseIsoTime moves a single
 * position through the text, advanced by Digits and Expect only on a match, and accepts the text
 * only if all of it is used up. The two formatting functions split a count into days and time of
 * day with FloorDiv, so times before 1970 come out right too.
 */
#include "clock_text.h"

#include <chrono>
#include <cstdio>

namespace vornak::listen {

namespace {

using namespace std::chrono;

constexpr std::int64_t kMsPerDay = 86'400'000;

// Reads exactly `count` decimal digits at `at`.
bool Digits(std::string_view text, std::size_t& at, std::size_t count, int& value)
{
    if (at + count > text.size())
        return false;
    // A failure part way leaves `at` unmoved but `value` partly filled, so the value is usable
    // only when this returns true.
    value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    at += count;
    return true;
}

bool Expect(std::string_view text, std::size_t& at, char c)
{
    if (at >= text.size() || text[at] != c)
        return false;
    ++at;
    return true;
}

std::int64_t FloorDiv(std::int64_t value, std::int64_t by)
{
    // Rounds down where plain division rounds toward zero: -1 ms divided by a day gives -1, not 0.
    const std::int64_t quotient = value / by;
    return (value % by != 0 && (value < 0) != (by < 0)) ? quotient - 1 : quotient;
}

} // namespace

std::optional<std::int64_t> ParseIsoTime(std::string_view text)
{
    std::size_t at = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!Digits(text, at, 4, year) || !Expect(text, at, '-') || !Digits(text, at, 2, month) ||
        !Expect(text, at, '-') || !Digits(text, at, 2, day))
        return std::nullopt;
    if (at >= text.size() || (text[at] != 'T' && text[at] != 't' && text[at] != ' '))
        return std::nullopt;
    ++at;
    if (!Digits(text, at, 2, hour) || !Expect(text, at, ':') || !Digits(text, at, 2, minute) ||
        !Expect(text, at, ':') || !Digits(text, at, 2, second))
        return std::nullopt;
    int milliseconds = 0;
    if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
        ++at;
        // The scale runs 100, 10, 1, 0, so .25 gives 200 + 50 = 250 ms, and further digits add
        // nothing however many there are.
        int scale = 100;
        const std::size_t first = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            milliseconds += (text[at] - '0') * scale; // digits past the third are cut
            scale /= 10;
            ++at;
        }
        if (at == first)
            return std::nullopt;
    }
    int offsetMinutes = 0;
    if (at < text.size() && (text[at] == 'Z' || text[at] == 'z')) {
        ++at;
    } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        const int sign = text[at] == '-' ? -1 : 1;
        ++at;
        int offsetHours = 0, offsetMinutePart = 0;
        if (!Digits(text, at, 2, offsetHours))
            return std::nullopt;
        // The result is ignored because the colon is optional: +02:00 and +0200 read alike.
        Expect(text, at, ':');
        if (!Digits(text, at, 2, offsetMinutePart) || offsetHours > 23 || offsetMinutePart > 59)
            return std::nullopt;
        offsetMinutes = sign * (offsetHours * 60 + offsetMinutePart);
    }
    if (at != text.size())
        return std::nullopt;

    // Digits lets through a month 13 or a 31 February; date.ok() must refuse them before sys_days
    // converts the date.
    const year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                              std::chrono::day{static_cast<unsigned>(day)}};
    // 60 allows a leap second, which then reads as the next second's start.
    if (!date.ok() || hour > 23 || minute > 59 || second > 60)
        return std::nullopt;
    const std::int64_t days = sys_days{date}.time_since_epoch().count();
    // Local time minus the offset is UTC. 01:02 at +02:00 gives 62 - 120 = -58 minutes, which
    // added to the days lands on 23:02 the day before.
    return days * kMsPerDay + ((hour * 60 + minute - offsetMinutes) * 60 + second) * std::int64_t{1000} +
           milliseconds;
}

std::string ClockText(std::int64_t milliseconds)
{
    // Whole days are dropped, so 90,000,000 ms (25 hours) shows as 01:00:00.
    const std::int64_t ofDay = milliseconds - FloorDiv(milliseconds, kMsPerDay) * kMsPerDay;
    const auto seconds = static_cast<int>(ofDay / 1000);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

std::string UtcText(std::int64_t milliseconds)
{
    const std::int64_t days = FloorDiv(milliseconds, kMsPerDay);
    // Never negative, so the fields below are not either: -750 ms is day -1 with 86,399,250 ms
    // left, written as 1969-12-31T23:59:59.250Z.
    const std::int64_t ofDay = milliseconds - days * kMsPerDay;
    const year_month_day date{sys_days{std::chrono::days{days}}};
    const auto seconds = static_cast<int>(ofDay / 1000);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), seconds / 3600,
                  seconds / 60 % 60, seconds % 60, static_cast<int>(ofDay % 1000));
    return text;
}

} // namespace vornak::listen
