/*
 * Checks how pasted text is cut into lines and turned into records with normalised text, a kind
 * and decoded values. A line that is no frame keeps its text, and a final line break opens an
 * empty record while the store has room. Records end at 100 although counting goes on. A further
 * paste into the same store replaces the earlier one, and the parameterised cases load the same
 * bytes as a log to compare the totals.
 */
#include "input/pasted_text.h"

#include "input/log_file.h"
#include "support/temp_folder.h"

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
    // Normalising turns letters to capitals and drops spaces, so "de qf2hv" is stored as
    // "DEQF2HV". Records are numbered from 1 in line order, frame or not.
    const std::string text = "hello\r\n" + std::string(kReceivedTFrame) + "\r\nde qf2hv";
    EXPECT_EQ(ParsePastedText(store, text).TotalLines, 3u);
    EXPECT_EQ(store.FrameCount(), 3);
    EXPECT_EQ(store.Frames(1).Raw, "HELLO");
    EXPECT_EQ(store.Frames(1).Kind, LineKind::Other);
    EXPECT_EQ(store.Frames(2).Raw, kNormalisedTFrame);
    EXPECT_EQ(store.Frames(2).Kind, LineKind::TFrame);
    // The test must stop here if there is no time, because the next line dereferences it.
    ASSERT_TRUE(store.Frames(2).Instant);
    EXPECT_EQ(IsoDateTimeText(*store.Frames(2).Instant), "2015-07-13T12:44:49Z");
    EXPECT_NEAR(store.Frames(2).Values[4], 3.4626, 1e-9);
    EXPECT_EQ(store.Frames(3).Raw, "DEQF2HV");
}

TEST(ParsePastedText, PastedTextEndingInLineBreakAddsEmptyRecord)
{
    // The break is the last thing in the text, so record 2 stands for the line it opens and equals
    // a default record. PrintToString makes the control characters readable in a failure message.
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
        // No break follows the second frame, so the count is exactly 2. Taking CR LF for two
        // breaks would give 3.
        ParsePastedText(store, frame + end + frame);
        EXPECT_EQ(store.FrameCount(), 2) << testing::PrintToString(end);
        EXPECT_EQ(store.Frames(2).Raw, kNormalisedTFrame);
    }
}

TEST(ParsePastedText, ClockTimeAheadOfCallSignIsCut)
{
    FrameStore store;
    // The clock time holds two colons, and all of it must go, not just the part up to the first.
    // In a log such a time stays and keeps the line from being a frame.
    ParsePastedText(store, "12:34:56 " + std::string(kReceivedTFrame));
    EXPECT_EQ(store.Frames(1).Raw, kNormalisedTFrame);
    EXPECT_EQ(store.Frames(1).Kind, LineKind::TFrame);
}

TEST(ParsePastedText, LineBecomesFrameOnlyWhenItsLengthIsReached)
{
    const std::string frame(kNormalisedTFrame);
    FrameStore store;
    // The length must match exactly: the first 45 characters are no frame, the full text is one,
    // and a single added character makes it Other again. The last check shows that a value decoded
    // by the parse before does not linger.
    ParsePastedText(store, frame.substr(0, 45));
    EXPECT_EQ(store.Frames(1).Kind, LineKind::Other);
    ParsePastedText(store, frame);
    EXPECT_EQ(store.Frames(1).Kind, LineKind::TFrame);
    ParsePastedText(store, frame + "5");
    EXPECT_EQ(store.Frames(1).Kind, LineKind::Other);
    EXPECT_EQ(store.Frames(1).Values[4], 0.0);
}

TEST(ParsePastedText, LengthCountsCharactersAsTheUserSeesThem)
{
    // 45 letters T and one sharp s: 46 characters, 47 bytes.
    FrameStore store;
    // Counting bytes would turn both verdicts round: 47 would be too long for this line, and 46
    // would let the next one pass as a frame.
    ParsePastedText(store, std::string(45, 'T') + "\xC3\x9F");
    EXPECT_EQ(store.Frames(1).Kind, LineKind::TFrame);
    // 44 letters T and one e acute: 45 characters, 46 bytes.
    ParsePastedText(store, std::string(44, 'T') + "\xC3\xA9");
    EXPECT_EQ(store.Frames(1).Kind, LineKind::Other);
}

TEST(ParsePastedText, ShorterTextLeavesNothingOfTheLongerOne)
{
    FrameStore store;
    const std::string frame(kReceivedTFrame);
    // The count falls from 3 to 1. Records past the count can still be read, and they must be
    // blank, not hold the old frames.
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
    EXPECT_EQ(ParsePastedText(store, text).TotalLines, 250u); // the empty line 251 is not counted
    EXPECT_EQ(store.FrameCount(), 100);
    EXPECT_EQ(store.Frames(100).Raw, "LINE100");
}

struct NoticeCase {
    const char* Name;
    int Lines;            // lines that hold a frame
    std::string After;    // what follows the last of them
    std::uint64_t Total;  // what the notice says for the text and for the same bytes as a log
};

class LinesBeyondTheStore : public testing_files::TempFolder,
                            public testing::WithParamInterface<NoticeCase> {};

// Pasting and opening the same lines report the same total; a final line
// break, or empty lines, past record 100 add nothing to it.
TEST_P(LinesBeyondTheStore, PasteAndLogReportTheSameTotal)
{
    std::string text;
    // Breaks go only between the frames, so After alone decides how the text ends.
    for (int i = 0; i < GetParam().Lines; ++i)
        text += (i > 0 ? "\r\n" : "") + std::string(kReceivedTFrame);
    text += GetParam().After;

    FrameStore pasted;
    EXPECT_EQ(ParsePastedText(pasted, text).TotalLines, GetParam().Total);
    FrameStore opened;
    EXPECT_EQ(LoadLogFile(opened, Write("beacon.txt", text)).TotalLines, GetParam().Total);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LinesBeyondTheStore,
    testing::Values(NoticeCase{"HundredEndingInBreak", 100, "\r\n", 100},
                    NoticeCase{"HundredWithoutBreak", 100, "", 100},
                    NoticeCase{"HundredFiftyEndingInBreak", 150, "\r\n", 150},
                    NoticeCase{"HundredFiftyWithoutBreak", 150, "", 150},
                    NoticeCase{"HundredThenEmptyLines", 100, "\r\n\r\n\r\n", 100},
                    NoticeCase{"HundredThenEmptyLineAndOneMore", 100, "\r\n\r\nx", 101}),
    [](const testing::TestParamInfo<NoticeCase>& named) { return std::string(named.param.Name); });

TEST(ParsePastedText, NinetyNineLinesEndingInBreakStillGiveTheEmptyHundredthRecord)
{
    std::string text;
    for (int i = 0; i < 99; ++i)
        text += std::string(kReceivedTFrame) + "\r\n";
    FrameStore store;
    ParsePastedText(store, text);
    EXPECT_EQ(store.FrameCount(), 100);
    EXPECT_EQ(store.Frames(100).Raw, "");
}

TEST(ParsePastedText, AnyBytesAreTakenWithoutHarm)
{
    std::string bytes;
    // 7919 is odd, so any 256 steps in a row give each byte value once, and 4096 steps give each
    // 16 times. That includes CR, LF and zero, which is why more than one line is certain.
    for (int i = 0; i < 4096; ++i)
        bytes.push_back(static_cast<char>((i * 7919) % 256));
    FrameStore store;
    const auto summary = ParsePastedText(store, bytes);
    EXPECT_GT(summary.TotalLines, 1u);
    EXPECT_LE(store.FrameCount(), 100);
}

} // namespace
} // namespace vornak
