#pragma once

#include "decoding/channel_table.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace vornak::exporter {

// One column of every export: its CSV header and its JSON Lines key.
struct ExportColumn {
    std::string CsvHeader;
    std::string_view JsonKey;
};

// The columns about the line itself, ahead of the channels.
inline constexpr std::array<std::string_view, 4> kLineColumns{"line", "kind", "raw", "time"};
inline constexpr std::size_t kExportColumnCount = kLineColumns.size() + kChannelCount;

// Every column in output order: the line columns, then one per channel in
// table order ("Main Bus Voltage [V]", "main_bus_voltage"). Both writers take
// their headers and keys from here.
const std::array<ExportColumn, kExportColumnCount>& ExportColumns();

} // namespace vornak::exporter
