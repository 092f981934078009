/*
 * Compares the key made from each channel's label with a fixed list in channel order.
 */
#include "cli/jsonl_writer.h"

#include <gtest/gtest.h>

namespace vornak::exporter {
namespace {

TEST(SnakeCaseKey, EveryChannelGetsADistinctKey)
{
    const char* expected[] = {"error_code_1",   "error_code_2",     "error_code_3",     "time_in_safe_mode",
                              "main_bus_voltage", "status_1",       "status_2",         "status_3",
                              "batt_a_voltage", "batt_b_voltage",   "batt_a_temp",      "batt_b_temp",
                              "power_balance",  "firmware_version", "crash_counter",    "rf_power_forward",
                              "rf_power_reflect", "rx_signal_strength"};
    // A short name in the channel table is padded to seventeen characters, so a match also shows
    // that the padding leaves no trailing underscore.
    for (std::size_t i = 0; i < kChannelCount; ++i)
        EXPECT_EQ(SnakeCaseKey(Channels[i].Name), expected[i]);
}

} // namespace
} // namespace vornak::exporter
