#include "decoded_line.h"

#include "cut_field_value.h"
#include "frame_layout.h"
#include "line_characters.h"

#include <utility>

namespace vornak {
namespace {

// Byte offsets of the characters of a frame, so that fields are found by
// character position whatever bytes stand before them.
template <std::size_t Length>
class FramePositions {
public:
    explicit FramePositions(std::string_view frame) : frame_(frame)
    {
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

    bool IsAscii() const { return ascii_; }

    std::string_view Field(const FieldLayout& field) const
    {
        if (ascii_)
            return frame_.substr(field.Start - 1, field.Width);
        const std::size_t begin = offsets_[field.Start - 1];
        return frame_.substr(begin, offsets_[field.End() - 1] - begin);
    }

private:
    std::string_view frame_;
    bool ascii_ = true;
    // Filled only for a frame with multi-byte characters: zeroing it for
    // every ASCII frame cost as much as decoding the fields.
    std::array<std::size_t, Length + 1> offsets_;
};

// A field of one or two characters. The "0X" prefix CutFieldRaw strips
// cannot change such a field: X is no digit, so "0X" reads as 0 either way.
std::uint32_t ShortFieldRaw(const char* at, std::size_t width)
{
    const std::int8_t first = cut_digits::kValue[static_cast<unsigned char>(at[0])];
    if (first == cut_digits::kNotADigit)
        return 0;
    const std::int8_t second = width == 2 ? cut_digits::kValue[static_cast<unsigned char>(at[1])] : cut_digits::kNotADigit;
    if (second == cut_digits::kNotADigit)
        return static_cast<std::uint32_t>(first);
    return static_cast<std::uint32_t>(first) * 16 + static_cast<std::uint32_t>(second);
}

inline void SetChannel(DecodedLine& out, std::size_t channel, std::uint32_t raw)
{
    const Scaling& scale = kChannelFields[channel].Scale;
    out.Fields[channel] = static_cast<std::uint16_t>(raw);
    out.Values[channel] = scale.Offset + scale.Factor * static_cast<double>(raw);
}

// One channel of an all-ASCII frame, its field read in place. The layout is
// known when compiling, so each field's width and scaling are constants.
template <std::size_t Channel>
void DecodeAsciiChannel(DecodedLine& out)
{
    constexpr FieldLayout kField = kChannelFields[Channel];
    const char* at = out.Raw.data() + kField.Start - 1;
    if constexpr (kField.Width <= 2)
        SetChannel(out, Channel, ShortFieldRaw(at, kField.Width));
    else
        SetChannel(out, Channel, CutFieldRaw({at, kField.Width}));
}

template <std::size_t... Channels>
void DecodeAsciiChannels(DecodedLine& out, std::index_sequence<Channels...>)
{
    (DecodeAsciiChannel<Channels>(out), ...);
}

void DecodeTFrame(DecodedLine& out)
{
    const FramePositions<kTFrameLength> positions(out.Raw);
    // Seven hexadecimal digits at most: the sum always lies in the calendar.
    const std::uint32_t time = CutFieldRaw(positions.Field(kTimeField));
    out.Instant = FrameInstant{std::chrono::seconds{static_cast<std::int64_t>(TimeEpochHigh) + time}};
    // All-ASCII frames, nearly every frame of a log, take the unrolled road:
    // decoding is a large share of an export.
    if (positions.IsAscii()) {
        DecodeAsciiChannels(out, std::make_index_sequence<kChannelCount>{});
        return;
    }
    for (std::size_t channel = 0; channel < kChannelCount; ++channel)
        SetChannel(out, channel, CutFieldRaw(positions.Field(kChannelFields[channel])));
}

} // namespace

void DecodeLineInto(std::string_view line, bool cutAtCallSign, bool cut, DecodedLine& out)
{
    NormaliseLineInto(line, cutAtCallSign, out.Raw);
    out.Cut = cut;
    out.Kind = cut ? LineKind::Other : KindOfLine(out.Raw);
    out.Instant.reset();
    out.ReceivedTime.clear();
    switch (out.Kind) {
    case LineKind::TFrame:
        DecodeTFrame(out);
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
