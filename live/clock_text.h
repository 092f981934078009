#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace vornak::live {

// "12:34:56" for the UTC second of `when`.
std::string UtcClockText(std::chrono::system_clock::time_point when);

// "12:34:56" for a number of seconds from a recording's start.
std::string ElapsedClockText(double seconds);

} // namespace vornak::live
