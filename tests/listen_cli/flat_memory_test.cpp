#include "listen_process.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <string>

namespace vornak {
namespace {

struct MemoryCase {
    const char* Name;
    bool Tone; // a steady carrier that never stops, else white noise
};

class FlatMemory : public testing_files::ParamTempFolder<MemoryCase> {
protected:
    // Raw 16-bit samples at 8 kHz, written in blocks.
    std::filesystem::path Recording(int minutes) const
    {
        const auto path = folder_ / ("input-" + std::to_string(minutes) + ".raw");
        std::ofstream out(path, std::ios::binary);
        std::mt19937 random(3);
        std::normal_distribution<float> noise(0.0F, 0.1F);
        std::vector<float> block(8000);
        const std::size_t seconds = static_cast<std::size_t>(minutes) * 60;
        for (std::size_t second = 0; second < seconds; ++second) {
            for (std::size_t i = 0; i < block.size(); ++i)
                block[i] = GetParam().Tone ? 0.3F * static_cast<float>(std::sin(2 * M_PI * 800.0 * double(i) / 8000))
                                           : noise(random);
            const std::string bytes = child_process::RawBytes(block);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        return path;
    }

    long PeakKib(int minutes) const
    {
        const auto run = child_process::RunProgram(VORNAK_LISTEN_PROGRAM, {"--raw", "--rate", "8000", "-"},
                                                   Recording(minutes), folder_ / "out", folder_ / "err");
        EXPECT_EQ(run.Status, 0) << Read(folder_ / "err");
        return run.PeakKib;
    }
};

// Ten times as long a recording may not take more memory: the decoder keeps
// no more than it needs for the transmission it is in, even when that never ends.
TEST_P(FlatMemory, TenTimesLongerTakesNoMoreMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer holds freed memory back, so the peak grows with the work done";
#endif
    const long shortPeak = PeakKib(3);
    const long longPeak = PeakKib(30);
    EXPECT_LT(longPeak - shortPeak, 8 * 1024) << shortPeak << " KiB for 3 minutes, " << longPeak << " KiB for 30";
}

INSTANTIATE_TEST_SUITE_P(Inputs, FlatMemory,
                         ::testing::Values(MemoryCase{"WhiteNoise", false}, MemoryCase{"SteadyCarrier", true}),
                         [](const ::testing::TestParamInfo<MemoryCase>& param) {
                             return std::string(param.param.Name);
                         });

} // namespace
} // namespace vornak
