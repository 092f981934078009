#include "decoding/frame_time.h"

#include <gtest/gtest.h>

#include <clocale>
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
    EXPECT_EQ(DateTimeText(*first), "2012-07-13 11:01:20");
    EXPECT_EQ(DateTimeText(*last), "2021-01-14 08:25:35");
    EXPECT_EQ(IsoDateTimeText(*first), "2012-07-13T11:01:20Z");
}

TEST(FrameTime, MachineTimeZoneNeverShiftsTheTime)
{
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    for (const char* zone : {"America/New_York", "Asia/Kolkata", "Pacific/Kiritimati", "UTC"}) {
        ::setenv("TZ", zone, 1);
        ::tzset();
        EXPECT_EQ(DateTimeText(*UnixSecondsToDate(TimeEpochHigh)), "2012-07-13 11:01:20") << zone;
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

TEST(FrameTime, UserLocaleFormatsShortDateAndTimeWithSeconds)
{
    const std::string saved = std::setlocale(LC_TIME, nullptr);
    if (std::setlocale(LC_TIME, "de_DE.UTF-8") == nullptr && std::setlocale(LC_TIME, "en_US.UTF-8") == nullptr)
        GTEST_SKIP() << "no user locale installed on this machine";
    const std::string text = DateTimeText(*UnixSecondsToDate(TimeEpochHigh));
    std::setlocale(LC_TIME, saved.c_str());
    EXPECT_NE(text, "2012-07-13 11:01:20");
    EXPECT_NE(text.find("11:01:20"), std::string::npos) << text;
    EXPECT_NE(text.find("12"), std::string::npos) << text;
}

} // namespace
} // namespace vornak
