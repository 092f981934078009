// Logs chosen where the companion cannot simply be written beside them, or
// that are no readable file at all.
#include "folder_snapshot.h"
#include "input/companion_file.h"
#include "input/log_file.h"
#include "support/sample_frames.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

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

// What a load in a child process saw; the child is unprivileged when the
// tests run as root, so permission bits count there too.
struct ChildLoad {
    LogReadOutcome Read;
    int ReadError;
    CompanionOutcome Companion;
    int CompanionError;
    int FrameCount;
    bool FirstRecordIsTheFrame;
};

// Loads `earlier` and then `log` in a child process, as the window would.
ChildLoad LoadAsUser(const fs::path& earlier, const fs::path& log)
{
    ChildLoad seen{};
    const bool ran = child_process::RunUnprivileged(
        [&] {
            FrameStore store;
            LoadLogFile(store, earlier);
            const LogLoadResult result = LoadLogFile(store, log);
            return ChildLoad{result.Read,       result.ReadError.value(), result.Companion,
                             result.CompanionError.value(), store.FrameCount(),
                             store.Frames(1).Raw == samples::kNormalisedTFrame};
        },
        seen);
    EXPECT_TRUE(ran);
    return seen;
}

struct UnopenableCase {
    const char* Name;
    std::errc Reason;
};

class LogThatCannotBeOpened : public testing_files::ParamTempFolder<UnopenableCase> {
protected:
    // Makes the case's log and returns its path.
    fs::path Prepare()
    {
        const std::string name = GetParam().Name;
        if (name == "Folder") {
            fs::create_directories(folder_ / "beacon.d");
            return folder_ / "beacon.d";
        }
        if (name == "Vanished") {
            const auto log = Write("beacon.txt", kLog);
            fs::remove(log);
            return log;
        }
        if (name == "FolderVanished")
            return folder_ / "gone" / "beacon.txt";
        const auto log = Write("beacon.txt", kLog); // Unreadable
        fs::permissions(log, fs::perms::none);
        return log;
    }
};

// Nothing is written, not even the companion, and the store keeps what the
// load before left in it.
TEST_P(LogThatCannotBeOpened, IsReportedWithTheReasonAndWritesNothing)
{
    const fs::path earlier = Write("earlier/earlier.txt", kLog);
    const fs::path log = Prepare();
    const auto before = SnapshotOf(folder_);
    const ChildLoad seen = LoadAsUser(earlier, log);
    EXPECT_EQ(seen.Read, LogReadOutcome::CannotOpen);
    EXPECT_EQ(seen.ReadError, static_cast<int>(GetParam().Reason));
    EXPECT_EQ(seen.Companion, CompanionOutcome::NotAttempted);
    EXPECT_EQ(seen.FrameCount, 1);
    EXPECT_TRUE(seen.FirstRecordIsTheFrame);
    auto after = SnapshotOf(folder_);
    after.erase("earlier/earlier.info"); // the earlier load's companion, if it could write one
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(Logs, LogThatCannotBeOpened,
                         testing::Values(UnopenableCase{"Folder", std::errc::is_a_directory},
                                         UnopenableCase{"Vanished", std::errc::no_such_file_or_directory},
                                         UnopenableCase{"FolderVanished", std::errc::no_such_file_or_directory},
                                         UnopenableCase{"Unreadable", std::errc::permission_denied}),
                         [](const auto& named) { return std::string(named.param.Name); });

struct UnwritableCase {
    const char* Name;
    std::errc Reason;
};

class CompanionThatCannotBeWritten : public testing_files::ParamTempFolder<UnwritableCase> {};

// The log is read all the same; nothing in its folder changes.
TEST_P(CompanionThatCannotBeWritten, IsReportedAndTheLogStillReads)
{
    const auto log = Write("logs/beacon.txt", kLog);
    const fs::path logs = folder_ / "logs";
    if (std::string(GetParam().Name) == "FolderInItsPlace")
        fs::create_directories(logs / "beacon.info");
    else // ReadOnlyFolder
        fs::permissions(logs, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const auto before = SnapshotOf(logs);

    const ChildLoad seen = LoadAsUser(log, log);
    fs::permissions(logs, fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(seen.Read, LogReadOutcome::Read);
    EXPECT_EQ(seen.Companion, CompanionOutcome::CannotWrite);
    EXPECT_EQ(seen.CompanionError, static_cast<int>(GetParam().Reason));
    EXPECT_EQ(seen.FrameCount, 1);
    EXPECT_TRUE(seen.FirstRecordIsTheFrame);
    EXPECT_EQ(SnapshotOf(logs), before);
}

INSTANTIATE_TEST_SUITE_P(Folders, CompanionThatCannotBeWritten,
                         testing::Values(UnwritableCase{"FolderInItsPlace", std::errc::is_a_directory},
                                         UnwritableCase{"ReadOnlyFolder", std::errc::permission_denied}),
                         [](const auto& named) { return std::string(named.param.Name); });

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
                         [](const auto& named) { return named.param.Name; });

} // namespace
} // namespace vornak
