#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace vornak {

inline constexpr std::size_t kChannelCount = 18;

// How the frame view shows a channel's value.
enum class DisplayClass {
    Integer,         // integer part, plain decimal
    IntegerAndFlags, // integer part; a status byte whose flags are spelled out when selected
    TwoDecimals,     // "0.00" in the user's locale
};

struct ChannelInfo {
    // Names keep their trailing blanks: the row labels show them padded to 17
    // characters so the unit column lines up in the typewriter face.
    std::string_view Name;
    std::string_view Unit;
    DisplayClass Display;
};

// Indexed by channel number 0..17: the position in a record's values, the row
// of controls in the window, the option button and the chart channel.
inline constexpr std::array<ChannelInfo, kChannelCount> Channels{{
    {"Error Code 1     ", "", DisplayClass::Integer},
    // Error Code 2 carries "V" although it is a code: the beacon's own table says so.
    {"Error Code 2     ", "V", DisplayClass::Integer},
    {"Error Code 3     ", "", DisplayClass::Integer},
    {"Time in Safe Mode", "m", DisplayClass::Integer},
    {"Main Bus Voltage ", "V", DisplayClass::TwoDecimals},
    {"Status 1         ", "", DisplayClass::IntegerAndFlags},
    {"Status 2         ", "", DisplayClass::IntegerAndFlags},
    {"Status 3         ", "", DisplayClass::IntegerAndFlags},
    {"Batt A Voltage   ", "V", DisplayClass::TwoDecimals},
    {"Batt B Voltage   ", "V", DisplayClass::TwoDecimals},
    {"Batt A Temp      ", "C", DisplayClass::TwoDecimals},
    {"Batt B Temp      ", "C", DisplayClass::TwoDecimals},
    {"Power Balance    ", "", DisplayClass::Integer},
    {"Firmware Version ", "", DisplayClass::Integer},
    {"Crash Counter    ", "", DisplayClass::Integer},
    {"RF Power forward ", "dBm", DisplayClass::TwoDecimals},
    {"RF Power reflect ", "dBm", DisplayClass::TwoDecimals},
    {"RX signal strength", "dBm", DisplayClass::TwoDecimals},
}};

// The name without its padding.
std::string_view TrimmedChannelName(std::size_t channel);

// "Main Bus Voltage [V]", or the bare name when the channel has no unit. Used
// for the chart caption and as the exporter's CSV column header.
std::string ChannelCaption(std::size_t channel);

} // namespace vornak
