#include "beacon_line.h"

#include "frame_layout.h"
#include "line_characters.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace vornak {
namespace {

constexpr char UpperAscii(char c)
{
    return static_cast<char>(c - ((static_cast<unsigned char>(c - 'a') < 26) ? 'a' - 'A' : 0));
}

constexpr std::array<char, 256> kUpper = [] {
    std::array<char, 256> table{};
    for (std::size_t b = 0; b < table.size(); ++b)
        table[b] = UpperAscii(static_cast<char>(b));
    return table;
}();

bool IsCallSignAt(std::string_view line, std::size_t at)
{
    if (line.size() - at < kCallSign.size())
        return false;
    for (std::size_t k = 0; k < kCallSign.size(); ++k) {
        if (kUpper[static_cast<unsigned char>(line[at + k])] != kCallSign[k])
            return false;
    }
    return true;
}

constexpr std::uint64_t kOnes = 0x0101010101010101;
constexpr std::uint64_t kHighs = 0x8080808080808080;
// Words are read with memcpy and lane 0 is taken as the first byte.
static_assert(std::endian::native == std::endian::little, "the eight-byte passes assume little-endian lanes");

// Whether `text` holds a Q in either case, eight bytes at a time: setting bit
// 0x20 maps exactly 'Q' and 'q' to 'q', and the classic zero-byte test finds it.
bool HoldsLetterQ(std::string_view text)
{
    auto hasQ = [](std::uint64_t word) {
        const std::uint64_t diff = (word | (kOnes * 0x20)) ^ (kOnes * 'q');
        return ((diff - kOnes) & ~diff & kHighs) != 0;
    };
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + at, 8);
        if (hasQ(word))
            return true;
    }
    for (; at < text.size(); ++at) {
        if (kUpper[static_cast<unsigned char>(text[at])] == 'Q')
            return true;
    }
    return false;
}

// Eight bytes upper-cased at once: the high bit of each lane of the two sums
// says whether the lane's low seven bits are at least 'a' and above 'z'
// (no lane carries into the next), and bytes from 0x80 up stay as they are.
std::uint64_t UpperWord(std::uint64_t word)
{
    const std::uint64_t low = word & ~kHighs;
    const std::uint64_t fromA = low + kOnes * (0x80 - 'a');
    const std::uint64_t pastZ = low + kOnes * (0x80 - 'z' - 1);
    const std::uint64_t lower = fromA & ~pastZ & ~word & kHighs;
    return word - (lower >> 2); // 0x80 >> 2 is the case bit 0x20
}

// Lanes that are not a blank get their high bit (exactly: no carry crosses lanes).
std::uint64_t NonBlankLanes(std::uint64_t word)
{
    const std::uint64_t diff = word ^ (kOnes * ' ');
    return (((diff & ~kHighs) + ~kHighs) | diff) & kHighs;
}

// Upper case and no blanks, for text holding no call sign. Eight bytes at a
// time, each written at the count of kept bytes ahead of it in its word (a
// blank is overwritten by the next byte kept): the writes do not wait on one
// another, and no branch depends on where the blanks are.
char* UpperWithoutBlanks(std::string_view text, char* out)
{
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + at, 8);
        const std::uint64_t keep = NonBlankLanes(word) >> 7;
        const std::uint64_t keptUpTo = keep * kOnes; // lane i: kept bytes in lanes 0..i
        const std::uint64_t keptBefore = keptUpTo - keep;
        word = UpperWord(word);
        for (unsigned lane = 0; lane < 8; ++lane)
            out[(keptBefore >> (8 * lane)) & 0xFF] = static_cast<char>(word >> (8 * lane));
        out += keptUpTo >> 56;
    }
    for (; at < text.size(); ++at) {
        const char c = text[at];
        *out = kUpper[static_cast<unsigned char>(c)];
        out += c != ' ' ? 1 : 0;
    }
    return out;
}

// The general pass: call signs are matched left to right and blanks dropped
// in the same pass. The call sign holds no blank, so this equals removing
// the call signs first and the blanks after.
char* UpperWithoutCallSignsAndBlanks(std::string_view text, char* out)
{
    for (std::size_t read = 0; read < text.size(); ++read) {
        const char c = kUpper[static_cast<unsigned char>(text[read])];
        if (c == kCallSign[0] && IsCallSignAt(text, read)) {
            read += kCallSign.size() - 1;
            continue;
        }
        *out = c;
        out += c != ' ' ? 1 : 0;
    }
    return out;
}

} // namespace

void NormaliseLineInto(std::string_view line, bool cutAtCallSign, std::string& out)
{
    // Upper case first, then the call sign is matched on the upper-cased text:
    // comparing each byte's upper case does both at once.
    std::size_t from = 0;
    if (cutAtCallSign && line.find(':') != std::string_view::npos) {
        // Without a call sign there is nothing to cut at; the line is kept whole.
        for (std::size_t at = 0; at < line.size(); ++at) {
            if (IsCallSignAt(line, at)) {
                from = at;
                break;
            }
        }
    }
    line.remove_prefix(from);

    // Nearly every beacon line starts with the call sign and holds no other
    // Q: those skip the per-byte call sign test.
    std::string_view rest = line;
    if (IsCallSignAt(rest, 0))
        rest.remove_prefix(kCallSign.size());
    if (out.size() < line.size())
        out.resize(line.size());
    char* const begin = out.data();
    char* const end = HoldsLetterQ(rest) ? UpperWithoutCallSignsAndBlanks(line, begin)
                                         : UpperWithoutBlanks(rest, begin);
    out.resize(static_cast<std::size_t>(end - begin));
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
