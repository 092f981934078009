// Logs and pasted text made of bytes no receiver would produce.
#include "decoding/beacon_line.h"
#include "folder_snapshot.h"
#include "input/companion_file.h"
#include "input/log_file.h"
#include "input/pasted_text.h"
#include "support/sample_frames.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace vornak {
namespace {

using hostile::SnapshotOf;
using samples::kNormalisedTFrame;
using samples::kReceivedTFrame;

// Four rounds of 0 to 255 hold 8 line ends, since 10 and 13 are never neighbours and so never pair
// up as one CR LF. The last byte is 255, so an unended tail follows them: 9 lines, counted alike
// for a log and for pasted text.
std::string AllByteValues()
{
    std::string bytes;
    for (int round = 0; round < 4; ++round) {
        for (int b = 0; b < 256; ++b)
            bytes.push_back(static_cast<char>(b));
    }
    return bytes;
}

// The two counts differ by one exactly when Bytes ends in a break: CrOnly has three breaks and
// gives 3 and 4, while NulBytes ends in two NULs after its last break and gives 4 for both.
struct HostileBytes {
    std::string Name;
    std::string Bytes;
    std::uint64_t LogLines; // a final break opens no line
    std::uint64_t PastedLines; // a final break opens an empty one
};

// GoogleTest prints a parameter through this operator, so a failure shows the case name instead of
// a dump of the struct's bytes.
std::ostream& operator<<(std::ostream& out, const HostileBytes& c) { return out << c.Name; }

// Must stay above kHostileBytes, whose initialisers read it: globals of one source file are
// initialised in order of definition.
const std::string kFrame(kReceivedTFrame);

// The frame is the third line in each, so it shows whether line ends were counted right.
const HostileBytes kHostileBytes[] = {
    {"NulBytes", std::string(5000, '\0') + std::string("\n\0\n", 3) + kFrame + std::string("\n\0\0", 3), 4, 4},
    {"EveryByteValue", AllByteValues(), 9, 9},
    {"InvalidUtf8", "\xC3\x28\xA0\xA1\n\xF0\x28\x8C\xBC\xFF\xFE\n" + kFrame + "\n", 3, 4},
    {"Latin1", "Empf\xE4nger \xDC\xBC\r\n\xB0\xB1\r\n" + kFrame + "\r\n", 3, 4},
    {"CrOnly", "a\rb\r" + kFrame + "\r", 3, 4},
    {"BreakRuns", "\r\n\n" + kFrame + "\n\r\r\n\n", 6, 7},
    {"FrameWithNulInside", "\n\n" + kFrame.substr(0, 20) + std::string("\0", 1) + kFrame.substr(20), 3, 3},
};

class HostileLogBytes : public testing_files::ParamTempFolder<HostileBytes> {};

TEST_P(HostileLogBytes, LogOpensUnchangedAndOnlyTheCompanionAppears)
{
    const auto log = Write("beacon.txt", GetParam().Bytes);
    auto expected = SnapshotOf(folder_);

    FrameStore store;
    const LogLoadResult result = LoadLogFile(store, log);

    EXPECT_EQ(result.Read, LogReadOutcome::Read);
    EXPECT_EQ(result.Companion, CompanionOutcome::Written);
    EXPECT_EQ(result.TotalLines, GetParam().LogLines);
    EXPECT_EQ(Read(log), GetParam().Bytes);
    EXPECT_EQ(Read(folder_ / "beacon.info"), CompanionFileText());
    // The companion's text was checked just above, so its actual fingerprint is taken over here.
    // The comparison that follows then fails on any other new, missing or changed entry.
    expected["beacon.info"] = SnapshotOf(folder_)["beacon.info"];
    EXPECT_EQ(SnapshotOf(folder_), expected);
}

TEST_P(HostileLogBytes, ThirdLineIsAFrameOnlyWhenItArrivedWhole)
{
    FrameStore store;
    LoadLogFile(store, Write("beacon.txt", GetParam().Bytes));
    // Derived from the bytes, not stored per case: the NUL put in after 20 characters in
    // FrameWithNulInside makes the search fail, so no Instant is expected there.
    const bool whole = GetParam().Bytes.find(kFrame) != std::string::npos;
    EXPECT_EQ(store.Frames(3).Raw, whole ? std::string(kNormalisedTFrame) : std::string());
    EXPECT_EQ(store.Frames(3).Instant.has_value(), whole);
}

TEST_P(HostileLogBytes, PastedTextCountsEveryLineAndDropsEveryBlank)
{
    FrameStore store;
    const PasteSummary summary = ParsePastedText(store, GetParam().Bytes);
    EXPECT_EQ(summary.TotalLines, GetParam().PastedLines);
    EXPECT_EQ(store.FrameCount(), static_cast<int>(GetParam().PastedLines));
    for (int n = 1; n <= store.FrameCount(); ++n)
        EXPECT_EQ(store.Frames(n).Raw.find(' '), std::string::npos) << "record " << n;
}

INSTANTIATE_TEST_SUITE_P(Bytes, HostileLogBytes, testing::ValuesIn(kHostileBytes),
                         [](const auto& named) { return named.param.Name; });

} // namespace
} // namespace vornak
