#pragma once

#include "channel_table.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace vornak {

// A T frame after normalisation: 46 characters, positions counted from 1.
//
//                     1         2         3         4
//   position 1234567890123456789012345678901234567890123456
//   field    Kttttttt112233mmmmVVxxyyzzAABBaabbPPFCffrrRR--
//   sample   T5A3B2C1W3UATTTWSNAEA5F00FZNZN5H6THMUSSSW65NTT
//
//   K  kind letter T              t  time, 7 digits (low 28 bits of the clock)
//   1  Error Code 1               2  Error Code 2          3  Error Code 3
//   m  Time in Safe Mode          V  Main Bus Voltage
//   x  Status 1                   y  Status 2              z  Status 3
//   A  Batt A Voltage             B  Batt B Voltage
//   a  Batt A Temp                b  Batt B Temp
//   P  Power Balance              F  Firmware Version      C  Crash Counter
//   f  RF Power forward           r  RF Power reflect      R  RX signal strength
//   -  not decoded
//
// The sample decodes (cut letters T=0 W=1 U=2 S=3 H=4 M=7 Z=8 N=9) to the time
// 2015-07-13 12:44:49 UTC and, in channel order:
//   19, 42, 0, 313, 3.4626 V, 165, 240, 15, 2.4249 V, 2.4242 V,
//   -1.1324 C, 7.4344 C, 71, 2, 3, 51, 22, 89
// (decoding_tests hold the decoder to exactly these figures).
inline constexpr std::string_view kSampleTFrame = "T5A3B2C1W3UATTTWSNAEA5F00FZNZN5H6THMUSSSW65NTT";

inline constexpr std::size_t kTFrameLength = 46;
inline constexpr std::size_t kEFrameLength = 37;

// Engineering value = Offset + Factor * raw field value.
struct Scaling {
    double Offset;
    double Factor;
};

inline constexpr Scaling kRawValue{0.0, 1.0};
inline constexpr Scaling kMainBusVoltage{0.0, 0.0199};
inline constexpr Scaling kBattAVoltage{0.0, 0.0177};
// Batt B has its own divider, hence an offset and another factor than Batt A.
inline constexpr Scaling kBattBVoltage{0.013, 0.0176};
// Both battery sensors are the same part and share one curve.
inline constexpr Scaling kBatteryTemperature{-61.1, 0.7139};

struct FieldLayout {
    std::size_t Start; // 1-based character position in the normalised line
    std::size_t Width;
    Scaling Scale;

    constexpr std::size_t End() const { return Start + Width; } // one past the last position
};

inline constexpr FieldLayout kTimeField{2, 7, kRawValue};

// In channel order: entry i feeds Values[i].
inline constexpr std::array<FieldLayout, kChannelCount> kChannelFields{{
    {9, 2, kRawValue},             // Error Code 1
    {11, 2, kRawValue},            // Error Code 2
    {13, 2, kRawValue},            // Error Code 3
    {15, 4, kRawValue},            // Time in Safe Mode
    {19, 2, kMainBusVoltage},      // Main Bus Voltage
    {21, 2, kRawValue},            // Status 1
    {23, 2, kRawValue},            // Status 2
    {25, 2, kRawValue},            // Status 3
    {27, 2, kBattAVoltage},        // Batt A Voltage
    {29, 2, kBattBVoltage},        // Batt B Voltage
    {31, 2, kBatteryTemperature},  // Batt A Temp
    {33, 2, kBatteryTemperature},  // Batt B Temp
    {35, 2, kRawValue},            // Power Balance
    {37, 1, kRawValue},            // Firmware Version
    {38, 1, kRawValue},            // Crash Counter
    {39, 2, kRawValue},            // RF Power forward
    {41, 2, kRawValue},            // RF Power reflect
    {43, 2, kRawValue},            // RX signal strength
}};

// The fields follow one another without gap or overlap, in channel order,
// from just after the time to position 44; 45-46 are not decoded.
consteval bool FieldsAreContiguous()
{
    std::size_t next = kTimeField.End();
    for (const FieldLayout& field : kChannelFields) {
        if (field.Start != next || field.Width == 0)
            return false;
        next = field.End();
    }
    return next == 45;
}
static_assert(kTimeField.Start == 2, "the time follows the kind letter");
consteval bool FieldsFitSixteenBits()
{
    for (const FieldLayout& field : kChannelFields) {
        if (field.Width > 4)
            return false;
    }
    return true;
}
static_assert(FieldsFitSixteenBits(), "DecodedLine::Fields holds at most four hex digits");
static_assert(FieldsAreContiguous(), "channel fields must tile positions 9 to 44");
static_assert(kTFrameLength == 46 && kEFrameLength == 37);

} // namespace vornak
