#pragma once

#include <string_view>

namespace vornak::samples {

// A telemetry frame as received, call sign and blanks included. Fields:
//   T 5A3B2C1 W3 UA TT TWSN AE A5 F0 0F ZN ZN 5H 6T HM U S SS W6 5N TT
// time 0x5A3B2C1 -> 2015-07-13 12:44:49 UTC; the cut letters make W3 = 0x13,
// TWSN = 0x0139, HM = 0x47 and so on.
inline constexpr std::string_view kReceivedTFrame =
    "QZ9K/B T5A3B2C1 W3 UA TT TWSN AE A5 F0 0F ZN ZN 5H 6T HM U S SS W6 5N TT";
inline constexpr std::string_view kNormalisedTFrame = "T5A3B2C1W3UATTTWSNAEA5F00FZNZN5H6THMUSSSW65NTT";

// Its eighteen engineering values, in channel order, worked out by hand.
inline constexpr double kTFrameValues[18] = {
    19, 42, 0, 313, 3.4626, 165, 240, 15, 2.4249, 2.4242, -1.1324, 7.4344, 71, 2, 3, 51, 22, 89,
};

// A short frame: 37 characters, E and a 7-character time field kept as received.
inline constexpr std::string_view kNormalisedEFrame = "E12AB34Z0123456789ABCDEF0123456789ABC";

} // namespace vornak::samples
