// A faint mark heard after all: one that weighs as a silence against the
// level around it, yet stands in phase with the carrier.
#include "listening/faint_marks.h"
#include "listening/morse_code.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace vornak::listening;

struct FaintCase {
    const char* Name;
    // The matched filter at the A's dot, which weighs as a sure silence,
    // `Slip` steps (eighths of a dot) after its place; noise of 1, so the
    // in-phase part's noise has a standard deviation of 0.71.
    std::complex<float> AtTheDot;
    int Slip;
    float Kappa;           // how well the marks around know the carrier's phase
    bool DashFaintToo;     // the dash weighs as a silence too, and lies in quadrature
    bool PhaseAtHand;      // the reading carries the phase and the carrier
    bool Heard;
};

class FaintMark : public testing::TestWithParam<FaintCase> {};

TEST_P(FaintMark, isHeardWhenItStandsPlainlyInPhase)
{
    const FaintCase& c = GetParam();
    constexpr int grid = 8;
    constexpr std::size_t start = 16;
    constexpr std::size_t steps = 80;
    std::vector<float> evidence(steps, -20.0f);
    std::vector<std::complex<float>> phasor(steps, {0.1f, 0.1f});
    const std::vector<CarrierEstimate> carrier(steps, CarrierEstimate{{5.0f, 0.0f}, c.Kappa});
    for (int dot : KeyedDots('A')) {
        const std::size_t at = start + static_cast<std::size_t>(dot * grid);
        if (dot == 0) {
            evidence[at] = -8.0f;
            phasor[at + static_cast<std::size_t>(c.Slip)] = c.AtTheDot;
        } else {
            evidence[at] = c.DashFaintToo ? -8.0f : 30.0f;
            phasor[at] = c.DashFaintToo ? std::complex<float>{0.0f, 4.0f} : std::complex<float>{5.0f, 0.0f};
        }
    }
    const std::vector<float> power(steps, 1.0f);

    FrameReading reading;
    reading.Letters = "A";
    reading.Starts = {start};
    const std::vector<GrammarSlot> slots{GrammarSlot{"A", {}, false}};
    const ReadingOnGrid read{reading,
                             slots,
                             evidence,
                             grid,
                             power,
                             power,
                             1.0,
                             c.PhaseAtHand ? std::span<const std::complex<float>>(phasor) : std::span<const std::complex<float>>(),
                             c.PhaseAtHand ? std::span<const CarrierEstimate>(carrier) : std::span<const CarrierEstimate>()};

    EXPECT_EQ(FaintMarksHeardInPhase(read, 0), c.Heard);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FaintMark,
    testing::Values(FaintCase{"InPhaseFourDeviations", {2.83f, 0.0f}, 0, 10, false, true, true},
                    FaintCase{"InPhaseTwoDeviations", {1.41f, 0.0f}, 0, 10, false, true, false},
                    FaintCase{"AsStrongInQuadrature", {0.0f, 2.83f}, 0, 10, false, true, false},
                    FaintCase{"AsStrongAgainstThePhase", {-2.83f, 0.0f}, 0, 10, false, true, false},
                    FaintCase{"AQuarterDotOffItsPlace", {2.83f, 0.0f}, 2, 10, false, true, true},
                    FaintCase{"HalfADotOffItsPlace", {2.83f, 0.0f}, 4, 10, false, true, false},
                    FaintCase{"PhaseHardlyKnown", {2.83f, 0.0f}, 0, 2, false, true, false},
                    FaintCase{"AnotherFaintMarkOutOfPhase", {2.83f, 0.0f}, 0, 10, true, true, false},
                    FaintCase{"NoPhaseMeasured", {2.83f, 0.0f}, 0, 10, false, false, false}),
    [](const testing::TestParamInfo<FaintCase>& each) { return std::string(each.param.Name); });

} // namespace
