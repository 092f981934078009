#pragma once

#include "beacon_line.h"
#include "channel_table.h"
#include "frame_time.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vornak {

// One input line as every output sees it: the window's records and the
// exporter's rows are both made by DecodeLineInto. It holds decoded facts
// only; turning the instant into text is up to each output.
struct DecodedLine {
    LineKind Kind = LineKind::Other;
    std::string Raw;  // the normalised line (upper case, call signs and blanks removed)
    bool Cut = false; // the input line was too long to keep whole and Raw holds its start
    std::optional<FrameInstant> Instant; // T frame whose time the calendar can hold
    std::string ReceivedTime;            // E frame: characters 2-8 as received
    std::array<double, kChannelCount> Values{}; // T frame; zeros for any other kind
    // T frame: each channel's field as read, before scaling (Values[i] is
    // Offset + Factor * Fields[i]). A field has one to four hexadecimal
    // characters, so few distinct values: writers can prepare their text once.
    std::array<std::uint16_t, kChannelCount> Fields{};

    bool operator==(const DecodedLine&) const = default;
};

// Normalises `line` (see NormaliseLine) and decodes it into `out`, reusing
// its buffers. `cut` says the reader kept only the start of a longer line:
// such a line is never a frame.
void DecodeLineInto(std::string_view line, bool cutAtCallSign, bool cut, DecodedLine& out);

DecodedLine DecodeLine(std::string_view line, bool cutAtCallSign, bool cut = false);

} // namespace vornak
