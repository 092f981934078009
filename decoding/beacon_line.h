#pragma once

#include "channel_table.h"
#include "frame_time.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vornak {

inline constexpr std::string_view kCallSign = "QZ9K/B";

enum class LineKind {
    TFrame, // telemetry: 46 characters starting with T
    EFrame, // short frame: 37 characters starting with E
    Other,
};

// Upper-cases ASCII letters, then (only with cutAtCallSign, for pasted text,
// and only when the line has a colon and the call sign) drops everything before
// the call sign, so a receiver's clock time ahead of it goes; then removes every
// call sign and every blank. Tabs and other bytes stay.
std::string NormaliseLine(std::string_view line, bool cutAtCallSign);

// The same, into a buffer the caller reuses (no allocation per line on long logs).
void NormaliseLineInto(std::string_view line, bool cutAtCallSign, std::string& out);

LineKind KindOfLine(std::string_view normalised);

struct TFrameValues {
    std::optional<FrameInstant> Instant; // empty when the date arithmetic fails
    std::array<double, kChannelCount> Values{};
};

// Decodes a normalised line of kind TFrame.
TFrameValues DecodeTFrame(std::string_view normalised);

// Characters 2-8 of a normalised E frame, as they stand.
std::string_view EFrameTimeField(std::string_view normalised);

} // namespace vornak
