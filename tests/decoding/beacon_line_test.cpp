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
                    // lengths count characters: ß and é are two bytes each, one character
                    KindCase{std::string(45, 'T') + "\xC3\x9F", LineKind::TFrame},
                    KindCase{std::string(44, 'T') + "\xC3\xA9", LineKind::Other},
                    KindCase{"E" + std::string(35, '0') + "\xE2\x82\xAC", LineKind::EFrame},
                    KindCase{std::string(45, 'T') + "\xF0\x9F\x9B\xB0", LineKind::TFrame},
                    // a byte that is not UTF-8 counts as one character, each of them
                    KindCase{std::string(45, 'T') + "\xFF", LineKind::TFrame},
                    KindCase{std::string(44, 'T') + "\xC3\x28", LineKind::TFrame},
                    KindCase{std::string(44, 'T') + "\xE2\x82", LineKind::TFrame},
                    KindCase{std::string(46, 'T') + "\x80", LineKind::Other},
                    KindCase{"", LineKind::Other}));

TEST(BeaconLine, ReceivedFrameWithCallSignAndBlanksNormalisesToFortySixCharacters)
{
    const std::string line = NormaliseLine(samples::kReceivedTFrame, true);
    EXPECT_EQ(line, samples::kNormalisedTFrame);
    EXPECT_EQ(KindOfLine(line), LineKind::TFrame);
    EXPECT_EQ(NormaliseLine(samples::kReceivedTFrame, false), samples::kNormalisedTFrame);
}

} // namespace
} // namespace vornak
