#include "decoding/frame_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

namespace vornak {
namespace {

TEST(FrameTime, BeaconRangeInUtc)
{
    const auto first = UnixSecondsToDate(TimeEpochHigh + 0);
    const auto last = UnixSecondsToDate(TimeEpochHigh + 0xFFFFFFF);
    ASSERT_TRUE(first && last);
    EXPECT_EQ(IsoDateTimeText(*first), "2012-07-13T11:01:20Z");
    EXPECT_EQ(IsoDateTimeText(*last), "2021-01-14T08:25:35Z");
}

TEST(FrameTime, MachineTimeZoneNeverShiftsTheTime)
{
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    for (const char* zone : {"America/New_York", "Asia/Kolkata", "Pacific/Kiritimati", "UTC"}) {
        ::setenv("TZ", zone, 1);
        ::tzset();
        EXPECT_EQ(IsoDateTimeText(*UnixSecondsToDate(TimeEpochHigh)), "2012-07-13T11:01:20Z") << zone;
    }
    if (old)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST(FrameTime, ArithmeticFailureGivesNoDate)
{
    EXPECT_FALSE(UnixSecondsToDate(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(UnixSecondsToDate(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(UnixSecondsToDate(1e300));
    ASSERT_TRUE(UnixSecondsToDate(0));
    EXPECT_EQ(IsoDateTimeText(*UnixSecondsToDate(0)), "1970-01-01T00:00:00Z");
}

} // namespace
} // namespace vornak
