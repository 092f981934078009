/*
 * Runs whole lines through DecodeLine and checks the kind, text, time and channel values that come
 * out. A line is normalised first, then recognised by its length and first character, and only
 * then are fields read by character position. T frames fill the instant and the values, E frames
 * only the received time, and other lines keep just their text. DecodeLineInto does the same work
 * into a line the caller reuses, so the last test compares a reused line with a fresh one.
 */
#include "decoding/decoded_line.h"

#include "decoding/frame_layout.h"
#include "support/sample_frames.h"

#include <gtest/gtest.h>

#include <string>

namespace vornak {
namespace {

// Scaled values are compared to decimals worked out by hand; the last digits
// of a double product may differ from the decimal.
constexpr double kTolerance = 1e-9;

// The array reference fixes the length at kChannelCount, so a list with too many values does not
// compile; one with too few is filled up with zeros.
void ExpectValues(const DecodedLine& line, const double (&expected)[kChannelCount])
{
    for (std::size_t i = 0; i < kChannelCount; ++i)
        EXPECT_NEAR(line.Values[i], expected[i], kTolerance) << "channel " << i;
}

std::string Iso(const DecodedLine& line)
{
    // A line without an instant gives a readable text, so a failed comparison shows it instead of
    // dereferencing an empty value.
    return line.Instant ? IsoDateTimeText(*line.Instant) : "no time";
}

TEST(DecodeLine, SampleInTheLayoutDrawingDecodesToTheFiguresGivenThere)
{
    const DecodedLine line = DecodeLine(kSampleTFrame, false);
    EXPECT_EQ(line.Kind, LineKind::TFrame);
    EXPECT_EQ(Iso(line), "2015-07-13T12:44:49Z");
    ExpectValues(line, {19, 42, 0, 313, 3.4626, 165, 240, 15, 2.4249, 2.4242, -1.1324, 7.4344, 71, 2, 3, 51,
                        22, 89});
}

TEST(DecodeLine, ReceivedFrameWithCallSignAndBlanksDecodesLikeItsNormalisedText)
{
    const DecodedLine line = DecodeLine(samples::kReceivedTFrame, true);
    EXPECT_EQ(line.Raw, samples::kNormalisedTFrame);
    EXPECT_EQ(line.Kind, LineKind::TFrame);
    EXPECT_FALSE(line.Cut);
    ExpectValues(line, samples::kTFrameValues);
}

TEST(DecodeLine, AllZeroFrameGivesOffsetsAndFirstBeaconSecond)
{
    // The small letters also show that case is folded before decoding; each T then reads as the
    // digit 0.
    const DecodedLine line = DecodeLine(std::string(46, 't'), false);
    EXPECT_EQ(Iso(line), "2012-07-13T11:01:20Z");
    ExpectValues(line, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0.013, -61.1, -61.1, 0, 0, 0, 0, 0, 0});
}

TEST(DecodeLine, LargestFieldsGiveTheEndOfTheRangeAndLargestValues)
{
    // FFFFFFF seconds after the epoch base; every field at its largest.
    const DecodedLine line = DecodeLine("T" + std::string(45, 'F'), false);
    // FFFFFFF is 268435455 seconds, added to the base 2012-07-13T11:01:20Z.
    EXPECT_EQ(Iso(line), "2021-01-14T08:25:35Z");
    ExpectValues(line, {255, 255, 255, 65535, 5.0745, 255, 255, 255, 4.5135, 4.501, 120.9445, 120.9445, 255,
                        15, 15, 255, 255, 255});
}

TEST(DecodeLine, EFrameKeepsItsSevenTimeCharactersAndHasNoValues)
{
    const DecodedLine line = DecodeLine(samples::kNormalisedEFrame, false);
    EXPECT_EQ(line.Kind, LineKind::EFrame);
    EXPECT_EQ(line.ReceivedTime, "12AB34Z");
    EXPECT_FALSE(line.Instant);
    // Fields that do not apply are zero, so the kind has to be checked before the values are used.
    EXPECT_EQ(line.Values, (std::array<double, kChannelCount>{}));
}

TEST(DecodeLine, PositionsCountCharactersNotBytes)
{
    // é (two bytes) in place of position 9 spoils Error Code 1 only; every
    // later field stays where it was.
    std::string frame(samples::kNormalisedTFrame);
    // Index 8 is position 9, after the T and seven time characters. The frame grows to 47 bytes
    // but remains 46 characters.
    frame.replace(8, 1, "\xC3\xA9");
    const DecodedLine line = DecodeLine(frame, false);
    ASSERT_EQ(line.Kind, LineKind::TFrame);
    EXPECT_EQ(Iso(line), "2015-07-13T12:44:49Z");
    double expected[kChannelCount];
    std::copy(std::begin(samples::kTFrameValues), std::end(samples::kTFrameValues), expected);
    expected[0] = 0; // "é3" holds no leading digit
    ExpectValues(line, expected);

    // The E frame's time characters may be any characters, kept whole.
    const DecodedLine e = DecodeLine("E\xC3\x9F" "23456" "\xFF" + std::string(29, '0'), false);
    EXPECT_EQ(e.Kind, LineKind::EFrame);
    // Seven characters in eight bytes: the sharp s takes two, and the lone FF counts as one
    // character.
    EXPECT_EQ(e.ReceivedTime, "\xC3\x9F" "23456" "\xFF");
}

TEST(DecodeLine, OtherLineKeepsItsTextAndNothingElse)
{
    const DecodedLine line = DecodeLine("qz9k/b hello world", false);
    EXPECT_EQ(line.Kind, LineKind::Other);
    EXPECT_EQ(line.Raw, "HELLOWORLD");
    EXPECT_FALSE(line.Instant);
    EXPECT_EQ(line.ReceivedTime, "");
    EXPECT_EQ(line.Values, (std::array<double, kChannelCount>{}));
}

TEST(DecodeLine, LineCutForLengthIsNeverAFrame)
{
    // The third argument marks the text as cut for length. The same 46 characters would otherwise
    // be a T frame, so the mark must win over the length check.
    const DecodedLine line = DecodeLine(samples::kNormalisedTFrame, false, true);
    EXPECT_EQ(line.Kind, LineKind::Other);
    EXPECT_TRUE(line.Cut);
    EXPECT_EQ(line.Raw, samples::kNormalisedTFrame);
}

TEST(DecodeLine, ReusedLineKeepsNothingOfTheLastOne)
{
    DecodedLine line;
    // The order matters: the T frame leaves an instant and values for the E frame to clear, and
    // the E frame leaves a received time for the last line to clear.
    DecodeLineInto(samples::kNormalisedTFrame, false, false, line);
    DecodeLineInto(samples::kNormalisedEFrame, false, false, line);
    EXPECT_EQ(line, DecodeLine(samples::kNormalisedEFrame, false));
    DecodeLineInto("x", false, false, line);
    EXPECT_EQ(line, DecodeLine("x", false));
}

} // namespace
} // namespace vornak
