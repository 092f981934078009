#include "jsonl_writer.h"

#include "decoding/frame_time.h"

#include <nlohmann/json.hpp>

namespace vornak::exporter {

std::string SnakeCaseKey(std::string_view channelName)
{
    std::string key;
    bool gap = false;
    for (const char c : channelName) {
        if (c == ' ') {
            gap = !key.empty();
            continue;
        }
        if (gap)
            key.push_back('_');
        gap = false;
        key.push_back((c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return key;
}

JsonLinesWriter::JsonLinesWriter(OutputSink& out) : out_(out)
{
    for (std::size_t channel = 0; channel < kChannelCount; ++channel)
        keys_[channel] = ",\"" + SnakeCaseKey(Channels[channel].Name) + "\":";
}

void JsonLinesWriter::String(std::string_view text)
{
    // The library does the escaping and the replacement of invalid UTF-8.
    out_.Append(nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void JsonLinesWriter::Write(const ExportRow& row)
{
    out_.Append("{\"line\":");
    AppendNumber(out_, row.Line);
    out_.Append(",\"kind\":\"");
    out_.Append(KindText(row.Kind));
    out_.Append("\",\"raw\":");
    String(row.Raw);
    out_.Append(",\"time\":");
    if (row.Instant) {
        out_.Append('"');
        out_.Append(IsoDateTimeText(*row.Instant));
        out_.Append('"');
    } else if (row.Kind == LineKind::EFrame) {
        String(row.ReceivedTime);
    } else {
        out_.Append("null");
    }
    for (std::size_t channel = 0; channel < kChannelCount; ++channel) {
        out_.Append(keys_[channel]);
        if (row.Values != nullptr)
            AppendNumber(out_, (*row.Values)[channel]);
        else
            out_.Append("null");
    }
    out_.Append("}\n");
}

void JsonLinesWriter::End()
{
    out_.Flush();
}

} // namespace vornak::exporter
