// The checks that leave a letter in doubt though it beats its rivals, on
// small hand-made readings.
#include "listening/letter_doubts.h"
#include "listening/morse_code.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <span>
#include <string>
#include <string_view>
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

// A 5 keyed from step 4 over a noise of 1. Its third and fourth dots lie
// either side of where F would key its dash; the level is the reading's
// strongest, 1000, before the letter and `LevelThere` from it on.
struct FiveCase {
    const char* Name;
    float OuterPower;   // the 5's first, second and fifth dots
    float InnerPower;   // its third and fourth
    float InnerTurn;    // how far (radians) the carrier's phase turns between them
    float MiddlePower;  // halfway between them, where F keys its dash
    float LevelThere;
    bool PhaseMeasured;
    bool InDoubt;
};

std::vector<bool> DoubtsOnAFive(const FiveCase& c)
{
    constexpr std::size_t start = 4;
    constexpr std::size_t steps = 22;
    std::vector<float> evidence(steps, -20.0f);
    std::vector<float> power(steps, 1.0f);
    std::vector<std::complex<float>> phasor(steps, {1.0f, 0.0f});
    for (int dot : KeyedDots('5')) {
        const auto at = start + static_cast<std::size_t>(dot);
        const bool inner = dot == 4 || dot == 6;
        evidence[at] = 20.0f;
        power[at] = inner ? c.InnerPower : c.OuterPower;
        phasor[at] = std::polar(std::sqrt(power[at]), dot == 6 ? c.InnerTurn : 0.0f);
    }
    power[start + 5] = c.MiddlePower;
    std::vector<float> level(steps, c.LevelThere);
    level[0] = level[1] = 1000.0f;

    FrameReading reading;
    reading.Letters = "5";
    reading.Starts = {start};
    reading.FirstStep = 0;
    reading.EndStep = start + static_cast<std::size_t>(LetterDots('5'));
    const std::vector<GrammarSlot> slots{GrammarSlot{"5F", {}, false}};
    const ReadingOnGrid read{reading, slots, evidence, 1, power, level, 1.0,
                             c.PhaseMeasured ? std::span<const std::complex<float>>(phasor) : std::span<const std::complex<float>>()};
    return LettersInDoubt(read);
}

std::string FiveCaseName(const testing::TestParamInfo<FiveCase>& each)
{
    return each.param.Name;
}

class DotsAroundAGap : public testing::TestWithParam<FiveCase> {};

// A loud 5 whose third and fourth dots came in far weaker than its others:
// either two dots in a shallow dip or F's dash with a null in its middle.
// Only a turn of the carrier's phase between them, or power left between
// them, says a dash with a null in it may have been keyed there.
TEST_P(DotsAroundAGap, leaveAFiveInDoubtOnlyWhereANullCouldHaveTakenADash)
{
    EXPECT_EQ(DoubtsOnAFive(GetParam()), std::vector<bool>{GetParam().InDoubt});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DotsAroundAGap,
    testing::Values(
        FiveCase{"SamePhaseBothSidesAndSilenceBetween", 1000.0f, 50.0f, 0.2f, 1.0f, 1000.0f, true, false},
        FiveCase{"HalfACircleBetween", 1000.0f, 50.0f, 3.0f, 1.0f, 1000.0f, true, true},
        // A third of its ends: more than the filter catches of two dots.
        FiveCase{"PowerBetween", 1000.0f, 50.0f, 0.2f, 16.0f, 1000.0f, true, true},
        FiveCase{"PhaseNotMeasured", 1000.0f, 50.0f, 0.2f, 1.0f, 1000.0f, false, true},
        // Near enough the noise to leave its phase in question ...
        FiveCase{"InnerDotsFaint", 1000.0f, 5.0f, 0.2f, 1.0f, 1000.0f, true, true},
        // ... but not at 8 times it.
        FiveCase{"InnerDotsDimButClear", 1000.0f, 8.0f, 0.2f, 1.0f, 1000.0f, true, false},
        FiveCase{"NoDipAtAll", 1000.0f, 900.0f, 3.0f, 1.0f, 1000.0f, true, false}),
    FiveCaseName);

class DimDotsAroundAGap : public testing::TestWithParam<FiveCase> {};

