#include "cut_field_value.h"

#include <array>
#include <limits>

namespace vornak {
namespace {

constexpr char UpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

using cut_digits::DigitTable;
using cut_digits::kNotADigit;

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
    return ReadDigitRun(text, cut_digits::kHex);
}

double CutFieldValue(std::string_view text)
{
    // After substitution T is 0 and H is 4: a "0X" prefix can come from "TX",
    // and an "&H" prefix can no longer occur.
    if (text.size() >= 2 && cut_digits::kValue[static_cast<unsigned char>(text[0])] == 0 &&
        UpperAscii(text[1]) == 'X')
        text.remove_prefix(2);
    return ReadDigitRun(text, cut_digits::kValue);
}

} // namespace vornak
