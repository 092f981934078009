#include "input/pasted_text.h"

#include "support/sample_frames.h"

#include <gtest/gtest.h>

#include <string>

namespace vornak {
namespace {

using samples::kNormalisedTFrame;
using samples::kReceivedTFrame;

TEST(ParsePastedText, EmptyTextGivesNoLines)
{
    FrameStore store;
    EXPECT_EQ(ParsePastedText(store, "").TotalLines, 0u);
    EXPECT_EQ(store.FrameCount(), 0);
}

TEST(ParsePastedText, ThreeLinesOnlySecondAFrame)
{
    FrameStore store;
    const std::string text = "hello\r\n" + std::string(kReceivedTFrame) + "\r\nde qf2hv";
    EXPECT_EQ(ParsePastedText(store, text).TotalLines, 3u);
    EXPECT_EQ(store.FrameCount(), 3);
    EXPECT_EQ(store.Frames(1).Raw, "HELLO");
    EXPECT_EQ(store.Frames(1).Time, "");
    EXPECT_EQ(store.Frames(2).Raw, kNormalisedTFrame);
    EXPECT_EQ(store.Frames(2).Time, "2015-07-13 12:44:49");
    EXPECT_DOUBLE_EQ(store.Frames(2).Values[4], 0.0199 * 174);
    EXPECT_EQ(store.Frames(3).Raw, "DEQF2HV");
}

TEST(ParsePastedText, PastedTextEndingInLineBreakAddsEmptyRecord)
{
    for (const char* end : {"\r\n", "\n", "\r"}) {
        FrameStore store;
        ParsePastedText(store, std::string(kReceivedTFrame) + end);
        EXPECT_EQ(store.FrameCount(), 2) << "line end " << testing::PrintToString(end);
        EXPECT_EQ(store.Frames(1).Raw, kNormalisedTFrame);
        EXPECT_EQ(store.Frames(2), FrameRecord{});
    }
}

TEST(ParsePastedText, LfAndCrEndLinesLikeCrLf)
{
    const std::string frame(kReceivedTFrame);
    for (const char* end : {"\r\n", "\n", "\r"}) {
        FrameStore store;
        ParsePastedText(store, frame + end + frame);
        EXPECT_EQ(store.FrameCount(), 2) << testing::PrintToString(end);
        EXPECT_EQ(store.Frames(2).Raw, kNormalisedTFrame);
    }
}

TEST(ParsePastedText, ClockTimeAheadOfCallSignIsCut)
{
    FrameStore store;
    ParsePastedText(store, "12:34:56 " + std::string(kReceivedTFrame));
    EXPECT_EQ(store.Frames(1).Raw, kNormalisedTFrame);
    EXPECT_EQ(store.Frames(1).Time, "2015-07-13 12:44:49");
}

TEST(ParsePastedText, LineBecomesFrameOnlyWhenItsLengthIsReached)
{
    const std::string frame(kNormalisedTFrame);
    FrameStore store;
    ParsePastedText(store, frame.substr(0, 45));
    EXPECT_EQ(store.Frames(1).Time, "");
    ParsePastedText(store, frame);
    EXPECT_EQ(store.Frames(1).Time, "2015-07-13 12:44:49");
    ParsePastedText(store, frame + "5");
    EXPECT_EQ(store.Frames(1).Time, "");
    EXPECT_EQ(store.Frames(1).Values[4], 0.0);
}

TEST(ParsePastedText, ShorterTextLeavesNothingOfTheLongerOne)
{
    FrameStore store;
    const std::string frame(kReceivedTFrame);
    ParsePastedText(store, frame + "\n" + frame + "\n" + frame);
    ParsePastedText(store, "x");
    EXPECT_EQ(store.FrameCount(), 1);
    EXPECT_EQ(store.Frames(2), FrameRecord{});
    EXPECT_EQ(store.Frames(3), FrameRecord{});
}

TEST(ParsePastedText, MoreThanHundredLinesKeepsFirstHundredAndCountsAll)
{
    std::string text;
    for (int i = 1; i <= 250; ++i)
        text += "line " + std::to_string(i) + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
    FrameStore store;
    EXPECT_EQ(ParsePastedText(store, text).TotalLines, 251u); // the last break opens line 251
    EXPECT_EQ(store.FrameCount(), 100);
    EXPECT_EQ(store.Frames(100).Raw, "LINE100");
}

TEST(ParsePastedText, AnyBytesAreTakenWithoutHarm)
{
    std::string bytes;
    for (int i = 0; i < 4096; ++i)
        bytes.push_back(static_cast<char>((i * 7919) % 256));
    FrameStore store;
    const auto summary = ParsePastedText(store, bytes);
    EXPECT_GT(summary.TotalLines, 1u);
    EXPECT_LE(store.FrameCount(), 100);
}

} // namespace
} // namespace vornak
