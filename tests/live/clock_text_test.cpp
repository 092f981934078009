/*
 * Checks the two HH:MM:SS texts, one taken from a UTC time point and one from a count of seconds
 * since a recording began.
 */
#include "live/clock_text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace vornak::live {
namespace {

using namespace std::chrono;

TEST(UtcClockText, GivesTheUtcSecondOfTheDay)
{
    // 2026-12-13 is day 20,800 after 1970-01-01; 86,399 s is 23:59:59.
    const system_clock::time_point at{seconds{20800LL * 86400 + 86399} + milliseconds{999}};
    // The 999 ms are cut off; rounding up would reach second 86,400 and no longer read 23:59:59.
    EXPECT_EQ(UtcClockText(at), "23:59:59");
    EXPECT_EQ(UtcClockText(system_clock::time_point{seconds{20800LL * 86400 + 3600 + 2 * 60 + 3}}), "01:02:03");
}

TEST(ElapsedClockText, CountsFromTheRecordingsStart)
{
    EXPECT_EQ(ElapsedClockText(0.0), "00:00:00");
    EXPECT_EQ(ElapsedClockText(83.9), "00:01:23");
    EXPECT_EQ(ElapsedClockText(3 * 3600 + 5.0), "03:00:05");
}

} // namespace
} // namespace vornak::live