// A faint 5 whose third and fourth dots may be F's dash with a null in its
// middle. Their power cannot tell; deep in a fade their phases must.
TEST_P(DimDotsAroundAGap, leaveAFiveInDoubtDeepInAFadeUnlessThePhaseHoldsAcrossTheGap)
{
    EXPECT_EQ(DoubtsOnAFive(GetParam()), std::vector<bool>{GetParam().InDoubt});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DimDotsAroundAGap,
    testing::Values(
        FiveCase{"SamePhaseBothSides", 8.0f, 8.0f, 0.2f, 1.0f, 10.0f, true, false},
        FiveCase{"HalfACircleBetween", 8.0f, 8.0f, 3.0f, 1.0f, 10.0f, true, true},
        FiveCase{"PhaseNotMeasured", 8.0f, 8.0f, 0.2f, 1.0f, 10.0f, false, true},
        // Too near the noise for even the phase to tell.
        FiveCase{"DotsBarelyOverTheNoise", 4.0f, 4.0f, 0.2f, 1.0f, 4.0f, true, true},
        // No deep fade: a faint letter's two dots are two dots.
        FiveCase{"HalfACircleWithoutAFade", 20.0f, 20.0f, 3.0f, 1.0f, 25.0f, true, false}),
    FiveCaseName);

// A letter read from `powers` (one per step, noise power 1, one step a
// dot), its keyed steps weighed as sure marks and the rest as sure
// silences against `level`, unless `evidenceThere` says otherwise (from
// the letter's first dot place on): what a level set by loud marks nearby
// makes of whatever comes in under it. The carrier's phase is measured
// only where `phasorsThere` gives it (from the same place on).
std::vector<bool> DoubtsOnLoneLetter(char letter, std::string_view holds, std::span<const float> powers, float level,
                                     std::span<const float> evidenceThere = {}, std::span<const std::complex<float>> phasorsThere = {},
                                     int stepsPerDot = 1)
{
    constexpr std::size_t start = 2;
    const auto grid = static_cast<std::size_t>(stepsPerDot);
    std::vector<float> power(powers.size() + start + 8 * grid, 1.0f);
    std::copy(powers.begin(), powers.end(), power.begin() + start);
    std::vector<float> evidence(power.size(), -20.0f);
    for (int dot : KeyedDots(letter))
        evidence[start + static_cast<std::size_t>(dot) * grid] = 20.0f;
    std::copy(evidenceThere.begin(), evidenceThere.end(), evidence.begin() + start);
    const std::vector<float> levels(power.size(), level);
    FrameReading reading;
    reading.Letters = std::string(1, letter);
    reading.Starts = {start};
    reading.FirstStep = start;
    reading.EndStep = start + static_cast<std::size_t>(LetterDots(letter)) * grid;
    const std::vector<GrammarSlot> slots{GrammarSlot{holds, {}, false}};
    std::vector<std::complex<float>> phasor;
    if (!phasorsThere.empty()) {
        phasor.assign(power.size(), {1.0f, 0.0f});
        std::copy(phasorsThere.begin(), phasorsThere.end(), phasor.begin() + start);
    }
    return LettersInDoubt({reading, slots, evidence, stepsPerDot, power, levels, 1.0, phasor});
}

// The frame's last letter where a fade deepens at its end: the level far
// over the letter's own last mark, so every place after it weighs as a sure
// silence. Power taken from recordings
// where such letters read as sure and wrong.
struct FadingEndCase {
    const char* Name;
    char Letter;
    std::string_view Holds;
    float LastMarkPower;            // the letter's marks
    float Level;                    // what the marks before said
    std::array<float, 5> PowerAfter; // from where a further mark would start
    bool InDoubt;
};

class LastLetterInAFade : public testing::TestWithParam<FadingEndCase> {};

