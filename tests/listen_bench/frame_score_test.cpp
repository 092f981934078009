/*
 * Checks how decoder output is scored against frames known to have been sent. The truth is one T
 * frame and one E frame with their times in seconds or any other unit shared with the printed
 * lines. ScoreByTime pairs lines by when they were heard, ScoreByText by how close their text is.
 * SplitAtCallSign turns a running stream into separate printed lines.
 */
#include "bench/listen/frame_score.h"
#include "bench/listen/peer_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vornak::listen_bench {
namespace {

// Scores count neither spaces nor the call sign: kT has 52 characters without spaces, less 6 for
// QZ9K/B leaves 46, and kE has 43, which leaves 37.
const std::string kT = "QZ9K/B T5A3B2C1 W3 UA TT TWSN AE A5 F0 0F ZN ZN 5H 6T HM U S SS W6 5N TT";
const std::string kE = "QZ9K/B E12AB34Z 0123 4567 89AB CDEF 0123 4567 89AB C";
// kT with its last field's T heard as an E (a dash heard as a dot).
const std::string kTOneOff = "QZ9K/B T5A3B2C1 W3 UA TT TWSN AE A5 F0 0F ZN ZN 5H 6T HM U S SS W6 5N TE";

const std::vector<TruthLine> kTruth{{kT, 3, 50}, {kE, 53, 90}};

TEST(EditDistance, CountsInsertionsDeletionsAndSubstitutions)
{
    EXPECT_EQ(EditDistance("KITTEN", "SITTING"), 3U);
    EXPECT_EQ(EditDistance("", "ABC"), 3U);
    EXPECT_EQ(EditDistance("ABC", "ABC"), 0U);
    EXPECT_EQ(EditDistance("T5A3", "T5?3"), 1U);
}

TEST(ScoreByTime, ExactCopiesCountAndUnresolvedLinesAreNeverWrong)
{
    // The times need not match exactly. In the second line the ? ahead of the call sign costs
    // nothing, while the one in place of the 3 costs one error; being unresolved, the line is not
    // wrong.
    const Score score =
        ScoreByTime(kTruth, {{kT, 3.1, 49.9}, {"?QZ9K/B E12AB?4Z 0123 4567 89AB CDEF 0123 4567 89AB C", 53, 90}});
    EXPECT_EQ(score.Frames, 2U);
    EXPECT_EQ(score.Copied, 1U);
    EXPECT_EQ(score.Wrong, 0U);
    EXPECT_EQ(score.Characters, 46U + 37U);
    EXPECT_EQ(score.Errors, 1U);
    EXPECT_EQ(score.Unresolved, 1U);
}

TEST(ScoreByTime, ASureFrameThatDiffersIsWrongAndAMissedOneCostsAllItsCharacters)
{
    // One error comes from the T heard as E, and 37 from the E frame that nobody printed.
    const Score score = ScoreByTime(kTruth, {{kTOneOff, 3, 50}});
    EXPECT_EQ(score.Copied, 0U);
    EXPECT_EQ(score.Wrong, 1U);
    ASSERT_EQ(score.WrongLines.size(), 1U);
    EXPECT_EQ(score.WrongLines[0].first, kTOneOff);
    EXPECT_EQ(score.WrongLines[0].second, kT);
    EXPECT_EQ(score.Errors, 1U + 37U);
}

TEST(ScoreByTime, ASureLineThatIsNoFrameIsNotWrong)
{
    // The first line is too short for a frame. The second has the 46 characters of a T frame, at a
    // time when nothing was sent.
    const Score score = ScoreByTime(kTruth, {{"QZ9K/B T5A3", 3, 50}, {"QZ9K/B " + std::string(46, 'T'), 200, 240}});
    EXPECT_EQ(score.Wrong, 1U) << "only the frame-shaped line heard in silence is wrong";
    EXPECT_EQ(score.Printed, 2U);
}

TEST(ScoreByText, LinesMatchTheNearestFrameSent)
{
    // The lines come out of order and without times. "E E E" is close to neither frame, so it adds
    // no errors.
    const Score score = ScoreByText(kTruth, {{kE}, {kTOneOff}, {"E E E"}});
    EXPECT_EQ(score.Copied, 1U);
    EXPECT_EQ(score.Wrong, 1U);
    EXPECT_EQ(score.Errors, 1U);
}

TEST(SplitAtCallSign, CutsTheStreamAtEachCallSignEvenAGarbledOne)
{
    // The bracketed sign takes the place of the call sign's first letter, and the line comes out
    // with the Q restored. Spaces and line breaks before the next call sign are dropped.
    const std::vector<PrintedLine> lines =
        SplitAtCallSign("<._.___>Z9K/B T5A3 W3 QZ9K/B E12AB34Z 01 \nQZ9K/B T00");
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[0].Text, "QZ9K/B T5A3 W3");
    EXPECT_EQ(lines[1].Text, "QZ9K/B E12AB34Z 01");
    EXPECT_EQ(lines[2].Text, "QZ9K/B T00");
    // Text ahead of the first call sign is kept as a line of its own.
    EXPECT_EQ(SplitAtCallSign("EE T QZ9K/B").front().Text, "EE T");
}

} // namespace
} // namespace vornak::listen_bench
