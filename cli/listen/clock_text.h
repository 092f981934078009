#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vornak::listen {

// "2026-12-13T01:02:03Z", with optional fractional seconds, a blank instead
// of the T, and a zone offset ("+02:00", "-0130") instead of Z; without any
// zone the time is read as UTC. Milliseconds since 1970-01-01 UTC, or empty
// when the text is not such a time.
std::optional<std::int64_t> ParseIsoTime(std::string_view text);

// The time of day, "HH:MM:SS", of a count of milliseconds from midnight or
// from 1970 (seconds cut, not rounded, as a clock shows them).
std::string ClockText(std::int64_t milliseconds);

// "2026-12-13T01:02:03.250Z".
std::string UtcText(std::int64_t milliseconds);

} // namespace vornak::listen