TEST_P(LastLetterInAFade, isInDoubtWhereFurtherMarksCameInUnderTheLevel)
{
    const FadingEndCase& c = GetParam();
    // From the letter's first dot place: its marks, the gaps between, and
    // past the gap after it what came in where a further mark would start.
    std::vector<float> powers(static_cast<std::size_t>(LetterDots(c.Letter) + 1), 1.0f);
    for (int dot : KeyedDots(c.Letter))
        powers[static_cast<std::size_t>(dot)] = c.LastMarkPower;
    powers.insert(powers.end(), c.PowerAfter.begin(), c.PowerAfter.end());
    EXPECT_EQ(DoubtsOnLoneLetter(c.Letter, c.Holds, powers, c.Level), std::vector<bool>{c.InDoubt});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LastLetterInAFade,
    testing::Values(
        // Two dots more make a D.
        FadingEndCase{"TwoDotsOverTheNoiseAfterAT", 'T', "TND", 70, 158, {11.2f, 0.1f, 28.8f, 1.4f, 1.3f}, true},
        FadingEndCase{"NoiseAfterAT", 'T', "TND", 70, 158, {1.2f, 0.1f, 2.8f, 1.4f, 1.3f}, false},
        // A dash more makes an A; a dot more, an I, which the beacon never sends.
        FadingEndCase{"DashFadingInAfterAnE", 'E', "EA", 34.8f, 276, {5.6f, 13.5f, 15.2f, 0.3f, 2.9f}, true},
        FadingEndCase{"DashFadingInWhereOnlyADotCouldFollow", 'E', "EI", 34.8f, 276, {5.6f, 13.5f, 15.2f, 0.3f, 2.9f}, false},
        FadingEndCase{"NoiseAfterAnE", 'E', "EA", 34.8f, 276, {1.6f, 0.5f, 2.2f, 0.3f, 2.9f}, false}),
    [](const testing::TestParamInfo<FadingEndCase>& each) { return std::string(each.param.Name); });

struct HeldCase {
    const char* Name;
    char Letter;
    std::string_view Holds;
    std::array<float, 9> Powers; // from the letter's first dot place on
    float Level;
    bool InDoubt;
};

class WeighedAsSilence : public testing::TestWithParam<HeldCase> {};

TEST_P(WeighedAsSilence, isInDoubtWhereItHoldsWhatAMarkWouldBring)
{
    const HeldCase& c = GetParam();
    EXPECT_EQ(DoubtsOnLoneLetter(c.Letter, c.Holds, c.Powers, c.Level), std::vector<bool>{c.InDoubt});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WeighedAsSilence,
    testing::Values(
        // S's second gap: silent, or holding most of the dots either side
        // (A's dash, its middle weighed against too high a level) ...
        HeldCase{"QuietGapInsideALetter", 'S', "SA", {1000, 1, 1000, 1, 1000, 1, 1, 1, 1}, 1000, false},
        HeldCase{"GapHoldingADashesMiddle", 'S', "SA", {1000, 1, 1000, 800, 1000, 1, 1, 1, 1}, 1000, true},
        // ... where noise alone could bring a quarter of two faint dots.
        HeldCase{"GapAsLoudAsNoiseMayBe", 'S', "SA", {40, 1, 40, 15, 40, 1, 1, 1, 1}, 40, false},
        // D as the frame's last letter, its marks falling into a fade: the
        // place of B's last dot, a dot after them.
        HeldCase{"SilenceAfterAFadingLetter", 'D', "DB", {1000, 1000, 1000, 1, 300, 1, 100, 1, 1}, 1000, false},
        HeldCase{"FadedDotAfterAFadingLetter", 'D', "DB", {1000, 1000, 1000, 1, 300, 1, 100, 1, 15}, 1000, true},
        // Marks steady at the level: that place is weighed at the level.
        HeldCase{"SameAfterASteadyLetter", 'D', "DB", {1000, 1000, 1000, 1, 1000, 1, 1000, 1, 15}, 1000, false},
        // Near the noise a last mark falls that far short by chance.
        HeldCase{"LastMarkDimmedNearTheNoise", 'D', "DB", {20, 20, 20, 1, 20, 1, 8, 1, 3}, 20, false}),
    [](const testing::TestParamInfo<HeldCase>& each) { return std::string(each.param.Name); });

struct DashCase {
    const char* Name;
    std::array<float, 3> Powers; // the dash's three dot places, over a noise of 1
    float Level;
    bool InDoubt;
};

class DashDippingInside : public testing::TestWithParam<DashCase> {};

