// Export to a file, as the window's File / Export does it: in-process.
#include "cli/file_export.h"

#include "support/child_process.h"
#include "support/sample_frames.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <set>
#include <string>

namespace vornak::exporter {
namespace {

namespace fs = std::filesystem;
using samples::kReceivedTFrame;

// The whole header is compared, so a file export must carry exactly these columns in this order.
const std::string kCsvHeader =
    "line,kind,raw,time,Error Code 1,Error Code 2 [V],Error Code 3,Time in Safe Mode [m],"
    "Main Bus Voltage [V],Status 1,Status 2,Status 3,Batt A Voltage [V],Batt B Voltage [V],"
    "Batt A Temp [C],Batt B Temp [C],Power Balance,Firmware Version,Crash Counter,"
    "RF Power forward [dBm],RF Power reflect [dBm],RX signal strength [dBm]\n";
// For a row without decoded values: placed after the comma that follows the raw text, it leaves
// the time and the 18 value cells empty.
const std::string kEmptyCells(18, ',');

class FileExport : public testing_files::TempFolder {
protected:
    // Gives the names directly inside `folder`, as a set because a directory is listed in no fixed
    // order. Comparing the whole set also catches a working file left beside the export.
    std::set<std::string> Names(const fs::path& folder) const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }
};

TEST_F(FileExport, PastedTextIsWrittenWholeWithTheExportersColumns)
{
    // Cut at the call sign as pasted text is; every line, the final empty one too.
    const std::string text = "12:00:00 " + std::string(kReceivedTFrame) + "\r\nhello\r\n";
    const auto target = folder_ / "pass.csv";
    // Two line ends make three rows, the last with an empty raw cell. The clock time is gone from
    // the first row, and "hello" comes out in capitals.
    const FileExportResult result = ExportToFile(PastedTextSource{text}, Format::Csv, target);
    EXPECT_EQ(result.Outcome, FileExportOutcome::Written) << result.Reason.message();
    EXPECT_EQ(Read(target), kCsvHeader +
                                "1,T,T5A3B2C1W3UATTTWSNAEA5F00FZNZN5H6THMUSSSW65NTT,2015-07-13T12:44:49Z,"
                                "19,42,0,313,3.4626,165,240,15,2.4249,2.4242,-1.132400000000004,7.434400000000004,"
                                "71,2,3,51,22,89\n"
                                "2,other,HELLO," + kEmptyCells + "\n" +
                                "3,other,," + kEmptyCells + "\n");
    EXPECT_EQ(Names(folder_), (std::set<std::string>{"pass.csv"}));
}

// A log's final line end closes its last line and opens no new one: 250 lines give 250 rows, where
// pasted text would give one more.
TEST_F(FileExport, LogIsReadAsALogAndReplacesAnEarlierExport)
{
    std::string log;
    for (int i = 0; i < 250; ++i)
        log += "E12AB34Z0123456789ABCDEF0123456789ABC\n";
    const auto path = Write("beacon.txt", log);
    // The old text ends in a line break of its own, so appending to it would make 251 lines and
    // fail the count; the check on the first characters would fail as well.
    const auto target = Write("pass.jsonl", "an older, longer export that must go entirely\n");
    const FileExportResult result = ExportToFile(LogFileSource{path}, Format::JsonLines, target);
    EXPECT_EQ(result.Outcome, FileExportOutcome::Written) << result.Reason.message();
    const std::string out = Read(target);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 250);
    EXPECT_EQ(out.rfind("{\"line\":1,\"kind\":\"E\",", 0), 0u);
    EXPECT_NE(out.find("{\"line\":250,\"kind\":\"E\","), std::string::npos);
    EXPECT_EQ(Names(folder_), (std::set<std::string>{"beacon.txt", "pass.jsonl"}));
}

// One way for an export to fail, with the outcome and system error it must report. `Name` becomes
// part of the test's name.
struct FailureCase {
    const char* Name;
    std::string Target;          // relative to the folder
    bool TargetIsFolder;
    FileExportOutcome Outcome;
    std::errc Reason;
};

class FileExportFailure : public testing_files::ParamTempFolder<FailureCase> {};

