/*
 * Pins down the channel table that the decoder's values are labelled with. Index i means the same
 * channel in the names, captions, display classes, status numbers and JSON keys, so moving an
 * entry breaks several of these tests at once. The captions are built from the padded names, while
 * the JSON keys are stored as text of their own.
 */
#include "decoding/channel_table.h"

#include <gtest/gtest.h>

namespace vornak {
namespace {

TEST(ChannelTable, NamesArePaddedToSeventeenExceptTheLongOne)
{
    for (std::size_t i = 0; i < kChannelCount; ++i) {
        const std::string_view name = Channels[i].Name;
        if (i == 17) {
            EXPECT_EQ(name, "RX signal strength");
            EXPECT_EQ(name.size(), 18u);
        } else {
            EXPECT_EQ(name.size(), 17u) << "channel " << i;
        }
    }
}

TEST(ChannelTable, CaptionAddsUnitInBracketsOnlyWhenThereIsOne)
{
    // The name is padded to seventeen characters but the caption is not: the padding has to go
    // before the unit is added.
    EXPECT_EQ(ChannelCaption(0), "Error Code 1");
    EXPECT_EQ(ChannelCaption(1), "Error Code 2 [V]");
    EXPECT_EQ(ChannelCaption(3), "Time in Safe Mode [m]");
    EXPECT_EQ(ChannelCaption(4), "Main Bus Voltage [V]");
    EXPECT_EQ(ChannelCaption(12), "Power Balance");
    EXPECT_EQ(ChannelCaption(17), "RX signal strength [dBm]");
}

TEST(ChannelTable, DisplayClassesFollowTheChannel)
{
    const std::size_t flagged[] = {5, 6, 7};
    const std::size_t decimals[] = {4, 8, 9, 10, 11, 15, 16, 17};
    for (std::size_t i : flagged)
        EXPECT_EQ(Channels[i].Display, DisplayClass::IntegerAndFlags) << i;
    for (std::size_t i : decimals)
        EXPECT_EQ(Channels[i].Display, DisplayClass::TwoDecimals) << i;
    // The three lists together name each of the 18 channels exactly once.
    for (std::size_t i : {0, 1, 2, 3, 12, 13, 14})
        EXPECT_EQ(Channels[i].Display, DisplayClass::Integer) << i;
}

TEST(ChannelTable, StatusFlagsAreCarriedByStatusOneToThreeInOrder)
{
    EXPECT_EQ(kStatusChannelCount, 3);
    for (std::size_t i = 0; i < kChannelCount; ++i) {
        // Channels 5, 6 and 7 map to status numbers 0, 1 and 2; -1 marks a channel without flags.
        const int expected = i == 5 ? 0 : i == 6 ? 1 : i == 7 ? 2 : -1;
        EXPECT_EQ(StatusChannelNumber(i), expected) << "channel " << i;
        EXPECT_EQ(CarriesStatusFlags(i), expected >= 0) << "channel " << i;
    }
    // The index just past the end is answered with false and must not read beyond the table.
    EXPECT_FALSE(CarriesStatusFlags(kChannelCount));
}

// The keys are part of the JSON Lines format: a renamed label must not move them.
TEST(ChannelTable, JsonKeysAreFixed)
{
    const char* expected[kChannelCount] = {
        "error_code_1",   "error_code_2",   "error_code_3",  "time_in_safe_mode", "main_bus_voltage",
        "status_1",       "status_2",       "status_3",      "batt_a_voltage",    "batt_b_voltage",
        "batt_a_temp",    "batt_b_temp",    "power_balance", "firmware_version",  "crash_counter",
        "rf_power_forward", "rf_power_reflect", "rx_signal_strength"};
    for (std::size_t i = 0; i < kChannelCount; ++i)
        EXPECT_EQ(Channels[i].Key, expected[i]) << "channel " << i;
}

} // namespace
} // namespace vornak
