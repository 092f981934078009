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

// Shortest decimal text that reads back to the same double, with a dot
// whatever the locale.
void AppendNumber(OutputSink& out, double value);
void AppendNumber(OutputSink& out, std::uint64_t value);

} // namespace vornak::exporter
