#include "decoding/cut_field_value.h"

#include <gtest/gtest.h>

#include <string>

namespace vornak {
namespace {

struct FieldCase {
    std::string Text;
    double Value;
};

class CutFieldValueTest : public testing::TestWithParam<FieldCase> {};

TEST_P(CutFieldValueTest, DecodesFieldText)
{
    EXPECT_EQ(CutFieldValue(GetParam().Text), GetParam().Value) << "field " << GetParam().Text;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, CutFieldValueTest,
    testing::Values(FieldCase{"TT", 0}, FieldCase{"NN", 153}, FieldCase{"nn", 153}, FieldCase{"AE", 174},
                    FieldCase{"TW", 1}, FieldCase{"5H", 84}, FieldCase{"1G", 1}, FieldCase{"G1", 0},
                    FieldCase{"", 0}, FieldCase{"EE", 238}, FieldCase{"3X", 3},
                    // every cut letter, in one field: T W U S H M Z N -> 0 1 2 3 4 7 8 9
                    FieldCase{"TWUSHMZN", 0x01234789}, FieldCase{"twushmzn", 0x01234789},
                    // 5 and 6 are sent as digits; A-F are hex digits, never cut letters
                    FieldCase{"56", 0x56}, FieldCase{"ABCDEF", 0xABCDEF},
                    // the beacon's clock field at its extremes
                    FieldCase{"TTTTTTT", 0}, FieldCase{"FFFFFFF", 0xFFFFFFF},
                    // short fields read positive: minute and second counts are never negative
                    FieldCase{"FFFF", 65535}, FieldCase{"8000", 32768}, FieldCase{"TTFF", 255},
                    // prefixes, after substitution: TX becomes 0X
                    FieldCase{"0x1F", 31}, FieldCase{"TX1F", 31}, FieldCase{"0X", 0}));

struct HexCase {
    std::string Text;
    std::int32_t Value;
};

class HexTextToLongTest : public testing::TestWithParam<HexCase> {};

TEST_P(HexTextToLongTest, ReadsLeadingHexRun)
{
    EXPECT_EQ(HexTextToLong(GetParam().Text), GetParam().Value) << "text " << GetParam().Text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, HexTextToLongTest,
    testing::Values(HexCase{"1F", 31}, HexCase{"1f", 31}, HexCase{"0x1F", 31}, HexCase{"0X1f", 31},
                    HexCase{"&H1F", 31}, HexCase{"&h1F", 31}, HexCase{"&", 0}, HexCase{"&H", 0},
                    HexCase{"12 34", 0x12}, HexCase{"-1", 0}, HexCase{"7FFFFFFF", 2147483647},
                    // does not fit a signed 32-bit integer
                    HexCase{"80000000", 0}, HexCase{"FFFFFFFF", 0}, HexCase{"123456789ABCDEF0123", 0},
                    // leading zeros never overflow
                    HexCase{"0000000000000000000000000001", 1}));

TEST(CutFieldValueBytes, AnyByteIsHandled)
{
    std::string all;
    for (int c = 0; c < 256; ++c)
        all.push_back(static_cast<char>(c));
    EXPECT_EQ(CutFieldValue(all), 0);
    EXPECT_EQ(CutFieldValue(std::string("1\0" "2", 3)), 1);
    EXPECT_EQ(CutFieldValue("\xC3\xA9"), 0);
}

} // namespace
} // namespace vornak
