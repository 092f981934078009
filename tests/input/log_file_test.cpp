/*
 * Checks how a log on disk fills a FrameStore and gets a companion file beside it. Each test
 * writes its log into the fixture's folder, loads it whole, loads its head or counts its lines,
 * and then inspects the result and the store. Tests that load twice into the same store or folder
 * show what a later load replaces. Pasted text and a second store serve as yardsticks where two
 * routes must agree.
 */
#include "input/log_file.h"

#include "input/companion_file.h"
#include "input/pasted_text.h"
#include "support/sample_frames.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace vornak {
namespace {

using samples::kNormalisedTFrame;
using samples::kReceivedTFrame;

class LoadLogFileTest : public testing_files::TempFolder {
protected:
    FrameStore store_;
};

TEST_F(LoadLogFileTest, SingleFrameLogIsDecodedAndGetsCompanion)
{
    // The final CR LF ends the only line and opens no second one, so both the total and the record
    // count stay at 1. Pasting the same text would give two records.
    const auto log = Write("beacon.txt", std::string(kReceivedTFrame) + "\r\n");
    const LogLoadResult result = LoadLogFile(store_, log);
    EXPECT_EQ(result.Read, LogReadOutcome::Read);
    EXPECT_EQ(result.Companion, CompanionOutcome::Written);
    EXPECT_EQ(result.TotalLines, 1u);
    EXPECT_EQ(store_.FrameCount(), 1);
    EXPECT_EQ(store_.Frames(1).Raw, kNormalisedTFrame);
    EXPECT_EQ(Read(folder_ / "beacon.info"), CompanionFileText());
}

TEST_F(LoadLogFileTest, LogLineDecodesExactlyLikeThePastedLine)
{
    // The line has no final break, because a pasted one would add an empty second record. The
    // comparison covers the whole record, not just its text.
    const std::string line = "qz9k/b t5a3b2c1 w3 ua tt twsn ae a5 f0 0f zn zn 5h 6t hm u s ss w6 5n tt";
    LoadLogFile(store_, Write("beacon.txt", line));
    FrameStore pasted;
    ParsePastedText(pasted, line);
    EXPECT_EQ(store_.Frames(1), pasted.Frames(1));
}

TEST_F(LoadLogFileTest, NonFrameLinesUseRecordNumbersAndStayEmpty)
{
    // The text mixes LF, CR and CR LF, which makes four lines. A line's number is its record
    // number, so a line that is no frame still takes a place but leaves the record at its
    // defaults. A pasted line of that kind would keep its text.
    const std::string text = "12:34 " + std::string(kReceivedTFrame) + "\n" + std::string(kReceivedTFrame) +
                             "\rnoise\r\n" + std::string(samples::kNormalisedEFrame) + "\n";
    const LogLoadResult result = LoadLogFile(store_, Write("beacon.txt", text));
    EXPECT_EQ(result.TotalLines, 4u);
    EXPECT_EQ(store_.FrameCount(), 4);
    // no colon cut for log lines: the clock time stays and the line is no frame
    EXPECT_EQ(store_.Frames(1), FrameRecord{});
    EXPECT_EQ(store_.Frames(2).Raw, kNormalisedTFrame);
    EXPECT_EQ(store_.Frames(3), FrameRecord{});
    EXPECT_EQ(store_.Frames(4).ReceivedTime, "12AB34Z");
}

TEST_F(LoadLogFileTest, LoadClearsRecordsOfThePreviousLoad)
{
    // The log has as many lines as the earlier paste, and neither is a frame. Nothing is written
    // into records 1 and 2, so only clearing them removes the old frames.
    ParsePastedText(store_, std::string(kReceivedTFrame) + "\n" + std::string(kReceivedTFrame));
    LoadLogFile(store_, Write("beacon.txt", "noise\nnoise\n"));
    EXPECT_EQ(store_.FrameCount(), 2);
    EXPECT_EQ(store_.Frames(1), FrameRecord{});
    EXPECT_EQ(store_.Frames(2), FrameRecord{});
}

TEST_F(LoadLogFileTest, EmptyLogGivesNoRecords)
{
    // An empty file counts as read; the lack of lines shows only in the counts.
    const LogLoadResult result = LoadLogFile(store_, Write("empty.txt", ""));
    EXPECT_EQ(result.Read, LogReadOutcome::Read);
    EXPECT_EQ(result.TotalLines, 0u);
    EXPECT_EQ(store_.FrameCount(), 0);
}

TEST_F(LoadLogFileTest, OpeningTwiceRewritesTheSameCompanion)
{
    const auto log = Write("beacon.txt", std::string(kReceivedTFrame));
    LoadLogFile(store_, log);
    // Replacing the companion's content in between proves that the second load writes it again and
    // does not keep a file that is already there.
    Write("beacon.info", "edited");
    LoadLogFile(store_, log);
    EXPECT_EQ(Read(folder_ / "beacon.info"), CompanionFileText());
}

TEST_F(LoadLogFileTest, LongLogKeepsFirstHundredAndCountsEveryLine)
{
    std::string text;
    // The store holds 100 records, so 900 lines find no room, yet the total must include them.
    for (int i = 0; i < 1000; ++i)
        text += std::string(kReceivedTFrame) + "\n";
    const LogLoadResult result = LoadLogFile(store_, Write("long.txt", text));
    EXPECT_EQ(result.TotalLines, 1000u);
    EXPECT_EQ(store_.FrameCount(), 100);
    EXPECT_EQ(store_.Frames(100).Raw, kNormalisedTFrame);
}

TEST_F(LoadLogFileTest, HeadLoadStopsAfterTheStoreIsFullAndSaysMoreFollow)
{
    // Empty lines after record 100 do not count as more: "\n\n" gives false, while "\n\nx\ny\n"
    // gives true because x follows them. The total stays at 100 either way, as a head load does
    // not count what lies beyond.
    struct Case {
        std::string Tail; // after 100 frames and a line break
        bool More;
    };
    std::string hundred;
    for (int i = 0; i < 100; ++i)
        hundred += std::string(kReceivedTFrame) + "\n";
    for (const Case& c : {Case{"", false}, Case{"\n\n", false}, Case{"x", true}, Case{"\n\nx\ny\n", true}}) {
        const LogLoadResult result = LoadLogHead(store_, Write("head.txt", hundred + c.Tail));
        EXPECT_EQ(result.Read, LogReadOutcome::Read);
        EXPECT_EQ(result.Companion, CompanionOutcome::Written);
        EXPECT_EQ(result.MoreLinesFollow, c.More) << testing::PrintToString(c.Tail);
        EXPECT_EQ(result.TotalLines, 100u);
        EXPECT_EQ(store_.FrameCount(), 100);
        EXPECT_EQ(store_.Frames(100).Raw, kNormalisedTFrame);
    }
}

TEST_F(LoadLogFileTest, HeadLoadOfAShortLogIsTheWholeLoad)
{
    // With two lines the store never fills, so the head load reaches the end of the log and its
    // total is the real one. The whole load goes into a separate store, so that both results exist
    // side by side.
    const auto log = Write("short.txt", "noise\n" + std::string(kReceivedTFrame) + "\n");
    const LogLoadResult head = LoadLogHead(store_, log);
    FrameStore whole;
    const LogLoadResult full = LoadLogFile(whole, log);
    EXPECT_FALSE(head.MoreLinesFollow);
    EXPECT_EQ(head.TotalLines, full.TotalLines);
    EXPECT_EQ(store_.Frames(2), whole.Frames(2));
}

TEST_F(LoadLogFileTest, CountMatchesTheWholeLoadsNotice)
{
    // The 120 lines lie past the store's 100, where empty lines stop adding to the total. Counting
    // and loading must treat each tail alike, so the two totals are compared with each other and
    // not with a fixed number.
    for (const std::string tail : {"", "\n", "\n\n\n", "x\n\ny"}) {
        std::string text;
        for (int i = 0; i < 120; ++i)
            text += "line\r\n";
        text += tail;
        const auto log = Write("count.txt", text);
        const LogLineCount count = CountLogLines(log, {});
        EXPECT_FALSE(count.Error);
        EXPECT_EQ(count.TotalLines, LoadLogFile(store_, log).TotalLines) << testing::PrintToString(tail);
    }
}

TEST_F(LoadLogFileTest, CountStopsWhenAskedAndSaysSo)
{
    std::stop_source stop;
    // The stop is requested before counting begins, so the result does not depend on timing. A
    // missing file must report its own error and not look like a stop or an empty log.
    stop.request_stop();
    const LogLineCount count = CountLogLines(Write("count.txt", std::string(1000, '\n')), stop.get_token());
    EXPECT_EQ(count.Error, std::errc::operation_canceled);
    EXPECT_EQ(CountLogLines(folder_ / "gone.txt", {}).Error, std::errc::no_such_file_or_directory);
}

} // namespace
} // namespace vornak
