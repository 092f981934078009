/*
 * Builds each JSON object by hand in the sink instead of through a JSON tree. The constructor
 * prepares the channel keys once; Write then appends the line columns one at a time and the
 * channels as one reserved block. Both rely on ExportColumns() listing the line columns first and
 * the channels after them, in channel order.
 */
#include "jsonl_writer.h"

#include "export_columns.h"

#include "decoding/frame_time.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>

namespace vornak::exporter {

JsonLinesWriter::JsonLinesWriter(OutputSink& out) : out_(out)
{
    const auto& columns = ExportColumns();
    // The leading comma joins each channel to the member before it, so Write needs no special case
    // for the first.
    for (std::size_t channel = 0; channel < kChannelCount; ++channel)
        keys_[channel] = ",\"" + std::string(columns[kLineColumns.size() + channel].JsonKey) + "\":";
}

void JsonLinesWriter::String(std::string_view text)
{
    // Beacon lines are nearly always printable ASCII, which needs no escaping.
    const bool plain = std::all_of(text.begin(), text.end(),
                                   [](char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; });
    // Bytes from 0x80 up fail the test whether char is signed or not, so they take the slower
    // path.
    if (plain) {
        out_.Append('"');
        out_.Append(text);
        out_.Append('"');
        return;
    }
    // Anything else goes through the library: escaping, and invalid UTF-8 replaced.
    out_.Append(nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void JsonLinesWriter::Write(std::uint64_t line, const DecodedLine& decoded)
{
    const auto& columns = ExportColumns();
    auto key = [&](std::size_t column) {
        out_.Append('"');
        out_.Append(columns[column].JsonKey);
        out_.Append("\":");
    };
    // Twenty digits hold the largest 64-bit number, 18446744073709551615.
    std::array<char, 20> digits;
    out_.Append('{');
    key(0);
    out_.Append(CountText(line, digits));
    out_.Append(',');
    key(1);
    out_.Append('"');
    out_.Append(KindText(decoded.Kind));
    out_.Append("\",");
    key(2);
    String(decoded.Raw);
    out_.Append(',');
    key(3);
    if (decoded.Instant) {
        out_.Append('"');
        out_.Append(IsoText(IsoDateTimeChars(*decoded.Instant)));
        out_.Append('"');
    } else if (decoded.Kind == LineKind::EFrame) {
        // This is text as received and may hold quotes or stray bytes, so it needs the escaping
        // that the formatted time above does not.
        String(decoded.ReceivedTime);
    } else {
        out_.Append("null");
    }
    // The channels go straight into the output buffer, their text prepared once per field.
    std::size_t room = 2;
    // The 2 is for the closing brace and line break. kMaxText must be counted in full even for
    // short values, because Put copies a whole slot and the next key overwrites the excess.
    for (const std::string& channelKey : keys_)
        room += channelKey.size() + FieldTextCache::kMaxText;
    char* at = out_.Reserve(room);
    const bool values = decoded.Kind == LineKind::TFrame;
    for (std::size_t channel = 0; channel < kChannelCount; ++channel) {
        std::memcpy(at, keys_[channel].data(), keys_[channel].size());
        at += keys_[channel].size();
        if (values) {
            at = values_.Put(at, decoded, channel);
        } else {
            std::memcpy(at, "null", 4);
            at += 4;
        }
    }
    *at++ = '}';
    *at++ = '\n';
    // Commit gets the real end, which is usually well short of the room reserved.
    out_.Commit(at);
}

void JsonLinesWriter::End()
{
    out_.Flush();
}

} // namespace vornak::exporter
