#include "csv_writer.h"

#include "export_columns.h"

#include "decoding/frame_time.h"

#include <algorithm>
#include <charconv>

namespace vornak::exporter {
namespace {

constexpr std::array<unsigned char, 256> kNeedsQuotes = [] {
    std::array<unsigned char, 256> table{};
    for (const char c : {',', '"', '\r', '\n'})
        table[static_cast<unsigned char>(c)] = 1;
    return table;
}();

bool NeedsQuotes(std::string_view text)
{
    // One pass without early exit: short beacon lines almost never hold these.
    unsigned special = 0;
    for (const char c : text)
        special |= kNeedsQuotes[static_cast<unsigned char>(c)];
    return special != 0;
}

// A field into the row's room, which holds 2 * size + 2 bytes.
char* PutField(char* at, std::string_view text)
{
    if (!NeedsQuotes(text)) {
        std::memcpy(at, text.data(), text.size());
        return at + text.size();
    }
    *at++ = '"';
    for (const char c : text) {
        if (c == '"')
            *at++ = '"';
        *at++ = c;
    }
    *at++ = '"';
    return at;
}

} // namespace

void CsvWriter::Field(std::string_view text)
{
    if (!NeedsQuotes(text)) {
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
    // A row goes straight into the output buffer: piece-by-piece appends
    // cost more than the decoding. Only a row with a huge raw text (a line
    // cut at the length limit) goes the long way.
    constexpr std::size_t kFixedRoom = 20 + 1 + 5 + 1 + 1 + IsoTimeText::kSize +
                                       kChannelCount * (1 + FieldTextCache::kMaxText) + 1;
    const std::size_t room = kFixedRoom + 2 * decoded.Raw.size() + 2 + 2 * decoded.ReceivedTime.size() + 2;
    if (room > OutputSink::kMaxReserve) {
        WriteLongRow(line, decoded);
        return;
    }
    char* at = out_.Reserve(room);
    at = std::to_chars(at, at + 20, line).ptr;
    *at++ = ',';
    const std::string_view kind = KindText(decoded.Kind);
    std::memcpy(at, kind.data(), kind.size());
    at += kind.size();
    *at++ = ',';
    at = PutField(at, decoded.Raw);
    *at++ = ',';
    if (decoded.Instant)
        at = times_.Put(at, *decoded.Instant);
    else
        at = PutField(at, decoded.ReceivedTime);
    if (decoded.Kind == LineKind::TFrame) {
        for (std::size_t channel = 0; channel < kChannelCount; ++channel) {
            *at++ = ',';
            at = values_.Put(at, decoded, channel);
        }
    } else {
        std::memset(at, ',', kChannelCount);
        at += kChannelCount;
    }
    *at++ = '\n';
    out_.Commit(at);
}

void CsvWriter::WriteLongRow(std::uint64_t line, const DecodedLine& decoded)
{
    std::array<char, 20> digits;
    out_.Append(CountText(line, digits));
    out_.Append(',');
    out_.Append(KindText(decoded.Kind));
    out_.Append(',');
    Field(decoded.Raw);
    out_.Append(',');
    Field(decoded.ReceivedTime); // never a T frame: a cut line is no frame
    for (std::size_t channel = 0; channel < kChannelCount; ++channel)
        out_.Append(',');
    out_.Append('\n');
}

void CsvWriter::End()
{
    out_.Flush();
}

} // namespace vornak::exporter
