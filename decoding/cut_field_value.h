#pragma once

#include <cstdint>
#include <string_view>

namespace vornak {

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
