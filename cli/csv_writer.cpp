#include "csv_writer.h"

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
    out_.Append("line,kind,raw,time");
    for (std::size_t channel = 0; channel < kChannelCount; ++channel) {
        out_.Append(',');
        Field(ChannelCaption(channel));
    }
    out_.Append('\n');
}

void CsvWriter::Write(const ExportRow& row)
{
    std::array<char, 20> digits;
    out_.Append(CountText(row.Line, digits));
    out_.Append(',');
    out_.Append(KindText(row.Kind));
    out_.Append(',');
    Field(row.Raw);
    out_.Append(',');
    if (row.Instant)
        out_.Append(IsoText(IsoDateTimeChars(*row.Instant)));
    else
        Field(row.ReceivedTime);
    for (std::size_t channel = 0; channel < kChannelCount; ++channel) {
        out_.Append(',');
        if (row.Values != nullptr)
            out_.Append(numbers_.Of((*row.Values)[channel]));
    }
    out_.Append('\n');
}

void CsvWriter::End()
{
    out_.Flush();
}

} // namespace vornak::exporter
