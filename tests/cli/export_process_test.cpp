/*
 * Runs the export program as a process of its own and checks what a shell user would see: exit
 * status, standard output and standard error. Tests write their logs into the fixture's temporary
 * folder or pass them as standard input through Export(). The two last tests go through a shell
 * instead, because they need an output that closes early or refuses data.
 */
#include "support/exporter_process.h"
#include "support/sample_frames.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <vector>

namespace vornak {
namespace {

using samples::kReceivedTFrame;

// Spelt out in full, so that a renamed or moved column fails: 22 columns, the last 18 of them for
// decoded values.
const std::string kCsvHeader =
    "line,kind,raw,time,Error Code 1,Error Code 2 [V],Error Code 3,Time in Safe Mode [m],"
    "Main Bus Voltage [V],Status 1,Status 2,Status 3,Batt A Voltage [V],Batt B Voltage [V],"
    "Batt A Temp [C],Batt B Temp [C],Power Balance,Firmware Version,Crash Counter,"
    "RF Power forward [dBm],RF Power reflect [dBm],RX signal strength [dBm]\n";

// The 18 decoded values of the sample frame. Long ones such as -1.132400000000004 also pin down
// how many digits are printed.
const std::string kSampleValues =
    "19,42,0,313,3.4626,165,240,15,2.4249,2.4242,-1.132400000000004,7.434400000000004,71,2,3,51,22,89";

using ProcessResult = child_process::ExportRun;

class ExportProcess : public testing_files::TempFolder {
protected:
    ProcessResult Export(const std::vector<std::string>& arguments, std::string_view input = {}) const
    {
        return child_process::RunExporter(folder_ / "run", arguments, input);
    }
};

// Four lines with three kinds of ending: CR LF, LF and a lone CR. A reader that split at LF alone
// would join the third and fourth lines. The kinds run other, T, E, T.
const std::string kMixedLog = "noise, \"quoted\"\r\n" + std::string(kReceivedTFrame) + "\n" +
                              "E12AB34Z0123456789ABCDEF0123456789ABC\r" + std::string(46, 'T') + "\n";

TEST_F(ExportProcess, CsvHasHeaderAndOneRowPerLine)
{
    const ProcessResult run = Export({Write("beacon.txt", kMixedLog).string()});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    // The first line holds a comma and quotes, so its cell is quoted and the inner quotes doubled.
    // The E frame's "12AB34Z" lands in the time column. The frame of 46 Ts does not give zeros
    // throughout: both temperatures read -61.1 and the second battery 0.013 V.
    EXPECT_EQ(run.Out, kCsvHeader +
                           "1,other,\"NOISE,\"\"QUOTED\"\"\",,,,,,,,,,,,,,,,,,,\n"
                           "2,T,T5A3B2C1W3UATTTWSNAEA5F00FZNZN5H6THMUSSSW65NTT,2015-07-13T12:44:49Z," +
                           kSampleValues +
                           "\n"
                           "3,E,E12AB34Z0123456789ABCDEF0123456789ABC,12AB34Z,,,,,,,,,,,,,,,,,,\n"
                           "4,T," + std::string(46, 'T') +
                           ",2012-07-13T11:01:20Z,0,0,0,0,0,0,0,0,0,0.013,-61.1,-61.1,0,0,0,0,0,0\n");
}

TEST_F(ExportProcess, FramesOnlyKeepsInputLineNumbers)
{
    const ProcessResult run = Export({"--frames-only", "-"}, kMixedLog);
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out.find("\n1,"), std::string::npos);
    EXPECT_NE(run.Out.find("\n2,T,"), std::string::npos);
    EXPECT_NE(run.Out.find("\n3,E,"), std::string::npos);
    EXPECT_NE(run.Out.find("\n4,T,"), std::string::npos);
}

TEST_F(ExportProcess, ClockTimeAheadOfCallSignIsCutOnlyWhenAsked)
{
    const std::string log = "12:34:56 " + std::string(kReceivedTFrame) + "\n";
    // With no file argument the log comes from standard input. The clock time makes the whole line
    // "other" by default; with the option the row starts at the call sign and counts as a T frame.
    EXPECT_NE(Export({}, log).Out.find("\n1,other,12:34:56T5A3B2C1"), std::string::npos);
    EXPECT_NE(Export({"--cut-at-callsign"}, log).Out.find("\n1,T,T5A3B2C1"), std::string::npos);
}

TEST_F(ExportProcess, FileThatCannotBeOpenedIsNamedWithReason)
{
    const ProcessResult missing = Export({(folder_ / "gone.txt").string()});
    EXPECT_EQ(missing.Status, 1);
    EXPECT_EQ(missing.Out, "");
    EXPECT_EQ(missing.Err, "vornak-export: cannot open '" + (folder_ / "gone.txt").string() +
                               "': No such file or directory\n");
    // Only the reason is looked for here, while the missing file above has its whole message
    // fixed.
    const ProcessResult folder = Export({folder_.string()});
    EXPECT_EQ(folder.Status, 1);
    EXPECT_NE(folder.Err.find("Is a directory"), std::string::npos) << folder.Err;
}

TEST_F(ExportProcess, BadOptionGivesOneLineNamingItAndStatusTwo)
{
    struct Case {
        std::vector<std::string> Arguments;
        std::string Named; // what the line must name
    };
    // In turn: a value the option does not take, a value left out, an unknown option, and a second
    // input file.
    const Case cases[] = {{{"--format", "xml"}, "--format"},
                          {{"--format"}, "--format"},
                          {{"--bogus"}, "--bogus"},
                          {{"a.txt", "b.txt"}, "b.txt"}};
    for (const Case& c : cases) {
        const ProcessResult run = Export(c.Arguments);
        const std::string what = testing::PrintToString(c.Arguments);
        EXPECT_EQ(run.Status, 2) << what;
        EXPECT_EQ(run.Out, "") << what;
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
        // Searching backwards from position 0 can only match at the very start, so this tests the
        // prefix.
        EXPECT_EQ(run.Err.rfind("vornak-export: ", 0), 0u) << run.Err;
        EXPECT_NE(run.Err.find(c.Named), std::string::npos) << run.Err;
        EXPECT_NE(run.Err.find("--help"), std::string::npos) << run.Err;
        // Traces of the option parser's own wording or of a full help text, which a one-line
        // message must not contain.
        for (const char* internal : {"Error", "CLI::", "Usage", "--frames-only"})
            EXPECT_EQ(run.Err.find(internal), std::string::npos) << internal << " in " << run.Err;
    }
}

TEST_F(ExportProcess, FormatNameIsTakenInAnyCase)
{
    for (const char* name : {"CSV", "Csv", "JSONL", "JsonL"}) {
        const ProcessResult run = Export({"--format", name, "-"}, "x\n");
        EXPECT_EQ(run.Status, 0) << name << ": " << run.Err;
        // The first letter is enough to tell the expected format, as the JSON names here start
        // with a capital J and the others with C.
        const bool json = name[0] == 'J';
        EXPECT_EQ(run.Out.rfind(json ? "{\"line\":1," : "line,kind,", 0), 0u) << name;
    }
}

TEST_F(ExportProcess, HelpAndVersion)
{
    const ProcessResult help = Export({"--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_NE(help.Out.find("--frames-only"), std::string::npos);
    const ProcessResult version = Export({"--version"});
    EXPECT_EQ(version.Status, 0);
    EXPECT_EQ(version.Out, "vornak-export 0.1\n");
}

TEST_F(ExportProcess, ClosedPipeEndsQuietly)
{
    std::string log;
    // Far more output than a pipe buffers, so the exporter is still writing when `head` leaves
    // after two lines.
    for (int i = 0; i < 100000; ++i)
        log += std::string(kReceivedTFrame) + "\n";
    const auto file = Write("long.txt", log);
    // pipefail makes the exporter's own status count, not just that of `head`. Bash is named
    // because the shell std::system() starts may not know the option.
    const std::string command = "bash -c \"set -o pipefail; '" + std::string(VORNAK_EXPORT_PROGRAM) + "' '" +
                                file.string() + "' 2> '" + (folder_ / "err").string() + "' | head -n 2 > /dev/null\"";
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    EXPECT_EQ(Read(folder_ / "err"), "");
}

TEST_F(ExportProcess, FullDiskEndsWithStatusOneAndAMessage)
{
    const auto log = Write("beacon.txt", std::string(kReceivedTFrame) + "\n");
    // /dev/full refuses writes with "no space on device". One short row may sit in a buffer until
    // the end, so a failure at the final flush has to be noticed too.
    const std::string command = "'" + std::string(VORNAK_EXPORT_PROGRAM) + "' '" + log.string() + "' > /dev/full 2> '" +
                                (folder_ / "err").string() + "'";
    const int raw = std::system(command.c_str());
    // An assertion, as the exit status below means something only after a normal exit.
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    EXPECT_EQ(Read(folder_ / "err"), "vornak-export: cannot write the output: " +
                                         std::make_error_code(std::errc::no_space_on_device).message() + "\n");
}

} // namespace
} // namespace vornak
