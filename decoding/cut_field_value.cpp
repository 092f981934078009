#include "cut_field_value.h"

#include <array>
#include <limits>

namespace vornak {
namespace {

struct CutLetter {
    char Letter;
    char Digit;
};

// The Morse cut numbers the beacon uses; 5 and 6 are always sent as digits.
// The letters A-F are hexadecimal digits and never cut numbers.
constexpr std::array<CutLetter, 8> kCutLetters{{
    {'T', '0'}, {'W', '1'}, {'U', '2'}, {'S', '3'},
    {'H', '4'}, {'M', '7'}, {'Z', '8'}, {'N', '9'},
}};

constexpr char UpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr std::int8_t kNotADigit = -1;
using DigitTable = std::array<std::int8_t, 256>;

constexpr DigitTable MakeHexDigits()
{
    DigitTable table{};
    table.fill(kNotADigit);
    for (int d = 0; d < 10; ++d)
        table['0' + d] = static_cast<std::int8_t>(d);
    for (int d = 0; d < 6; ++d) {
        table['A' + d] = static_cast<std::int8_t>(10 + d);
        table['a' + d] = static_cast<std::int8_t>(10 + d);
    }
    return table;
}

// Hex digits plus the cut letters in either case: substituting the letters
// and then reading hex comes down to one lookup per character.
constexpr DigitTable MakeFieldDigits()
{
    DigitTable table = MakeHexDigits();
    for (const CutLetter& cut : kCutLetters) {
        const auto digit = static_cast<std::int8_t>(cut.Digit - '0');
        table[static_cast<unsigned char>(cut.Letter)] = digit;
        table[static_cast<unsigned char>(UpperAscii(cut.Letter) - 'A' + 'a')] = digit;
    }
    return table;
}

constexpr DigitTable kHexDigits = MakeHexDigits();
constexpr DigitTable kFieldDigits = MakeFieldDigits();

// The leading run of digits; 0 when it is empty or does not fit a signed
// 32-bit integer.
std::int32_t ReadDigitRun(std::string_view text, const DigitTable& digits)
{
    constexpr std::uint64_t kMax = std::numeric_limits<std::int32_t>::max();
    std::uint64_t value = 0;
    for (const char c : text) {
        const std::int8_t digit = digits[static_cast<unsigned char>(c)];
        if (digit == kNotADigit)
            break;
        value = value * 16 + static_cast<std::uint64_t>(digit);
        if (value > kMax)
            return 0;
    }
    return static_cast<std::int32_t>(value);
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
    return ReadDigitRun(text, kHexDigits);
}

double CutFieldValue(std::string_view text)
{
    // After substitution T is 0 and H is 4: a "0X" prefix can come from "TX",
    // and an "&H" prefix can no longer occur.
    if (text.size() >= 2 && kFieldDigits[static_cast<unsigned char>(text[0])] == 0 &&
        UpperAscii(text[1]) == 'X')
        text.remove_prefix(2);
    return ReadDigitRun(text, kFieldDigits);
}

} // namespace vornak
