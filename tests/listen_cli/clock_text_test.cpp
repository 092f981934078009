/*
 * Checks the conversion of ISO time text to milliseconds since 1970 UTC, and of milliseconds back
 * to a clock time or a full UTC text. Text that is no valid time gives an empty optional. Times
 * before 1970 are negative and must work in both directions.
 */
#include "cli/listen/clock_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vornak::listen {
namespace {

// 2026-12-13T01:02:03Z, worked out apart from the code: 20,800 days plus 3,723 s.
constexpr std::int64_t kSampleStartMs = 1'797'123'723'000;

struct IsoCase {
    const char* Text;
    // An empty value means the text must be refused. Zero cannot serve for that, as it is the
    // valid result for the start of 1970.
    std::optional<std::int64_t> Ms;
};

class IsoTime : public ::testing::TestWithParam<IsoCase> {};

TEST_P(IsoTime, ReadsAsMillisecondsSince1970Utc)
{
    EXPECT_EQ(ParseIsoTime(GetParam().Text), GetParam().Ms) << GetParam().Text;
}

// An offset is taken away to reach UTC: 03:02:03+02:00 is 01:02:03, and 23:32:03-0130 moves on 90
// minutes into the next day. Digits past the milliseconds are cut, so ,1239 gives 123. February 29
// passes in 2024 but not in 2023.
INSTANTIATE_TEST_SUITE_P(
    Texts, IsoTime,
    ::testing::Values(IsoCase{"1970-01-01T00:00:00Z", 0}, IsoCase{"1969-12-31T23:59:59Z", -1000},
                      IsoCase{"2026-12-13T01:02:03Z", kSampleStartMs},
                      IsoCase{"2026-12-13t01:02:03z", kSampleStartMs},
                      IsoCase{"2026-12-13 01:02:03", kSampleStartMs}, // no zone: UTC
                      IsoCase{"2026-12-13T01:02:03.25Z", kSampleStartMs + 250},
                      IsoCase{"2026-12-13T01:02:03,1239Z", kSampleStartMs + 123},
                      IsoCase{"2026-12-13T03:02:03+02:00", kSampleStartMs},
                      IsoCase{"2026-12-12T23:32:03-0130", kSampleStartMs},
                      IsoCase{"2024-02-29T00:00:00Z", 1'709'164'800'000},
                      IsoCase{"2023-02-29T00:00:00Z", std::nullopt}, IsoCase{"2026-13-01T00:00:00Z", std::nullopt},
                      IsoCase{"2026-12-13T24:00:00Z", std::nullopt}, IsoCase{"2026-12-13T01:60:00Z", std::nullopt},
                      IsoCase{"2026-12-13", std::nullopt}, IsoCase{"2026-12-13T01:02Z", std::nullopt},
                      IsoCase{"2026-12-13T01:02:03.Z", std::nullopt},
                      IsoCase{"2026-12-13T01:02:03ZZ", std::nullopt},
                      IsoCase{"2026-12-13T01:02:03+2", std::nullopt}, IsoCase{"26-12-13T01:02:03Z", std::nullopt},
                      IsoCase{"yesterday", std::nullopt}, IsoCase{"", std::nullopt}));

TEST(ClockText, ShowsTheTimeOfDayWithSecondsCut)
{
    EXPECT_EQ(ClockText(0), "00:00:00");
    // This is one millisecond short of an hour; rounding would show 01:00:00.
    EXPECT_EQ(ClockText(3'599'999), "00:59:59");
    EXPECT_EQ(ClockText(kSampleStartMs + 999), "01:02:03");
    EXPECT_EQ(ClockText(86'400'000 + 45'296'000), "12:34:56"); // a recording longer than a day wraps
    // A negative time counts back from midnight, so one second before 1970 is the last second of a
    // day. A plain remainder would be negative here.
    EXPECT_EQ(ClockText(-1000), "23:59:59");
}

TEST(UtcText, IsIsoWithMilliseconds)
{
    EXPECT_EQ(UtcText(0), "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(UtcText(kSampleStartMs + 250), "2026-12-13T01:02:03.250Z");
    EXPECT_EQ(UtcText(1'709'164'800'000 - 1), "2024-02-28T23:59:59.999Z");
    // Each part must round down, not towards zero: -1 ms is 999 ms into the last second of 1969.
    EXPECT_EQ(UtcText(-1), "1969-12-31T23:59:59.999Z");
}

} // namespace
} // namespace vornak::listen
