#pragma once

#include "listening/listener.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vornak::listen {

struct LineFormat {
    bool Timestamps = false;
    bool JsonLines = false;
    std::optional<std::int64_t> StartMs; // the recording's start, milliseconds since 1970 UTC
};

// One output line for a transmission, line break included: its text as heard
// (after "HH:MM:SS " with Timestamps), or a JSON object with JsonLines.
std::string TransmissionLine(const listening::Transmission& heard, const LineFormat& format);

} // namespace vornak::listen
