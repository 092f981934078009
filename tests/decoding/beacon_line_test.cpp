#include "decoding/beacon_line.h"

#include "support/sample_frames.h"

#include <gtest/gtest.h>

#include <string>

namespace vornak {
namespace {

struct NormaliseCase {
    std::string Line;
    bool CutAtCallSign;
    std::string Normalised;
};

class NormaliseLineTest : public testing::TestWithParam<NormaliseCase> {};

TEST_P(NormaliseLineTest, Normalises)
{
    EXPECT_EQ(NormaliseLine(GetParam().Line, GetParam().CutAtCallSign), GetParam().Normalised);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, NormaliseLineTest,
    testing::Values(
        NormaliseCase{"qz9k/b t12 ab", false, "T12AB"},
        NormaliseCase{"QZ9K/B QZ9K/B E 1", false, "E1"},
        // a receiver's clock time ahead of the call sign goes only with the colon cut
        NormaliseCase{"12:34:56 QZ9K/B T1 2", true, "T12"},
        NormaliseCase{"12:34:56 QZ9K/B T1 2", false, "12:34:56T12"},
        NormaliseCase{"de 12:34 qz9k/b t1", true, "T1"},
        // a colon but no call sign: nothing to cut at, the line stays whole
        NormaliseCase{"12:34 T1", true, "12:34T1"},
        // the cut keeps what follows the call sign, colons included
        NormaliseCase{"QZ9K/B A:B", true, "A:B"},
        // only blanks go; tabs and other bytes stay
        NormaliseCase{"T\t1 \x01", false, "T\t1\x01"},
        // one pass: removing a call sign does not form a new one to remove
        NormaliseCase{"QZ9QZ9K/BK/B", false, "QZ9K/B"},
        // non-ASCII bytes pass through untouched (no case mapping beyond ASCII)
        NormaliseCase{"t\xC3\xA9", false, "T\xC3\xA9"},
        NormaliseCase{"", true, ""}));

struct KindCase {
    std::string Normalised;
    LineKind Kind;
};

class KindOfLineTest : public testing::TestWithParam<KindCase> {};

TEST_P(KindOfLineTest, RecognisesByLengthAndFirstCharacter)
{
    EXPECT_EQ(KindOfLine(GetParam().Normalised), GetParam().Kind);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, KindOfLineTest,
    testing::Values(KindCase{std::string(46, 'T'), LineKind::TFrame},
                    KindCase{std::string(45, 'T'), LineKind::Other},
                    KindCase{std::string(47, 'T'), LineKind::Other},
                    KindCase{"E" + std::string(45, '0'), LineKind::Other},
                    KindCase{"E" + std::string(36, '0'), LineKind::EFrame},
                    KindCase{"T" + std::string(36, '0'), LineKind::Other},
                    KindCase{"", LineKind::Other}));

TEST(BeaconLine, ReceivedFrameWithCallSignAndBlanksNormalisesToFortySixCharacters)
{
    const std::string line = NormaliseLine(samples::kReceivedTFrame, true);
    EXPECT_EQ(line, samples::kNormalisedTFrame);
    EXPECT_EQ(KindOfLine(line), LineKind::TFrame);
    EXPECT_EQ(NormaliseLine(samples::kReceivedTFrame, false), samples::kNormalisedTFrame);
}

TEST(BeaconLine, DecodesEveryChannelOfSampleFrame)
{
    const TFrameValues frame = DecodeTFrame(samples::kNormalisedTFrame);
    for (std::size_t i = 0; i < kChannelCount; ++i)
        EXPECT_DOUBLE_EQ(frame.Values[i], samples::kTFrameValues[i]) << "channel " << i;
    ASSERT_TRUE(frame.Instant);
    EXPECT_EQ(IsoDateTimeText(*frame.Instant), "2015-07-13T12:44:49Z");
}

TEST(BeaconLine, ScaledValuesAreComputedInDoublePrecisionExactlyAsWritten)
{
    const TFrameValues frame = DecodeTFrame(samples::kNormalisedTFrame);
    EXPECT_EQ(frame.Values[4], 0.0199 * 174);
    EXPECT_EQ(frame.Values[9], 0.013 + 0.0176 * 137);
    EXPECT_EQ(frame.Values[10], -61.1 + 0.7139 * 84);
}

TEST(BeaconLine, AllZeroFrameGivesOffsetsAndFirstBeaconSecond)
{
    const TFrameValues frame = DecodeTFrame(std::string(46, 'T'));
    ASSERT_TRUE(frame.Instant);
    EXPECT_EQ(IsoDateTimeText(*frame.Instant), "2012-07-13T11:01:20Z");
    for (std::size_t i = 0; i < kChannelCount; ++i) {
        const double expected = (i == 10 || i == 11) ? -61.1 : (i == 9 ? 0.013 : 0.0);
        EXPECT_EQ(frame.Values[i], expected) << "channel " << i;
    }
}

TEST(BeaconLine, EFrameTimeIsKeptAsReceived)
{
    EXPECT_EQ(EFrameTimeField(samples::kNormalisedEFrame), "12AB34Z");
}

} // namespace
} // namespace vornak
