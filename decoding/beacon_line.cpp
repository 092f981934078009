#include "beacon_line.h"

#include "frame_layout.h"
#include "line_characters.h"

namespace vornak {
namespace {

char UpperAscii(char c)
{
    return static_cast<char>(c - ((static_cast<unsigned char>(c - 'a') < 26) ? 'a' - 'A' : 0));
}

} // namespace

void NormaliseLineInto(std::string_view line, bool cutAtCallSign, std::string& out)
{
    // Upper case first, then the call sign is matched on the upper-cased text:
    // comparing each byte's upper case does both at once.
    auto isCallSignAt = [&line](std::size_t at) {
        if (line.size() - at < kCallSign.size())
            return false;
        for (std::size_t k = 0; k < kCallSign.size(); ++k) {
            if (UpperAscii(line[at + k]) != kCallSign[k])
                return false;
        }
        return true;
    };

    std::size_t from = 0;
    if (cutAtCallSign && line.find(':') != std::string_view::npos) {
        // Without a call sign there is nothing to cut at; the line is kept whole.
        for (std::size_t at = 0; at < line.size(); ++at) {
            if (isCallSignAt(at)) {
                from = at;
                break;
            }
        }
    }

    // Call signs are matched in one left-to-right pass and blanks dropped in the
    // same pass: the call sign holds no blank, so this equals removing the call
    // signs first and the blanks after.
    out.resize(line.size() - from);
    char* write = out.data();
    for (std::size_t read = from; read < line.size(); ++read) {
        const char c = UpperAscii(line[read]);
        if (c == kCallSign[0] && isCallSignAt(read)) {
            read += kCallSign.size() - 1;
            continue;
        }
        // Written always, kept only when no blank: no branch on the blanks
        // between fields, which come at no predictable place.
        *write = c;
        write += c != ' ' ? 1 : 0;
    }
    out.resize(static_cast<std::size_t>(write - out.data()));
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
