#include "cut_field_value.h"

#include <array>
#include <limits>
#include <string>

namespace vornak {
namespace {

struct CutLetter {
    char Letter;
    char Digit;
};

// The Morse cut numbers the beacon uses. 5 and 6 have none: their cut forms
// would clash with hexadecimal letters or be no shorter.
constexpr std::array<CutLetter, 8> kCutLetters{{
    {'T', '0'}, {'W', '1'}, {'U', '2'}, {'S', '3'},
    {'H', '4'}, {'M', '7'}, {'Z', '8'}, {'N', '9'},
}};

constexpr char UpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Upper-cases and replaces cut letters in one table lookup per byte.
constexpr std::array<char, 256> MakeFieldTranslation()
{
    std::array<char, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[static_cast<std::size_t>(i)] = UpperAscii(static_cast<char>(i));
    for (const CutLetter& cut : kCutLetters) {
        table[static_cast<unsigned char>(cut.Letter)] = cut.Digit;
        table[static_cast<unsigned char>(cut.Letter - 'A' + 'a')] = cut.Digit;
    }
    return table;
}

constexpr std::array<char, 256> kFieldTranslation = MakeFieldTranslation();

constexpr int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

std::int32_t HexTextToLong(std::string_view text)
{
    if (text.size() >= 2) {
        const char first = UpperAscii(text[0]);
        const char second = UpperAscii(text[1]);
        if ((first == '0' && second == 'X') || (first == '&' && second == 'H'))
            text.remove_prefix(2);
    }

    constexpr std::uint64_t kMax = std::numeric_limits<std::int32_t>::max();
    std::uint64_t value = 0;
    for (const char c : text) {
        const int digit = HexDigitValue(c);
        if (digit < 0)
            break;
        value = value * 16 + static_cast<std::uint64_t>(digit);
        if (value > kMax)
            return 0;
    }
    return static_cast<std::int32_t>(value);
}

double CutFieldValue(std::string_view text)
{
    // Frame fields are at most seven characters; longer text takes the slow path.
    constexpr std::size_t kInline = 16;
    if (text.size() <= kInline) {
        std::array<char, kInline> buffer{};
        for (std::size_t i = 0; i < text.size(); ++i)
            buffer[i] = kFieldTranslation[static_cast<unsigned char>(text[i])];
        return HexTextToLong(std::string_view(buffer.data(), text.size()));
    }
    std::string translated(text);
    for (char& c : translated)
        c = kFieldTranslation[static_cast<unsigned char>(c)];
    return HexTextToLong(translated);
}

} // namespace vornak
