/*
 * Runs the built program as a separate process and checks its exit status, standard output and
 * standard error. Wrong usage ends with status 2, a recording that cannot be read with 1, and help
 * or version with 0. Error messages start with the program's name and are compared in full, except
 * where the reason after the file name is left open.
 */
#include "listen_process.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vornak {
namespace {

using child_process::ListenRun;

class ListenProcess : public testing_files::TempFolder {
protected:
    ListenRun Listen(const std::vector<std::string>& arguments, std::string_view input = {}) const
    {
        // Runs within a test share one folder. That works because the output is read into strings
        // before the call returns, so the next run may overwrite the files. Without input,
        // standard input is an empty file.
        return child_process::RunListen(folder_ / "run", arguments, input);
    }
};

// Usage errors: status 2 and one line naming the option, pointing to --help.
struct UsageCase {
    const char* Name;
    std::vector<std::string> Arguments;
    // Compared in full, so the closing line break counts and a second line would fail the test.
    const char* Err;
};

class ListenUsage : public ListenProcess, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(ListenUsage, EndsWithStatusTwoAndOneLine)
{
    // No case creates the recording it names. Status 2 instead of 1 therefore shows that the
    // arguments are refused before any recording is opened.
    const ListenRun run = Listen(GetParam().Arguments);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Err, GetParam().Err);
    EXPECT_EQ(run.Out, "");
}

// A number must fill the whole argument: 800Hz starts with a pitch in range and is still refused,
// with the same message as 3500. Of two recordings the first is accepted, and the message names
// the second.
INSTANTIATE_TEST_SUITE_P(
    Options, ListenUsage,
    ::testing::Values(
        UsageCase{"NoRecording", {}, "vornak-listen: RECORDING is required (see --help)\n"},
        UsageCase{"UnknownOption", {"--loud", "pass.wav"},
                  "vornak-listen: The following argument was not expected: --loud (see --help)\n"},
        UsageCase{"PitchOutOfRange", {"--pitch", "3500", "pass.wav"},
                  "vornak-listen: --pitch: '3500' is not a number from 300 to 3000 Hz (see --help)\n"},
        UsageCase{"PitchNotANumber", {"--pitch", "800Hz", "pass.wav"},
                  "vornak-listen: --pitch: '800Hz' is not a number from 300 to 3000 Hz (see --help)\n"},
        UsageCase{"WpmTooSlow", {"--wpm", "7", "pass.wav"},
                  "vornak-listen: --wpm: '7' is not a number from 8 to 40 WPM (see --help)\n"},
        UsageCase{"RawWithoutRate", {"--raw", "-"}, "vornak-listen: --raw requires --rate (see --help)\n"},
        UsageCase{"RateWithoutRaw", {"--rate", "8000", "-"}, "vornak-listen: --rate requires --raw (see --help)\n"},
        UsageCase{"StartNotATime", {"--start", "13/12/2026", "pass.wav"},
                  "vornak-listen: --start: not a time like 2026-12-13T01:02:03Z: 13/12/2026 (see --help)\n"},
        UsageCase{"JsonAndTimestamps", {"--jsonl", "--timestamps", "pass.wav"},
                  "vornak-listen: --timestamps excludes --jsonl (see --help)\n"},
        UsageCase{"TwoRecordings", {"a.wav", "b.wav"},
                  "vornak-listen: The following argument was not expected: b.wav (see --help)\n"}),
    [](const ::testing::TestParamInfo<UsageCase>& param) { return std::string(param.param.Name); });

TEST_F(ListenProcess, HelpAndVersionEndWithStatusZero)
{
    const ListenRun help = Listen({"--help"});
    EXPECT_EQ(help.Status, 0);
    // Only the usage line is looked for, so the rest of the help can change without breaking the
    // test.
    EXPECT_NE(help.Out.find("Usage: vornak-listen [OPTIONS] RECORDING"), std::string::npos) << help.Out;
    const ListenRun version = Listen({"--version"});
    EXPECT_EQ(version.Status, 0);
    // VORNAK_VERSION must be a string literal, as it is joined to its neighbours at compile time.
    EXPECT_EQ(version.Out, "vornak-listen " VORNAK_VERSION "\n");
}

TEST_F(ListenProcess, UnreadableRecordingEndsWithStatusOneNamingFileAndReason)
{
    // For a missing file and for a folder the reason is the system's own error text, so the whole
    // message can be compared.
    const std::string missing = (folder_ / "absent.wav").string();
    ListenRun run = Listen({missing});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "vornak-listen: cannot read '" + missing + "': No such file or directory\n");

    run = Listen({folder_.string()});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "vornak-listen: cannot read '" + folder_.string() + "': Is a directory\n");

    // The name says WAV but the content is plain text, so the file opens and fails only as audio.
    // Searching backwards from position 0 finds the text only at the very start, which checks the
    // beginning and leaves the reason open.
    const std::string text = Write("pass.wav", "QZ9K/B T5A3B2C1\n").string();
    run = Listen({text});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err.rfind("vornak-listen: cannot read '" + text + "': ", 0), 0U) << run.Err;
    EXPECT_EQ(run.Out, "");

    // Without --raw, standard input must also hold a known audio format. It has no path, so the
    // message names it in words and without quotes.
    run = Listen({"-"}, "not audio at all");
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err.rfind("vornak-listen: cannot read standard input: ", 0), 0U) << run.Err;
}

} // namespace
} // namespace vornak
