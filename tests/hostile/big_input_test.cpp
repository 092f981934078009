// Inputs far larger than any pass: memory must stay flat and the counts right.
#include "support/child_process.h"
#include "folder_snapshot.h"
#include "input/line_splitter.h"
#include "input/log_file.h"
#include "input/pasted_text.h"
#include "support/sample_frames.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace vornak {
namespace {

namespace fs = std::filesystem;
using child_process::RunMeasured;
using child_process::RunProgram;
using hostile::SnapshotOf;

constexpr std::uintmax_t kMiB = 1 << 20;
// Chunk buffer, one overlong line kept and its normalised copy, the store:
// a few MiB. The bound leaves room for allocator slack and the program
// itself, yet the inputs here are three times larger, so holding one whole
// would show. Larger inputs would prove no more and only take time.
constexpr long kPeakBoundKib = 16 * 1024;
constexpr std::uintmax_t kBigLogBytes = 48 * kMiB;
constexpr int kBigLineMiB = 48;

// Writes `block` again and again until the file holds at least `bytes`;
// returns how many blocks it took.
std::uintmax_t WriteRepeated(const fs::path& path, const std::string& block, std::uintmax_t bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::string buffer;
    while (buffer.size() < kMiB)
        buffer += block;
    const std::uintmax_t blocksPerBuffer = buffer.size() / block.size();
    std::uintmax_t blocks = 0;
    for (std::uintmax_t written = 0; written < bytes; written += buffer.size()) {
        std::fwrite(buffer.data(), 1, buffer.size(), file);
        blocks += blocksPerBuffer;
    }
    std::fclose(file);
    return blocks;
}

// Three lines a block, one of them a frame, with every kind of line end.
const std::string kBlock = std::string(samples::kReceivedTFrame) + "\r\n" + "noise QZ9K/B 599\r" +
                           std::string(samples::kNormalisedEFrame) + "\n";
constexpr std::uint64_t kLinesPerBlock = 3;

struct LoadOutcome {
    LogReadOutcome Read;
    CompanionOutcome Companion;
    std::uint64_t TotalLines;
    int FrameCount;
    bool FirstRecordIsFrame;
    bool LastStoredRecordIsFrame;
};

LoadOutcome Load(const fs::path& log)
{
    FrameStore store;
    const LogLoadResult result = LoadLogFile(store, log);
    return {result.Read,
            result.Companion,
            result.TotalLines,
            store.FrameCount(),
            store.Frames(1).Instant.has_value(),
            store.FrameCount() > 0 && !store.Frames(store.FrameCount()).Raw.empty()};
}

using BigInput = testing_files::TempFolder;

TEST_F(BigInput, LogThreeTimesTheMemoryBoundReadsInFlatMemoryAndStaysUnchanged)
{
    const auto log = folder_ / "beacon.txt";
    const std::uintmax_t blocks = WriteRepeated(log, kBlock, kBigLogBytes);
    auto before = SnapshotOf(folder_);

    LoadOutcome outcome{};
    long growthKib = 0;
    ASSERT_TRUE(RunMeasured([&] { return Load(log); }, outcome, growthKib));

    EXPECT_EQ(outcome.Read, LogReadOutcome::Read);
    EXPECT_EQ(outcome.Companion, CompanionOutcome::Written);
    EXPECT_EQ(outcome.TotalLines, blocks * kLinesPerBlock);
    EXPECT_EQ(outcome.FrameCount, kFrameCapacity);
    EXPECT_TRUE(outcome.FirstRecordIsFrame);
    EXPECT_LT(growthKib, kPeakBoundKib);
    auto after = SnapshotOf(folder_);
    EXPECT_EQ(after.erase("beacon.info"), 1u);
    EXPECT_EQ(after, before) << "the log changed, or something besides its companion was written";
}

TEST_F(BigInput, LogOfOneHugeLineIsCutAndNeverTakenForAFrame)
{
    // A frame followed by blanks would normalise to a frame if the cut were forgotten.
    const auto log = folder_ / "beacon.txt";
    {
        std::FILE* file = std::fopen(log.c_str(), "wb");
        std::fputs(std::string(samples::kReceivedTFrame).c_str(), file);
        std::fclose(file);
    }
    const std::string blanks(kMiB, ' ');
    {
        std::FILE* file = std::fopen(log.c_str(), "ab");
        for (int i = 0; i < kBigLineMiB; ++i)
            std::fwrite(blanks.data(), 1, blanks.size(), file);
        std::fclose(file);
    }
    const auto before = hostile::HashOfFile(log);

    LoadOutcome outcome{};
    long growthKib = 0;
    ASSERT_TRUE(RunMeasured([&] { return Load(log); }, outcome, growthKib));

    EXPECT_EQ(outcome.Read, LogReadOutcome::Read);
    EXPECT_EQ(outcome.TotalLines, 1u);
    EXPECT_EQ(outcome.FrameCount, 1);
    EXPECT_FALSE(outcome.LastStoredRecordIsFrame);
    EXPECT_LT(growthKib, kPeakBoundKib);
    EXPECT_EQ(hostile::HashOfFile(log), before);
}

TEST(BigPastedText, HundredThousandLinesKeepTheFirstHundredAndCountAll)
{
    // Line 100 is a frame and line 101 another: only the first may be stored.
    std::string text;
    for (int line = 1; line <= 100000; ++line) {
        text += (line == 100 || line == 101) ? std::string(samples::kReceivedTFrame) : "noise " + std::to_string(line);
        text += line % 3 == 0 ? "\r" : line % 3 == 1 ? "\n" : "\r\n";
    }
    FrameStore store;
    const PasteSummary summary = ParsePastedText(store, text);
    // The text ends in a break, whose empty last line the notice does not count.
    EXPECT_EQ(summary.TotalLines, 100000u);
    EXPECT_EQ(store.FrameCount(), kFrameCapacity);
    EXPECT_EQ(store.Frames(99).Raw, "NOISE99");
    EXPECT_EQ(store.Frames(100).Raw, samples::kNormalisedTFrame);
    EXPECT_TRUE(store.Frames(100).Instant.has_value());
}

TEST(BigPastedText, OverlongPastedLineIsCutAndNeverTakenForAFrame)
{
    const std::string text = std::string(samples::kReceivedTFrame) + std::string(2 * kMaxLineBytes, ' ') + "\nnext";
    FrameStore store;
    const PasteSummary summary = ParsePastedText(store, text);
    EXPECT_EQ(summary.TotalLines, 2u);
    EXPECT_FALSE(store.Frames(1).Instant.has_value());
    EXPECT_EQ(store.Frames(1).Kind, LineKind::Other);
    EXPECT_TRUE(store.Frames(1).Cut);
    EXPECT_EQ(store.Frames(2).Raw, "NEXT");
}

// The exporter as a child process: the kernel reports its peak memory.
class BigExport : public testing_files::TempFolder {
protected:
    child_process::ChildRun Export(const std::vector<std::string>& arguments)
    {
        const auto in = Write("stdin", "");
        return RunProgram(VORNAK_EXPORT_PROGRAM, arguments, in, folder_ / "out", folder_ / "err");
    }
};

TEST_F(BigExport, LogThreeTimesTheMemoryBoundStreamsInFlatMemory)
{
    fs::create_directories(folder_ / "logs");
    const auto log = folder_ / "logs" / "beacon.txt";
    const std::uintmax_t blocks = WriteRepeated(log, kBlock, kBigLogBytes);
    const auto before = SnapshotOf(folder_ / "logs");

    const child_process::ChildRun run = Export({"--frames-only", log.string()});

    EXPECT_EQ(run.Status, 0) << Read(folder_ / "err");
    EXPECT_LT(run.PeakKib, kPeakBoundKib);
    EXPECT_EQ(Read(folder_ / "err"), "");
    // A header, then the T and the E frame of every block.
    std::uintmax_t rows = 0;
    for (const char c : Read(folder_ / "out"))
        rows += c == '\n';
    EXPECT_EQ(rows, 1 + 2 * blocks);
    EXPECT_EQ(SnapshotOf(folder_ / "logs"), before);
}

TEST_F(BigExport, SingleHugeLineIsCutAndTheUserTold)
{
    const auto log = folder_ / "beacon.txt";
    WriteRepeated(log, std::string(samples::kReceivedTFrame) + " ", kBigLineMiB * kMiB);

    const child_process::ChildRun run = Export({"--format", "jsonl", log.string()});

    EXPECT_EQ(run.Status, 0);
    EXPECT_LT(run.PeakKib, kPeakBoundKib);
    EXPECT_NE(Read(folder_ / "err").find("line 1 is longer than"), std::string::npos) << Read(folder_ / "err");
    const std::string out = Read(folder_ / "out");
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1);
    EXPECT_NE(out.find("\"kind\":\"other\""), std::string::npos);
    EXPECT_LE(out.size(), kMaxLineBytes + 4096);
}

} // namespace
} // namespace vornak
