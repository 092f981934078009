#include "csv_writer.h"

#include "export_columns.h"

#include "decoding/frame_time.h"

#include <algorithm>

namespace vornak::exporter {

void CsvWriter::Field(std::string_view text)
{
    const bool plain = std::none_of(text.begin(), text.end(),
                                    [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; });
    if (plain) {
        out_.Append(text);
        return;
    }
    out_.Append('"');
    for (const char c : text) {
        if (c == '"')
            out_.Append('"');
        out_.Append(c);
    }
    out_.Append('"');
}

void CsvWriter::Begin()
{
    bool first = true;
    for (const ExportColumn& column : ExportColumns()) {
        if (!first)
            out_.Append(',');
        first = false;
        Field(column.CsvHeader);
    }
    out_.Append('\n');
}

void CsvWriter::Write(std::uint64_t line, const DecodedLine& decoded)
{
    std::array<char, 20> digits;
    out_.Append(CountText(line, digits));
    out_.Append(',');
    out_.Append(KindText(decoded.Kind));
    out_.Append(',');
    Field(decoded.Raw);
    out_.Append(',');
    if (decoded.Instant)
        out_.Append(IsoText(IsoDateTimeChars(*decoded.Instant)));
    else
        Field(decoded.ReceivedTime);
    const bool values = decoded.Kind == LineKind::TFrame;
    for (std::size_t channel = 0; channel < kChannelCount; ++channel) {
        out_.Append(',');
        if (values)
            out_.Append(numbers_.Of(decoded.Values[channel]));
    }
    out_.Append('\n');
}

void CsvWriter::End()
{
    out_.Flush();
}

} // namespace vornak::exporter
