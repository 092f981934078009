/*
 * Checks the step from a beacon's second count to a UTC date and its ISO text. UnixSecondsToDate
 * takes a double and gives no date when the number cannot be represented; otherwise its result
 * goes to IsoDateTimeText. CivilDateOfDay does the calendar arithmetic on whole days and is
 * compared with the standard library.
 */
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
    // Stops the test here if either date is missing, because both are dereferenced below.
    ASSERT_TRUE(first && last);
    EXPECT_EQ(IsoDateTimeText(*first), "2012-07-13T11:01:20Z");
    EXPECT_EQ(IsoDateTimeText(*last), "2021-01-14T08:25:35Z");
}

TEST(FrameTime, MachineTimeZoneNeverShiftsTheTime)
{
    const char* old = std::getenv("TZ");
    // The text is copied because setenv may invalidate the pointer that getenv returned. The old
    // zone is put back afterwards, since the environment is shared by the whole process.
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
    // Finite, but far beyond any 64-bit count of seconds, so a check for NaN and infinity alone
    // would not catch it.
    EXPECT_FALSE(UnixSecondsToDate(1e300));
    ASSERT_TRUE(UnixSecondsToDate(0));
    EXPECT_EQ(IsoDateTimeText(*UnixSecondsToDate(0)), "1970-01-01T00:00:00Z");
}

// The exporter's dates come from a days-to-civil computation; the standard
// library's calendar is the independent yardstick, over four centuries
// either side of the epoch (leap years, century rules, negative days).
TEST(FrameTime, CivilDateOfEveryDayAgreesWithTheStandardCalendar)
{
    using namespace std::chrono;
    // 146097 days are one full 400-year cycle of the Gregorian calendar, so the range contains
    // each leap-year rule, on negative days too.
    for (std::int64_t day = -146097; day <= 146097 * 2; ++day) {
        const year_month_day expected{sys_days{days{day}}};
        const CivilDate date = CivilDateOfDay(day);
        ASSERT_EQ(date.Year, static_cast<int>(expected.year())) << "day " << day;
        ASSERT_EQ(date.Month, static_cast<unsigned>(expected.month())) << "day " << day;
        ASSERT_EQ(date.Day, static_cast<unsigned>(expected.day())) << "day " << day;
    }
}

TEST(FrameTime, IsoTextAroundLeapDaysAndYearEnds)
{
    // The year 2000 is divisible by 400 and so keeps its 29 February, unlike other century years.
    const struct {
        std::int64_t Seconds;
        const char* Text;
    } cases[] = {{951782400, "2000-02-29T00:00:00Z"}, {1330559999, "2012-02-29T23:59:59Z"},
                 {1356998399, "2012-12-31T23:59:59Z"}, {-1, "1969-12-31T23:59:59Z"}};
    for (const auto& c : cases)
        EXPECT_EQ(IsoDateTimeText(FrameInstant{std::chrono::seconds{c.Seconds}}), c.Text) << c.Seconds;
}

} // namespace
} // namespace vornak
