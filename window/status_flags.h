#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace vornak::window {

// What one bit of a status byte reports. A bit the channel does not use has
// empty texts and its label stays empty.
struct StatusFlag {
    std::string_view Fault;
    std::string_view Ok;

    constexpr bool Used() const { return !Fault.empty(); }
};

inline constexpr int kStatusBits = 8;
using StatusFlagTable = std::array<StatusFlag, kStatusBits>;

// Indexed by bit: entry k stands for the value 2^k and is shown in Label3(k).
inline constexpr StatusFlagTable kStatus1Flags{{
    {"ADCS state = FAULT", "ADCS state = OK"},
    {"CAM state = FAULT", "CAM state = OK"},
    // The OK text has no word "state": that is how the beacon team wrote it.
    {"PL 5V state = FAULT", "PL 5V = OK"},
    {"PL 3V3 state = FAULT", "PL 3V3 state = OK"},
    {"COM 3V3 state = FAULT", "COM 3V3 state = OK"},
    {"CDHS BSW state = FAULT", "CDHS BSW state = OK"},
    {"CDHS B state = FAULT", "CDHS B state = OK"},
    {"CDHS A state = FAULT", "CDHS A state = OK"},
}};

// Status 2 reports only the batteries, in its upper four bits.
inline constexpr StatusFlagTable kStatus2Flags{{
    {},
    {},
    {},
    {},
    {"Batt B discharging = FAULT", "Batt B discharging = OK"},
    {"Batt B charging = FAULT", "Batt B charging = OK"},
    {"Batt A discharging = FAULT", "Batt A discharging = OK"},
    {"Batt A charging = FAULT", "Batt A charging = OK"},
}};

inline constexpr StatusFlagTable kStatus3Flags{{
    {"12V B regulator = FAULT", "12V B regulator = OK"},
    {"12V A regulator = FAULT", "12V A regulator = OK"},
    {"5V B regulator = FAULT", "5V B regulator = OK"},
    {"5V A regulator = FAULT", "5V A regulator = OK"},
    {"3V3 B regulator = FAULT", "3V3 B regulator = OK"},
    {"3V3 A regulator = FAULT", "3V3 A regulator = OK"},
    {"SPB B regulator = FAULT", "SPB B regulator = OK"},
    {"SPB A regulator = FAULT", "SPB A regulator = OK"},
}};

// The flag table of a status channel (one that carries status flags in the
// channel table), or nullptr for any other channel.
const StatusFlagTable* StatusFlagsOf(std::size_t channel);

// The text of bit `bit` for a status value: FAULT when set, OK when clear,
// empty when the channel does not use that bit.
std::string_view StatusFlagText(const StatusFlagTable& table, int bit, int value);

} // namespace vornak::window
