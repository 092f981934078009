#pragma once

#include "export_row.h"
#include "output_sink.h"

namespace vornak::exporter {

// One output format. The column order comes from the channel table.
class RecordWriter {
public:
    virtual ~RecordWriter() = default;
    virtual void Begin() = 0;
    virtual void Write(const ExportRow& row) = 0;
    virtual void End() = 0;
};

// "line", "kind", "raw", "time", then one per channel.
inline constexpr std::size_t kLeadingColumns = 4;

std::string_view KindText(LineKind kind); // "T", "E" or "other"

// 2012-07-13T11:01:20Z
inline std::string_view IsoText(const std::array<char, 20>& chars)
{
    return {chars.data(), chars.size()};
}

} // namespace vornak::exporter
