#include "beacon_line.h"

#include "frame_layout.h"
#include "line_characters.h"

namespace vornak {
namespace {

char UpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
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
    if (normalised.empty())
        return LineKind::Other;
    std::size_t length = 0;
    switch (normalised.front()) {
    case 'T':
        length = kTFrameLength;
        break;
    case 'E':
        length = kEFrameLength;
        break;
    default:
        return LineKind::Other;
    }
    // A character takes one to four bytes: most lines are settled without counting.
    if (normalised.size() < length || normalised.size() > 4 * length || CharacterCount(normalised) != length)
        return LineKind::Other;
    return length == kTFrameLength ? LineKind::TFrame : LineKind::EFrame;
}

} // namespace vornak
