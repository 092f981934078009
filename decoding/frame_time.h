#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace vornak {

using FrameInstant = std::chrono::sys_seconds;

// The beacon sends only the low 28 bits of its clock; the high bits are fixed.
inline constexpr double TimeEpochHigh = 0x50000000; // 1342177280

// The instant `seconds` seconds after 1970-01-01 00:00:00 UTC, or nothing when
// the count is not a finite number of seconds within the calendar's range.
std::optional<FrameInstant> UnixSecondsToDate(double seconds);

struct CivilDate {
    int Year;
    unsigned Month; // 1-12
    unsigned Day;   // 1-31
};

// The calendar date `day` days after 1970-01-01.
CivilDate CivilDateOfDay(std::int64_t day);

// 2012-07-13T11:01:20Z, for files and scripts.
std::string IsoDateTimeText(FrameInstant instant);

// The same into a fixed buffer, for writers that emit one per line. Years
// outside 0000-9999 are clamped there; no beacon time comes near them.
std::array<char, 20> IsoDateTimeChars(FrameInstant instant);

} // namespace vornak
