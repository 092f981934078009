// A heard transmission behind its clock time, and what a paste makes of it.
#include "decoding/heard_line.h"
#include "decoding/beacon_line.h"

#include <gtest/gtest.h>

#include <string>

namespace vornak {
namespace {

const std::string kFrame = "QZ9K/B T5A3B2C1 W3 UA TT TWSN AE A5 F0 0F ZN ZN 5H 6T HM U S SS W6 5N TT";

struct LineCase {
    const char* Heard;
    const char* Expected;
};

class HeardLineCases : public testing::TestWithParam<LineCase> {};

TEST_P(HeardLineCases, PutsTheClockAheadAndKeepsADoubtfulMarkPastTheCut)
{
    EXPECT_EQ(HeardLine("12:34:56", GetParam().Heard), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, HeardLineCases,
    testing::Values(LineCase{"QZ9K/B T5A3B2C1 W3", "12:34:56 QZ9K/B T5A3B2C1 W3"},
                      LineCase{"?QZ9K/B T5A3?2C1 W3", "12:34:56 ?QZ9K/B ?T5A3?2C1 W3"},
                      LineCase{"?QZ9K/BT5A3?2C1", "12:34:56 ?QZ9K/B?T5A3?2C1"},
                      LineCase{"?QZ9?/B T5A3B2C1", "12:34:56 ?QZ9?/B T5A3B2C1"},
                      LineCase{"?QZ9K/B", "12:34:56 ?QZ9K/B?"}));

// What the input box makes of the line: a sure frame stays a frame behind its
// clock time; a doubtful one of the same length never becomes one.
TEST(HeardLine, PasteReadsASureFrameAndNeverADoubtfulOne)
{
    const std::string sure = HeardLine("12:34:56", kFrame);
    EXPECT_EQ(KindOfLine(NormaliseLine(sure, true)), LineKind::TFrame);

    std::string doubtful = "?" + kFrame;
    doubtful[doubtful.find("B2C1")] = '?';
    const std::string normalised = NormaliseLine(HeardLine("12:34:56", doubtful), true);
    EXPECT_EQ(normalised.front(), '?');
    EXPECT_EQ(KindOfLine(normalised), LineKind::Other);

    const std::string doubtfulE = "?QZ9K/B E5A3B2C1 W3 UA TT TWSN AE A5 F0 0F ZN Z?";
    EXPECT_EQ(KindOfLine(NormaliseLine(HeardLine("00:00:01", doubtfulE), true)), LineKind::Other);
}

} // namespace
} // namespace vornak
