#pragma once

#include "field_text_cache.h"
#include "record_writer.h"

#include <array>
#include <string>

namespace vornak::exporter {

// One JSON object per line, keys from ExportColumns(); null
// stands where the CSV cell would be empty. Always valid UTF-8: bytes that are
// not become U+FFFD.
class JsonLinesWriter final : public RecordWriter {
public:
    explicit JsonLinesWriter(OutputSink& out);
    void Begin() override {}
    void Write(std::uint64_t line, const DecodedLine& decoded) override;
    void End() override;

private:
    void String(std::string_view text);
    OutputSink& out_;
    FieldTextCache values_;
    std::array<std::string, kChannelCount> keys_; // ,"main_bus_voltage":
};

} // namespace vornak::exporter
