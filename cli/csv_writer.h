#pragma once

#include "field_text_cache.h"
#include "iso_time_text.h"
#include "record_writer.h"

namespace vornak::exporter {

// RFC 4180: comma separated, fields quoted only when they hold a comma, a
// quote or a line break, LF line ends. Bytes pass through as they came.
class CsvWriter final : public RecordWriter {
public:
    explicit CsvWriter(OutputSink& out) : out_(out) {}
    void Begin() override;
    void Write(std::uint64_t line, const DecodedLine& decoded) override;
    void End() override;

private:
    void WriteLongRow(std::uint64_t line, const DecodedLine& decoded);
    void Field(std::string_view text);

    OutputSink& out_;
    FieldTextCache values_;
    IsoTimeText times_;
};

} // namespace vornak::exporter
