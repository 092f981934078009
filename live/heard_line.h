#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace vornak::live {

// "12:34:56" for the UTC second of `when`.
std::string UtcClockText(std::chrono::system_clock::time_point when);

// "12:34:56" for a number of seconds from a recording's start.
std::string ElapsedClockText(double seconds);

// A transmission's text as the input box and the day log take it: the clock
// time ahead of the call sign, which a paste cuts off again.
//
// A doubtful transmission arrives as "?QZ9K/B T5A3?2C1...". The paste cuts a
// line with a colon at the call sign, which would drop that leading '?' and
// let "T5A3?2C1..." pass for a telemetry frame; so the line also carries a
// '?' right behind its first call sign: "12:34:56 ?QZ9K/B ?T5A3?2C1...".
std::string HeardLine(std::string_view clockText, std::string_view text);

} // namespace vornak::live
