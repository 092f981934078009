#pragma once

#include "decoding/beacon_line.h"
#include "decoding/channel_table.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vornak::exporter {

// One input line as the writers see it. Views stay valid only during Write().
struct ExportRow {
    std::uint64_t Line = 0; // from 1, in the input
    LineKind Kind = LineKind::Other;
    std::string_view Raw;                // the normalised line
    std::optional<FrameInstant> Instant; // T frame with a valid time
    std::string_view ReceivedTime;       // E frame: its time field as received
    const std::array<double, kChannelCount>* Values = nullptr; // T frame only
};

} // namespace vornak::exporter
