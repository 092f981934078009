#include "jsonl_writer.h"

#include "decoding/frame_time.h"

#include <nlohmann/json.hpp>

#include <algorithm>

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
    // Beacon lines are nearly always printable ASCII, which needs no escaping.
    const bool plain = std::all_of(text.begin(), text.end(),
                                   [](char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; });
    if (plain) {
        out_.Append('"');
        out_.Append(text);
        out_.Append('"');
        return;
    }
    // Anything else goes through the library: escaping, and invalid UTF-8 replaced.
    out_.Append(nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void JsonLinesWriter::Write(const ExportRow& row)
{
    out_.Append("{\"line\":");
    std::array<char, 20> digits;
    out_.Append(CountText(row.Line, digits));
    out_.Append(",\"kind\":\"");
    out_.Append(KindText(row.Kind));
    out_.Append("\",\"raw\":");
    String(row.Raw);
    out_.Append(",\"time\":");
    if (row.Instant) {
        out_.Append('"');
        out_.Append(IsoText(IsoDateTimeChars(*row.Instant)));
        out_.Append('"');
    } else if (row.Kind == LineKind::EFrame) {
        String(row.ReceivedTime);
    } else {
        out_.Append("null");
    }
    for (std::size_t channel = 0; channel < kChannelCount; ++channel) {
        out_.Append(keys_[channel]);
        if (row.Values != nullptr)
            out_.Append(numbers_.Of((*row.Values)[channel]));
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
