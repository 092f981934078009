/*
 * Exercises the day log against real files in a temporary folder: the path chosen for a time, the
 * bytes appended to it, and the outcome when the folder or file can't be had. The time passed to
 * Append alone picks the file; the clock text inside the line is just content. The last tests swap
 * environment variables to check where the log goes by default, and put them back afterwards.
 */
#include "live/day_log.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace vornak::live {
namespace {

using namespace std::chrono;
using testing_files::TempFolder;

// 2026-12-13 00:00:00 UTC: 20,800 days after 1970-01-01.
const system_clock::time_point kDay{seconds{20800LL * 86400}};

class DayLogTest : public TempFolder {};

TEST_F(DayLogTest, OneFilePerUtcDayNamedForIt)
{
    const DayLog log(folder_ / "logs");
    EXPECT_EQ(log.PathFor(kDay), folder_ / "logs" / "2026-12-13.txt");
    EXPECT_EQ(log.PathFor(kDay + hours{23} + minutes{59} + seconds{59}), folder_ / "logs" / "2026-12-13.txt");
    EXPECT_EQ(log.PathFor(kDay + hours{24}), folder_ / "logs" / "2026-12-14.txt");
    // One second before kDay falls in day 20,799, so midnight itself belongs to the new file.
    EXPECT_EQ(log.PathFor(kDay - seconds{1}), folder_ / "logs" / "2026-12-12.txt");
}

TEST_F(DayLogTest, AppendsEachLineWithCrLfAndCreatesTheFolder)
{
    const DayLog log(folder_ / "new" / "vornak-decoder");
    const DayLogResult first = log.Append(kDay + hours{12}, "12:00:00 QZ9K/B T5A3");
    // Stops the test here on failure, since the reads below need the file at first.Path.
    ASSERT_EQ(first.Outcome, DayLogOutcome::Written) << first.Reason;
    // Read back before the second line: nothing waits in a buffer.
    EXPECT_EQ(Read(first.Path), "12:00:00 QZ9K/B T5A3\r\n");
    log.Append(kDay + hours{13}, "13:00:00 ?QZ9K/B ?E5?");
    EXPECT_EQ(Read(first.Path), "12:00:00 QZ9K/B T5A3\r\n13:00:00 ?QZ9K/B ?E5?\r\n");
}

TEST_F(DayLogTest, LinesAfterMidnightGoToTheNextDaysFile)
{
    const DayLog log(folder_);
    log.Append(kDay - seconds{2}, "23:59:58 QZ9K/B E1");
    log.Append(kDay + seconds{3}, "00:00:03 QZ9K/B E2");
    EXPECT_EQ(Read(folder_ / "2026-12-12.txt"), "23:59:58 QZ9K/B E1\r\n");
    EXPECT_EQ(Read(folder_ / "2026-12-13.txt"), "00:00:03 QZ9K/B E2\r\n");
}

TEST_F(DayLogTest, AFolderThatCannotBeMadeIsNamedWithTheReason)
{
    // A plain file as the parent makes creating "logs" beneath it fail, whatever the permissions.
    Write("taken", "a file where the folder should be");
    const DayLogResult result = DayLog(folder_ / "taken" / "logs").Append(kDay, "line");
    EXPECT_EQ(result.Outcome, DayLogOutcome::CannotCreateFolder);
    EXPECT_FALSE(result.Reason.empty());
}

TEST_F(DayLogTest, AFileThatCannotBeOpenedIsNamedWithTheReason)
{
    // The folder exists, so that step succeeds; a directory holding the day's file name then makes
    // the opening fail.
    std::filesystem::create_directories(folder_ / "2026-12-13.txt");
    const DayLogResult result = DayLog(folder_).Append(kDay, "line");
    EXPECT_EQ(result.Outcome, DayLogOutcome::CannotOpen);
    EXPECT_FALSE(result.Reason.empty());
}

struct FolderCase {
    const char* DataHome; // nullptr: unset
    const char* Expected;
};

class DefaultFolderCases : public ::testing::TestWithParam<FolderCase> {};

TEST_P(DefaultFolderCases, FollowsXdgDataHomeElseTheHomeFolder)
{
    const char* oldHome = std::getenv("HOME");
    const char* oldData = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the pointers getenv returned; afterwards those
    // are only tested for null.
    const std::string savedHome = oldHome ? oldHome : "";
    const std::string savedData = oldData ? oldData : "";
    ::setenv("HOME", "/home/ham", 1);
    if (GetParam().DataHome)
        ::setenv("XDG_DATA_HOME", GetParam().DataHome, 1);
    else
        ::unsetenv("XDG_DATA_HOME");

    // EXPECT rather than ASSERT, so a mismatch still reaches the restoring lines below.
    EXPECT_EQ(DefaultDayLogFolder(), std::filesystem::path(GetParam().Expected));

    // A variable that was unset is unset again, not left as an empty string.
    oldHome ? ::setenv("HOME", savedHome.c_str(), 1) : ::unsetenv("HOME");
    oldData ? ::setenv("XDG_DATA_HOME", savedData.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
}

// Only the absolute path is used; unset, empty and relative values all fall back to .local/share
// under HOME.
INSTANTIATE_TEST_SUITE_P(Environment, DefaultFolderCases,
                         ::testing::Values(FolderCase{"/data", "/data/vornak-decoder"},
                                           FolderCase{nullptr, "/home/ham/.local/share/vornak-decoder"},
                                           FolderCase{"", "/home/ham/.local/share/vornak-decoder"},
                                           FolderCase{"relative/data", "/home/ham/.local/share/vornak-decoder"}));

} // namespace
} // namespace vornak::live
