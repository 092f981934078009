#pragma once

#include "decoding/decoded_line.h"
#include "output_sink.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace vornak::exporter {

// One output format. Columns and their order come from ExportColumns().
class RecordWriter {
public:
    virtual ~RecordWriter() = default;
    virtual void Begin() = 0;
    // `line` counts input lines from 1.
    virtual void Write(std::uint64_t line, const DecodedLine& decoded) = 0;
    virtual void End() = 0;
};

std::string_view KindText(LineKind kind); // "T", "E" or "other"

// 2012-07-13T11:01:20Z
inline std::string_view IsoText(const std::array<char, 20>& chars)
{
    return {chars.data(), chars.size()};
}

} // namespace vornak::exporter
