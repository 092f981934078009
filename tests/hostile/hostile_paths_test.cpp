// Logs chosen where the companion cannot simply be written beside them, or
// that are no readable file at all.
#include "folder_snapshot.h"
#include "input/companion_file.h"
#include "input/log_file.h"
#include "support/sample_frames.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace vornak {
namespace {

namespace fs = std::filesystem;
using hostile::SnapshotOf;

const std::string kLog = std::string(samples::kReceivedTFrame) + "\r\n";

class HostilePaths : public testing_files::TempFolder {
protected:
    // The store holds one decoded frame from an earlier load, so a failed
    // load that cleared it or half-filled it would show.
    void SetUp() override
    {
        TempFolder::SetUp();
        LoadLogFile(store_, Write("earlier/earlier.txt", kLog));
        ASSERT_EQ(store_.FrameCount(), 1);
        fs::remove_all(folder_ / "earlier");
    }

    FrameStore store_;
};

TEST_F(HostilePaths, FolderChosenAsLogIsReportedAndWritesNothing)
{
    fs::create_directories(folder_ / "beacon.d");
    const auto before = SnapshotOf(folder_);
    const LogLoadResult result = LoadLogFile(store_, folder_ / "beacon.d");
    EXPECT_EQ(result.Read, LogReadOutcome::CannotOpen);
    EXPECT_EQ(result.ReadError, std::errc::is_a_directory);
    EXPECT_EQ(result.Companion, CompanionOutcome::NotAttempted);
    EXPECT_EQ(SnapshotOf(folder_), before);
}

TEST_F(HostilePaths, LogThatVanishedAfterChoosingIsReportedAndWritesNothing)
{
    const auto log = Write("beacon.txt", kLog);
    fs::remove(log);
    const auto before = SnapshotOf(folder_);
    const LogLoadResult result = LoadLogFile(store_, log);
    EXPECT_EQ(result.Read, LogReadOutcome::CannotOpen);
    EXPECT_EQ(result.ReadError, std::errc::no_such_file_or_directory);
    EXPECT_FALSE(result.ReadError.message().empty());
    EXPECT_EQ(result.Companion, CompanionOutcome::NotAttempted);
    EXPECT_FALSE(fs::exists(result.CompanionPath));
    EXPECT_EQ(SnapshotOf(folder_), before);
}

TEST_F(HostilePaths, LogWhoseFolderVanishedIsReported)
{
    const LogLoadResult result = LoadLogFile(store_, folder_ / "gone" / "beacon.txt");
    EXPECT_EQ(result.Read, LogReadOutcome::CannotOpen);
    EXPECT_EQ(result.Companion, CompanionOutcome::NotAttempted);
    EXPECT_TRUE(fs::is_empty(folder_));
}

TEST_F(HostilePaths, FolderInTheCompanionsPlaceIsReportedAndTheLogStillReads)
{
    const auto log = Write("beacon.txt", kLog);
    fs::create_directories(folder_ / "beacon.info");
    const auto before = SnapshotOf(folder_);
    const LogLoadResult result = LoadLogFile(store_, log);
    EXPECT_EQ(result.Read, LogReadOutcome::Read);
    EXPECT_EQ(result.Companion, CompanionOutcome::CannotWrite);
    EXPECT_EQ(result.CompanionError, std::errc::is_a_directory);
    EXPECT_EQ(result.CompanionPath, folder_ / "beacon.info");
    EXPECT_EQ(store_.FrameCount(), 1);
    EXPECT_EQ(store_.Frames(1).Raw, samples::kNormalisedTFrame);
    EXPECT_EQ(SnapshotOf(folder_), before);
}

TEST_F(HostilePaths, ReadOnlyFolderStopsOnlyTheCompanion)
{
    // Permission bits do not stop root; the folder-in-the-way test above covers that case.
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root, which writes into read-only folders anyway";
    const auto log = Write("ro/beacon.txt", kLog);
    fs::permissions(folder_ / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    const auto before = SnapshotOf(folder_);
    const LogLoadResult result = LoadLogFile(store_, log);
    fs::permissions(folder_ / "ro", fs::perms::owner_all);
    EXPECT_EQ(result.Read, LogReadOutcome::Read);
    EXPECT_EQ(result.Companion, CompanionOutcome::CannotWrite);
    EXPECT_EQ(result.CompanionError, std::errc::permission_denied);
    EXPECT_EQ(store_.FrameCount(), 1);
    EXPECT_EQ(SnapshotOf(folder_), before);
}

TEST_F(HostilePaths, UnreadableLogIsReportedAndWritesNoCompanion)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root, which reads any file whatever its permissions";
    const auto log = Write("beacon.txt", kLog);
    fs::permissions(log, fs::perms::none);
    const LogLoadResult result = LoadLogFile(store_, log);
    fs::permissions(log, fs::perms::owner_all);
    EXPECT_EQ(result.Read, LogReadOutcome::CannotOpen);
    EXPECT_EQ(result.ReadError, std::errc::permission_denied);
    EXPECT_FALSE(fs::exists(folder_ / "beacon.info"));
}

TEST_F(HostilePaths, ReadThatFailsPartWayIsReportedWithItsReason)
{
    // Reading this process's own memory file from offset 0 fails with EIO.
    const fs::path log = "/proc/self/mem";
    if (!fs::exists(log))
        GTEST_SKIP() << "no /proc on this system";
    const LogLoadResult result = LoadLogFile(store_, log);
    EXPECT_EQ(result.Read, LogReadOutcome::ReadFailed);
    EXPECT_TRUE(result.ReadError);
    EXPECT_EQ(result.Companion, CompanionOutcome::CannotWrite);
    EXPECT_EQ(result.TotalLines, 0u);
}

// Names where a careless cut at "the first dot" or "the extension" would put the
// companion somewhere else, or on top of the log.
struct NamingCase {
    std::string Log;
    std::string Companion;
};

std::ostream& operator<<(std::ostream& out, const NamingCase& c) { return out << c.Log; }

class CompanionNaming : public testing_files::ParamTempFolder<NamingCase> {};

TEST_P(CompanionNaming, CompanionLandsBesideTheLogAndTheLogIsUntouched)
{
    const auto log = Write(GetParam().Log, kLog);
    const auto before = SnapshotOf(folder_);
    FrameStore store;
    const LogLoadResult result = LoadLogFile(store, log);
    EXPECT_EQ(result.Read, LogReadOutcome::Read);
    EXPECT_EQ(result.Companion, CompanionOutcome::Written);
    EXPECT_EQ(result.CompanionPath, folder_ / GetParam().Companion);
    EXPECT_EQ(Read(folder_ / GetParam().Companion), CompanionFileText());
    EXPECT_EQ(Read(log), kLog);
    auto after = SnapshotOf(folder_);
    EXPECT_EQ(after.erase(GetParam().Companion), 1u) << "the companion is the one new entry";
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(
    Names, CompanionNaming,
    testing::Values(NamingCase{"pass.2013/beacon.txt", "pass.2013/beacon.info"},
                    NamingCase{"a.b.c/d.e/beacon", "a.b.c/d.e/beacon.info"},
                    NamingCase{"beacon.info.txt", "beacon.info"},
                    NamingCase{"beacon.", "beacon.info"},
                    NamingCase{".hidden.txt", ".info"},
                    NamingCase{"pass 1..txt", "pass 1.info"},
                    NamingCase{"sp\xE4t.txt", "sp\xE4t.info"}));

// A log that is its own companion, under its own name or through a link.
class LogNamedLikeCompanion : public testing_files::TempFolder {
protected:
    void ExpectLogReadAndUntouched(const fs::path& chosen)
    {
        const auto before = SnapshotOf(folder_);
        FrameStore store;
        const LogLoadResult result = LoadLogFile(store, chosen);
        EXPECT_EQ(result.Read, LogReadOutcome::Read);
        EXPECT_EQ(result.Companion, CompanionOutcome::SameAsLog);
        EXPECT_EQ(store.Frames(1).Raw, samples::kNormalisedTFrame);
        EXPECT_EQ(SnapshotOf(folder_), before);
        EXPECT_EQ(Read(folder_ / "beacon.txt"), kLog);
    }
};

TEST_F(LogNamedLikeCompanion, LogNamedBeaconInfoIsNeverOverwritten)
{
    const auto log = Write("beacon.info", kLog);
    const auto before = SnapshotOf(folder_);
    FrameStore store;
    const LogLoadResult result = LoadLogFile(store, log);
    EXPECT_EQ(result.Companion, CompanionOutcome::SameAsLog);
    EXPECT_EQ(Read(log), kLog);
    EXPECT_EQ(SnapshotOf(folder_), before);
}

TEST_F(LogNamedLikeCompanion, SymlinkNamedLikeCompanionThatPointsAtTheLogKeepsTheLog)
{
    const auto log = Write("beacon.txt", kLog);
    fs::create_symlink("beacon.txt", folder_ / "beacon.info");
    ExpectLogReadAndUntouched(log);
}

TEST_F(LogNamedLikeCompanion, HardLinkNamedLikeCompanionKeepsTheLog)
{
    const auto log = Write("beacon.txt", kLog);
    fs::create_hard_link(log, folder_ / "beacon.info");
    ExpectLogReadAndUntouched(log);
}

TEST_F(LogNamedLikeCompanion, LogChosenThroughASymlinkKeepsTheLog)
{
    Write("beacon.txt", kLog);
    fs::create_symlink("beacon.txt", folder_ / "beacon.info");
    // The link itself is chosen: its companion is the link, that is the log.
    ExpectLogReadAndUntouched(folder_ / "beacon.info");
}

// A link in the companion's place that leads out of the log's folder: writing
// through it would change a file the user never chose.
struct OutsideLinkCase {
    std::string Name;
    bool TargetExists;
};

std::ostream& operator<<(std::ostream& out, const OutsideLinkCase& c) { return out << c.Name; }

class CompanionLinkOutOfFolder : public testing_files::ParamTempFolder<OutsideLinkCase> {};

TEST_P(CompanionLinkOutOfFolder, NothingOutsideTheLogsFolderIsWritten)
{
    const auto log = Write("logs/beacon.txt", kLog);
    fs::create_directories(folder_ / "elsewhere");
    if (GetParam().TargetExists)
        Write("elsewhere/notes.txt", "keep me\n");
    fs::create_symlink("../elsewhere/notes.txt", folder_ / "logs" / "beacon.info");
    const auto elsewhere = SnapshotOf(folder_ / "elsewhere");

    FrameStore store;
    const LogLoadResult result = LoadLogFile(store, log);

    EXPECT_EQ(result.Read, LogReadOutcome::Read);
    EXPECT_EQ(Read(log), kLog);
    EXPECT_EQ(SnapshotOf(folder_ / "elsewhere"), elsewhere);
    if (result.Companion == CompanionOutcome::Written) {
        EXPECT_FALSE(fs::is_symlink(folder_ / "logs" / "beacon.info"));
        EXPECT_EQ(Read(folder_ / "logs" / "beacon.info"), CompanionFileText());
    } else {
        EXPECT_EQ(result.Companion, CompanionOutcome::CannotWrite);
        EXPECT_TRUE(result.CompanionError);
    }
}

TEST_F(LogNamedLikeCompanion, HardLinkToAFileElsewhereInCompanionsPlaceIsNotWritten)
{
    const auto log = Write("logs/beacon.txt", kLog);
    const auto notes = Write("elsewhere/notes.txt", "keep me\n");
    fs::create_hard_link(notes, folder_ / "logs" / "beacon.info");

    FrameStore store;
    const LogLoadResult result = LoadLogFile(store, log);

    EXPECT_EQ(result.Read, LogReadOutcome::Read);
    EXPECT_EQ(result.Companion, CompanionOutcome::CannotWrite);
    EXPECT_EQ(Read(notes), "keep me\n");
    EXPECT_EQ(Read(log), kLog);
}

INSTANTIATE_TEST_SUITE_P(Links, CompanionLinkOutOfFolder,
                         testing::Values(OutsideLinkCase{"ToAnExistingFile", true},
                                         OutsideLinkCase{"Dangling", false}),
                         [](const auto& info) { return info.param.Name; });

} // namespace
} // namespace vornak
