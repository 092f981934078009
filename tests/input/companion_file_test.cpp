/*
 * Checks how the companion's path is derived from a log's path, what text it holds, and how
 * writing it succeeds or fails. The path cases work on names alone and touch no disk; the write
 * tests run in a temporary folder.
 */
#include "input/companion_file.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace vornak {
namespace {

struct CompanionCase {
    std::string Log;
    std::string Companion;
};

class CompanionPathTest : public testing::TestWithParam<CompanionCase> {};

TEST_P(CompanionPathTest, NamedAfterLogInItsOwnFolder)
{
    EXPECT_EQ(CompanionPathFor(GetParam().Log), std::filesystem::path(GetParam().Companion));
}

// The name is cut at its first dot, so pass.2013.05.txt gives pass.info, while dots in folder
// names such as v1.0 stay. A log already called beacon.info maps to itself.
INSTANTIATE_TEST_SUITE_P(
    Paths, CompanionPathTest,
    testing::Values(CompanionCase{"/logs/beacon.txt", "/logs/beacon.info"},
                    CompanionCase{"/logs/pass.2013.05.txt", "/logs/pass.info"},
                    CompanionCase{"/my.logs/v1.0/beacon.txt", "/my.logs/v1.0/beacon.info"},
                    CompanionCase{"/logs/beacon", "/logs/beacon.info"},
                    CompanionCase{"beacon.txt", "beacon.info"},
                    CompanionCase{"/logs/beacon.info", "/logs/beacon.info"}));

TEST(CompanionFile, HeaderIsThreeCrLfLines)
{
    EXPECT_EQ(CompanionFileText(), "Vornak-1 CW Telemetry Decoder   by QF2HV\r\n" + std::string(58, '=') + "\r\n\r\n");
}

using CompanionFileWrite = testing_files::TempFolder;

TEST_F(CompanionFileWrite, OverwritesAnExistingFile)
{
    const auto path = Write("beacon.info", "old text that is longer than the header ...................................");
    // A default error_code converts to false, so false here means the write succeeded.
    ASSERT_FALSE(WriteCompanionFile(path));
    EXPECT_EQ(Read(path), CompanionFileText());
}

TEST_F(CompanionFileWrite, MissingFolderGivesReason)
{
    // The parent folder is deliberately never made: the write has to report it as missing, not
    // create it.
    const std::error_code error = WriteCompanionFile(folder_ / "missing" / "beacon.info");
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
}

} // namespace
} // namespace vornak
