#pragma once

#include "channel_table.h"

#include <array>
#include <cstddef>

namespace vornak {

// A T frame after normalisation, 46 characters, positions counted from 1:
//
//   T TTTTTTT EE EE EE TTTT VV S1 S2 S3 AV BV AT BT PB F C FW RF RX ..
//   1 2     8 9  11 13 15   19 21 23 25 27 29 31 33 35 37 39 41 43 45
//
// e.g. "T" "5A3B2C1" "00" "TT" "TT" "TTTT" "9A" ... Field 45-46 is not decoded.
// Each channel's engineering value is Offset + Factor * raw.
struct FieldLayout {
    std::size_t Start; // 1-based position in the normalised line
    std::size_t Width;
    double Offset;
    double Factor;
};

inline constexpr std::size_t kTFrameLength = 46;
inline constexpr std::size_t kEFrameLength = 37;

inline constexpr FieldLayout kTimeField{2, 7, 0.0, 1.0};

// In channel order: entry i feeds Values[i].
inline constexpr std::array<FieldLayout, kChannelCount> kChannelFields{{
    {9, 2, 0.0, 1.0},       // Error Code 1
    {11, 2, 0.0, 1.0},      // Error Code 2
    {13, 2, 0.0, 1.0},      // Error Code 3
    {15, 4, 0.0, 1.0},      // Time in Safe Mode
    {19, 2, 0.0, 0.0199},   // Main Bus Voltage
    {21, 2, 0.0, 1.0},      // Status 1
    {23, 2, 0.0, 1.0},      // Status 2
    {25, 2, 0.0, 1.0},      // Status 3
    {27, 2, 0.0, 0.0177},   // Batt A Voltage
    {29, 2, 0.013, 0.0176}, // Batt B Voltage: its own divider, hence the other coefficients
    {31, 2, -61.1, 0.7139}, // Batt A Temp
    {33, 2, -61.1, 0.7139}, // Batt B Temp
    {35, 2, 0.0, 1.0},      // Power Balance
    {37, 1, 0.0, 1.0},      // Firmware Version
    {38, 1, 0.0, 1.0},      // Crash Counter
    {39, 2, 0.0, 1.0},      // RF Power forward
    {41, 2, 0.0, 1.0},      // RF Power reflect
    {43, 2, 0.0, 1.0},      // RX signal strength
}};

} // namespace vornak
