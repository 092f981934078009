#include "beacon_line.h"

#include "cut_field_value.h"
#include "frame_layout.h"

namespace vornak {
namespace {

char UpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string_view Field(std::string_view line, const FieldLayout& field)
{
    return line.substr(field.Start - 1, field.Width);
}

} // namespace

void NormaliseLineInto(std::string_view line, bool cutAtCallSign, std::string& out)
{
    std::string& upper = out;
    upper.assign(line);
    for (char& c : upper)
        c = UpperAscii(c);

    std::size_t from = 0;
    if (cutAtCallSign && upper.find(':') != std::string::npos) {
        // Without a call sign there is nothing to cut at; the line is kept whole.
        const std::size_t sign = upper.find(kCallSign);
        if (sign != std::string::npos)
            from = sign;
    }

    // Call signs are matched in one left-to-right pass and blanks dropped in the
    // same pass: the call sign holds no blank, so this equals removing the call
    // signs first and the blanks after.
    std::size_t write = 0;
    for (std::size_t read = from; read < upper.size();) {
        if (upper[read] == kCallSign[0] && upper.compare(read, kCallSign.size(), kCallSign) == 0) {
            read += kCallSign.size();
            continue;
        }
        if (upper[read] != ' ')
            upper[write++] = upper[read];
        ++read;
    }
    upper.resize(write);
}

std::string NormaliseLine(std::string_view line, bool cutAtCallSign)
{
    std::string out;
    NormaliseLineInto(line, cutAtCallSign, out);
    return out;
}

LineKind KindOfLine(std::string_view normalised)
{
    if (normalised.size() == kTFrameLength && normalised.front() == 'T')
        return LineKind::TFrame;
    if (normalised.size() == kEFrameLength && normalised.front() == 'E')
        return LineKind::EFrame;
    return LineKind::Other;
}

TFrameValues DecodeTFrame(std::string_view normalised)
{
    TFrameValues frame;
    frame.Instant = UnixSecondsToDate(TimeEpochHigh + CutFieldValue(Field(normalised, kTimeField)));
    for (std::size_t channel = 0; channel < kChannelCount; ++channel) {
        const FieldLayout& field = kChannelFields[channel];
        frame.Values[channel] = field.Offset + field.Factor * CutFieldValue(Field(normalised, field));
    }
    return frame;
}

std::string_view EFrameTimeField(std::string_view normalised)
{
    return Field(normalised, kTimeField);
}

} // namespace vornak