// A T whose dash's middle reads as a gap: two dots jitter moved onto a
// dash's ends, or a dash weighed against a level a fade left too high.
// Power held through its middle says it was keyed through; ends too faint
// to have been heard as dots say nothing of two dots.
TEST_P(DashDippingInside, isInDoubtUnlessItsMiddleHoldsItsPower)
{
    const DashCase& c = GetParam();
    const std::array<float, 3> evidence{20.0f, -8.0f, 20.0f};
    EXPECT_EQ(DoubtsOnLoneLetter('T', "T", c.Powers, c.Level, evidence), std::vector<bool>{c.InDoubt});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DashDippingInside,
    testing::Values(DashCase{"KeyedThroughAFade", {1000, 600, 1000}, 1000, false},
                    DashCase{"EmptiedInTheMiddle", {1000, 300, 1000}, 1000, true},
                    // So near the noise that noise alone fills a gap that far.
                    DashCase{"EndsNearTheNoise", {8, 6, 8}, 8, true},
                    // Too faint for two dots to have been heard there.
                    DashCase{"EndsInTheNoise", {4, 1, 4}, 4, false},
                    // Power held all through: the middle's phase was read wrong.
                    DashCase{"PowerHeldThroughTheMiddle", {8, 9, 8}, 8, false}),
    [](const testing::TestParamInfo<DashCase>& each) { return std::string(each.param.Name); });

struct SplitPhaseCase {
    const char* Name;
    float Turn;  // how far (radians) the carrier's phase turns at the dash's middle
    bool PhaseMeasured;
    bool InDoubt;
};

class DashSilentInside : public testing::TestWithParam<SplitPhaseCase> {};

// A B whose dash's middle holds noise alone between ends as loud as its
// dots: two dots, or a dash with a fade's null in it. The null turns the
// carrier's phase, and it stays turned over the dots after; two dots keep it.
TEST_P(DashSilentInside, isInDoubtUnlessThePhaseTurnsAsInANull)
{
    const SplitPhaseCase& c = GetParam();
    const std::array<float, 9> powers{50, 1, 50, 1, 50, 1, 50, 1, 50};
    const std::array<float, 9> evidence{20, -8, 20, -20, 20, -20, 20, -20, 20};
    std::array<std::complex<float>, 9> phasors;
    for (std::size_t k = 0; k < phasors.size(); ++k)
        phasors[k] = std::polar(std::sqrt(powers[k]), k >= 2 ? c.Turn : 0.0f);
    const std::span<const std::complex<float>> measured = c.PhaseMeasured ? std::span<const std::complex<float>>(phasors) : std::span<const std::complex<float>>();
    EXPECT_EQ(DoubtsOnLoneLetter('B', "B", powers, 50, evidence, measured), std::vector<bool>{c.InDoubt});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DashSilentInside,
    testing::Values(SplitPhaseCase{"SamePhaseBothEnds", 0.2f, true, true},
                    SplitPhaseCase{"HalfACircleAcross", 3.0f, true, false},
                    SplitPhaseCase{"PhaseNotMeasured", 3.0f, false, true}),
    [](const testing::TestParamInfo<SplitPhaseCase>& each) { return std::string(each.param.Name); });

struct JitterCase {
    const char* Name;
    std::array<float, 9> Powers; // the dash, on quarter dots, over a noise of 1
    bool InDoubt;
};

class DashOverJitteredDots : public testing::TestWithParam<JitterCase> {};

// A T read on quarter-dot steps over two strong dots that keying jitter
// moved together: the first came late, the gap after it short. The power at
// the dash's middle place, on the first dot's slope, still holds half the
// ends', as a dash keyed through a fade does; between, it falls to a few
// percent of them (a recording at +10 dB, where a 5 read as a sure B). The
// evidence inside is the one read there.
TEST_P(DashOverJitteredDots, isInDoubtWhereThePowerFallsAsInAGap)
{
    const JitterCase& c = GetParam();
    const std::array<float, 9> evidence{405, 1073, 1440, 806, 166, -535, -491, 99, 883};
    EXPECT_EQ(DoubtsOnLoneLetter('T', "T", c.Powers, 1000, evidence, {}, 4), std::vector<bool>{c.InDoubt});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DashOverJitteredDots,
    testing::Values(JitterCase{"PowerFallsToAGap", {489, 1082, 1506, 816, 333, 48, 58, 295, 890}, true},
                    // Half of the ends' power all through: keyed through a fade.
                    JitterCase{"PowerHeldOverAQuarter", {489, 1082, 1506, 816, 400, 300, 320, 500, 890}, false}),
    [](const testing::TestParamInfo<JitterCase>& each) { return std::string(each.param.Name); });

} // namespace
