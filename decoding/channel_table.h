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
    // The JSON Lines key: part of the file format, so it is written out here
    // rather than derived from the label, which may be reworded.
    std::string_view Key;
};

// Indexed by channel number 0..17: the position in a record's values, the row
// of controls in the window, the option button and the chart channel.
inline constexpr std::array<ChannelInfo, kChannelCount> Channels{{
    {"Error Code 1     ", "", DisplayClass::Integer, "error_code_1"},
    // Error Code 2 carries "V" although it is a code: the beacon's own table says so.
    {"Error Code 2     ", "V", DisplayClass::Integer, "error_code_2"},
    {"Error Code 3     ", "", DisplayClass::Integer, "error_code_3"},
    {"Time in Safe Mode", "m", DisplayClass::Integer, "time_in_safe_mode"},
    {"Main Bus Voltage ", "V", DisplayClass::TwoDecimals, "main_bus_voltage"},
    {"Status 1         ", "", DisplayClass::IntegerAndFlags, "status_1"},
    {"Status 2         ", "", DisplayClass::IntegerAndFlags, "status_2"},
    {"Status 3         ", "", DisplayClass::IntegerAndFlags, "status_3"},
    {"Batt A Voltage   ", "V", DisplayClass::TwoDecimals, "batt_a_voltage"},
    {"Batt B Voltage   ", "V", DisplayClass::TwoDecimals, "batt_b_voltage"},
    {"Batt A Temp      ", "C", DisplayClass::TwoDecimals, "batt_a_temp"},
    {"Batt B Temp      ", "C", DisplayClass::TwoDecimals, "batt_b_temp"},
    {"Power Balance    ", "", DisplayClass::Integer, "power_balance"},
    {"Firmware Version ", "", DisplayClass::Integer, "firmware_version"},
    {"Crash Counter    ", "", DisplayClass::Integer, "crash_counter"},
    {"RF Power forward ", "dBm", DisplayClass::TwoDecimals, "rf_power_forward"},
    {"RF Power reflect ", "dBm", DisplayClass::TwoDecimals, "rf_power_reflect"},
    {"RX signal strength", "dBm", DisplayClass::TwoDecimals, "rx_signal_strength"},
}};

// Whether the channel is a status byte whose flags the window spells out.
constexpr bool CarriesStatusFlags(std::size_t channel)
{
    return channel < kChannelCount && Channels[channel].Display == DisplayClass::IntegerAndFlags;
}

// Status channels in table order: Status 1 is 0, Status 2 is 1, Status 3 is 2.
// -1 for a channel without status flags.
constexpr int StatusChannelNumber(std::size_t channel)
{
    if (!CarriesStatusFlags(channel))
        return -1;
    int number = 0;
    for (std::size_t i = 0; i < channel; ++i)
        number += CarriesStatusFlags(i) ? 1 : 0;
    return number;
}

inline constexpr int kStatusChannelCount = [] {
    int count = 0;
    for (std::size_t i = 0; i < kChannelCount; ++i)
        count += CarriesStatusFlags(i) ? 1 : 0;
    return count;
}();

// The name without its padding.
std::string_view TrimmedChannelName(std::size_t channel);

// "Main Bus Voltage [V]", or the bare name when the channel has no unit. Used
// for the chart caption and as the exporter's CSV column header.
std::string ChannelCaption(std::size_t channel);

} // namespace vornak
