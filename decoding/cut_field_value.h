#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace vornak {

namespace cut_digits {

using DigitTable = std::array<std::int8_t, 256>;
inline constexpr std::int8_t kNotADigit = -1;

// Hexadecimal digits, either case, to their value; kNotADigit for anything else.
inline constexpr DigitTable kHex = [] {
    DigitTable table{};
    table.fill(kNotADigit);
    for (int d = 0; d < 10; ++d)
        table[static_cast<std::size_t>('0' + d)] = static_cast<std::int8_t>(d);
    for (int d = 0; d < 6; ++d) {
        table[static_cast<std::size_t>('A' + d)] = static_cast<std::int8_t>(10 + d);
        table[static_cast<std::size_t>('a' + d)] = static_cast<std::int8_t>(10 + d);
    }
    return table;
}();

// The same plus the cut letters in either case: substituting the letters and
// then reading hex comes down to one lookup per character.
inline constexpr DigitTable kValue = [] {
    DigitTable table = kHex;
    // The Morse cut numbers the beacon uses; 5 and 6 are always sent as digits.
    constexpr std::array<std::pair<char, std::int8_t>, 8> kCut{
        {{'T', 0}, {'W', 1}, {'U', 2}, {'S', 3}, {'H', 4}, {'M', 7}, {'Z', 8}, {'N', 9}}};
    for (const auto& [letter, digit] : kCut) {
        table[static_cast<unsigned char>(letter)] = digit;
        table[static_cast<unsigned char>(letter - 'A' + 'a')] = digit;
    }
    return table;
}();

} // namespace cut_digits

// CutFieldValue for a short field, as an integer: the hot path of decoding.
// Fields of a frame hold at most four characters, so no overflow is possible.
inline std::uint32_t CutFieldRaw(std::string_view field)
{
    // After substitution T is 0: a "0X" prefix can come from "TX" as well.
    if (field.size() >= 2 && cut_digits::kValue[static_cast<unsigned char>(field[0])] == 0 &&
        (field[1] == 'X' || field[1] == 'x'))
        field.remove_prefix(2);
    std::uint32_t value = 0;
    for (const char c : field) {
        const std::int8_t digit = cut_digits::kValue[static_cast<unsigned char>(c)];
        if (digit == cut_digits::kNotADigit)
            break;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

// The value of one frame field. The beacon sends hexadecimal digits, and eight
// of the decimal digits may come as short Morse "cut" letters:
//   T=0 W=1 U=2 S=3 H=4 M=7 Z=8 N=9   (A-F stay hexadecimal digits)
// Case does not matter. Never fails: text holding no number gives 0.
double CutFieldValue(std::string_view text);

// Hexadecimal text to an integer, with an optional "0X" or "&H" prefix (either
// case). Reads the leading run of hex digits and ignores the rest. Values that
// do not fit a signed 32-bit integer give 0, as does an empty run.
//
// Short fields read as positive numbers (FFFF is 65535): they are counts of
// minutes and seconds, never negative.
std::int32_t HexTextToLong(std::string_view text);

} // namespace vornak
