// The checks that leave a letter in doubt though it beats its rivals, on
// small hand-made readings.
#include "listening/letter_doubts.h"
#include "listening/morse_code.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vornak::listening;

struct FreeEndCase {
    const char* Name;
    char Letter;               // the frame's last letter, read loud and clear
    std::string_view Holds;    // what its position may hold
    float AfterEvidence;       // at the place a further mark would start
    std::size_t StepsHeard;    // the recording's length, in steps
    bool InDoubt;
};

class LastLetter : public testing::TestWithParam<FreeEndCase> {};

// One dot per step; the letter starts at step 2, its marks far over the
// noise and its gaps clear silences.
TEST_P(LastLetter, isSureOnlyWhereNoFurtherMarkCouldBeHiding)
{
    const FreeEndCase& c = GetParam();
    constexpr std::size_t start = 2;
    std::vector<float> evidence(c.StepsHeard, -20.0f);
    std::vector<float> power(c.StepsHeard, 0.01f);
    for (int dot : KeyedDots(c.Letter)) {
        evidence[start + static_cast<std::size_t>(dot)] = 20.0f;
        power[start + static_cast<std::size_t>(dot)] = 1.01f;
    }
    const std::size_t after = start + static_cast<std::size_t>(LetterDots(c.Letter) + 1);
    if (after < evidence.size())
        evidence[after] = c.AfterEvidence;
    const std::vector<float> level(c.StepsHeard, 1.0f);

    FrameReading reading;
    reading.Letters = std::string(1, c.Letter);
    reading.Starts = {start};
    reading.FirstStep = start;
    reading.EndStep = start + static_cast<std::size_t>(LetterDots(c.Letter));
    const std::vector<GrammarSlot> slots{GrammarSlot{c.Holds, {}, false}};
    const ReadingOnGrid read{reading, slots, evidence, 1, power, level, 0.01};

    EXPECT_EQ(LettersInDoubt(read), std::vector<bool>{c.InDoubt});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LastLetter,
    testing::Values(
        FreeEndCase{"SilenceWhereAFifthDotWouldBe", 'H', "H5", -20.0f, 20, false},
        // A dot that noise dimmed reads only a little more likely silent.
        FreeEndCase{"DimPlaceWhereAFifthDotWouldBe", 'H', "H5", -4.0f, 20, true},
        FreeEndCase{"NothingLongerThePositionHolds", 'H', "H", -4.0f, 20, false},
        FreeEndCase{"ADashCouldFollowToo", 'T', "TM", -4.0f, 20, true},
        FreeEndCase{"RecordingEndsWhereTheDotWouldBe", 'H', "H5", -20.0f, 10, true}),
    [](const testing::TestParamInfo<FreeEndCase>& each) { return std::string(each.param.Name); });

} // namespace
