#include "live/band_spectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace vornak::live {
namespace {

std::vector<float> Tone(double hz, double amplitude, double rate, double seconds)
{
    std::vector<float> samples(static_cast<std::size_t>(rate * seconds));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    return samples;
}

struct RateCase {
    double Rate;
    double Hz;
    std::size_t Rows; // in 2 s: whole hops of rate / 8 samples, rounded
};

class BandSpectrumRates : public ::testing::TestWithParam<RateCase> {};

// A half-scale tone (-6 dB) shows in its own bin at about -6 dB, and the band
// well away from it is quiet; about 8 rows a second come out of 2 s of audio.
TEST_P(BandSpectrumRates, ATonePeaksInItsBinAtItsLevel)
{
    std::vector<SpectrumRow> rows;
    BandSpectrum spectrum(GetParam().Rate, 3200, 8, [&](SpectrumRow row) { rows.push_back(std::move(row)); });
    spectrum.Feed(Tone(GetParam().Hz, 0.5, GetParam().Rate, 2.0));

    ASSERT_EQ(rows.size(), GetParam().Rows);
    const SpectrumRow& last = rows.back();
    EXPECT_LE(last.BinHz, 12.0);
    EXPECT_GE(static_cast<double>(last.PowerDb.size()) * last.BinHz, 3200.0);
    const auto peak = std::max_element(last.PowerDb.begin(), last.PowerDb.end());
    const double peakHz = static_cast<double>(peak - last.PowerDb.begin()) * last.BinHz;
    EXPECT_NEAR(peakHz, GetParam().Hz, last.BinHz);
    // Between the bin-centred -6 dB and the Hann window's worst scalloping, 1.4 dB lower.
    EXPECT_LT(*peak, -5.5F);
    EXPECT_GT(*peak, -7.6F);
    const auto far = static_cast<std::size_t>((GetParam().Hz + 500) / last.BinHz);
    if (far < last.PowerDb.size()) {
        EXPECT_LT(last.PowerDb[far], -60.0F);
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, BandSpectrumRates,
                         ::testing::Values(RateCase{48000, 800, 16}, RateCase{8000, 1234, 16},
                                           // 88,200 samples over hops of 5,513: 15 whole rows
                                           RateCase{44100, 2500, 15}));

} // namespace
} // namespace vornak::live