TEST_P(FileExportFailure, LeavesNothingBehind)
{
    const FailureCase& c = GetParam();
    // Made before the first count, so a folder standing in the target's place is counted both
    // times.
    if (c.TargetIsFolder)
        fs::create_directory(folder_ / c.Target);
    // Comparing the counts before and after shows that a failed export adds nothing and removes
    // nothing: 0 and 0 for the missing folder, 1 and 1 for the folder in the place.
    const auto before = std::distance(fs::directory_iterator(folder_), fs::directory_iterator());
    const FileExportResult result = ExportToFile(PastedTextSource{"x"}, Format::Csv, folder_ / c.Target);
    EXPECT_EQ(result.Outcome, c.Outcome);
    EXPECT_EQ(result.Reason, c.Reason) << result.Reason.message();
    const auto after = std::distance(fs::directory_iterator(folder_), fs::directory_iterator());
    EXPECT_EQ(after, before);
}

// The two cases must be told apart: a missing parent folder means the file cannot be created,
// while a folder already under the name means it cannot be replaced.
INSTANTIATE_TEST_SUITE_P(
    Targets, FileExportFailure,
    testing::Values(FailureCase{"MissingFolder", "gone/pass.csv", false, FileExportOutcome::CannotCreateFile,
                                std::errc::no_such_file_or_directory},
                    FailureCase{"FolderInThePlace", "pass.csv", true, FileExportOutcome::CannotReplace,
                                std::errc::is_a_directory}),
    [](const auto& named) { return std::string(named.param.Name); });

// The target's folder exists and can be written to, so an output created before the log was opened
// would show up in the listing.
TEST_F(FileExport, LogThatCannotBeReadWritesNothing)
{
    const FileExportResult result =
        ExportToFile(LogFileSource{folder_ / "gone.txt"}, Format::Csv, folder_ / "pass.csv");
    EXPECT_EQ(result.Outcome, FileExportOutcome::CannotReadLog);
    EXPECT_EQ(result.Reason, std::errc::no_such_file_or_directory);
    EXPECT_TRUE(Names(folder_).empty());
}

// What a child process reports back: plain values, with the error as its bare number.
struct ChildOutcome {
    FileExportOutcome Outcome;
    int Reason;
};

// The old file must survive an export that cannot begin. The outcome is CannotCreateFile rather
// than CannotReplace, although a file already stands under the name.
TEST_F(FileExport, ReadOnlyFolderIsReportedAndTheOldFileStays)
{
    const auto old = Write("ro/pass.csv", "old\n");
    // Read and search rights stay while writing is taken from everyone, so the folder can still be
    // listed below but takes no new entry.
    fs::permissions(folder_ / "ro", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    ChildOutcome child{};
    // Root is not held back by permission bits, so under root the export would succeed and the
    // test would fail.
    ASSERT_TRUE(child_process::RunUnprivileged(
        [&] {
            const FileExportResult result = ExportToFile(PastedTextSource{"x"}, Format::Csv, old);
            return ChildOutcome{result.Outcome, result.Reason.value()};
        },
        child));
    EXPECT_EQ(child.Outcome, FileExportOutcome::CannotCreateFile);
    EXPECT_EQ(child.Reason, EACCES);
    EXPECT_EQ(Read(old), "old\n");
    EXPECT_EQ(Names(folder_ / "ro"), (std::set<std::string>{"pass.csv"}));
}

// A write that fails part way, as on a full disk: a file size limit makes the
// kernel refuse the write (EFBIG) where a full disk would say ENOSPC.
TEST_F(FileExport, WriteFailingPartWayLeavesNoFileUnderTheName)
{
    std::string text;
    // Each row repeats the 46-character frame, so the output comes to at least 230,000 bytes
    // against a limit of 65,536. Early rows fit and a later write fails.
    for (int i = 0; i < 5000; ++i)
        text += std::string(kReceivedTFrame) + "\r\n";
    const auto target = folder_ / "pass.csv";
    ChildOutcome child{};
    long ignoredKib = 0;
    // A lowered hard limit cannot be raised again without privilege, so it is set away from the
    // test process, which has more files to write.
    ASSERT_TRUE(child_process::RunMeasured(
        [&] {
            // Going over the limit also raises SIGXFSZ, which ends the process by default. Once it
            // is ignored, the write returns EFBIG and the export can report it.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{64 * 1024, 64 * 1024};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            const FileExportResult result = ExportToFile(PastedTextSource{text}, Format::Csv, target);
            return ChildOutcome{result.Outcome, result.Reason.value()};
        },
        child, ignoredKib));
    EXPECT_EQ(child.Outcome, FileExportOutcome::CannotWrite);
    EXPECT_EQ(child.Reason, EFBIG);
    // Neither the target nor a partly written file under another name may remain.
    EXPECT_TRUE(Names(folder_).empty());
}

} // namespace
} // namespace vornak::exporter
