/*
 * Turns one input line into a DecodedLine: the line is normalised into Raw, Raw settles the kind
 * unless the line was cut, and fields are then taken from Raw by character position. Each call
 * rewrites every member of the output, so a reused object shows nothing of an earlier line.
 */
#include "decoded_line.h"

#include "cut_field_value.h"
#include "frame_layout.h"
#include "line_characters.h"

namespace vornak {
namespace {

// Byte offsets of the characters of a frame, so that fields are found by
// character position whatever bytes stand before them.
template <std::size_t Length>
class FramePositions {
public:
    explicit FramePositions(std::string_view frame) : frame_(frame)
    {
        // KindOfLine has already counted Length characters, so an equal byte count means one byte
        // each and no offsets are needed.
        ascii_ = frame.size() == Length;
        if (ascii_)
            return;
        std::size_t at = 0;
        for (std::size_t i = 0; i < Length; ++i) {
            offsets_[i] = at;
            at += CharacterBytes(frame.substr(at));
        }
        offsets_[Length] = at;
    }

    std::string_view Field(const FieldLayout& field) const
    {
        if (ascii_)
            return frame_.substr(field.Start - 1, field.Width);
        // Start counts from 1: the time field, start 2 and width 7, runs from offsets_[1] up to
        // offsets_[8].
        const std::size_t begin = offsets_[field.Start - 1];
        return frame_.substr(begin, offsets_[field.End() - 1] - begin);
    }

private:
    std::string_view frame_;
    bool ascii_ = true;
    std::array<std::size_t, Length + 1> offsets_{};
};

void DecodeTFrame(DecodedLine& out)
{
    const FramePositions<kTFrameLength> positions(out.Raw);
    // Seven hexadecimal digits at most: the sum always lies in the calendar.
    const std::uint32_t time = CutFieldRaw(positions.Field(kTimeField));
    out.Instant = FrameInstant{std::chrono::seconds{static_cast<std::int64_t>(TimeEpochHigh) + time}};
    for (std::size_t channel = 0; channel < kChannelCount; ++channel) {
        const FieldLayout& field = kChannelFields[channel];
        const std::uint32_t raw = CutFieldRaw(positions.Field(field));
        out.Fields[channel] = static_cast<std::uint16_t>(raw);
        // Batt A Temp "5H" reads as hex 54, which is 84: -61.1 + 0.7139 * 84 = -1.1324.
        out.Values[channel] = field.Scale.Offset + field.Scale.Factor * static_cast<double>(raw);
    }
}

} // namespace

void DecodeLineInto(std::string_view line, bool cutAtCallSign, bool cut, DecodedLine& out)
{
    NormaliseLineInto(line, cutAtCallSign, out.Raw);
    out.Cut = cut;
    // The start of a longer line could match a frame's length by chance, so its length is not
    // consulted.
    out.Kind = cut ? LineKind::Other : KindOfLine(out.Raw);
    out.Instant.reset();
    out.ReceivedTime.clear();
    switch (out.Kind) {
    case LineKind::TFrame:
        DecodeTFrame(out);
        // Leaves before the fills below, which would wipe the values just decoded.
        return;
    case LineKind::EFrame:
        out.ReceivedTime.assign(FramePositions<kEFrameLength>(out.Raw).Field(kTimeField));
        break;
    case LineKind::Other:
        break;
    }
    out.Values.fill(0.0);
    out.Fields.fill(0);
}

DecodedLine DecodeLine(std::string_view line, bool cutAtCallSign, bool cut)
{
    DecodedLine decoded;
    DecodeLineInto(line, cutAtCallSign, cut, decoded);
    return decoded;
}

} // namespace vornak
