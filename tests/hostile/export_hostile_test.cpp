// The exporter run as a user runs it, on inputs no receiver would produce.
#include "folder_snapshot.h"
#include "support/exporter_process.h"
#include "support/sample_frames.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace vornak {
namespace {

namespace fs = std::filesystem;
using hostile::SnapshotOf;

std::vector<std::string> OutputLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class ExportHostile : public testing_files::TempFolder {
protected:
    using Run = child_process::ExportRun;

    Run Export(const std::vector<std::string>& arguments) const
    {
        return child_process::RunExporter(folder_ / "run", arguments);
    }
};

// Each byte value 0-255 four times over, plus NULs, broken UTF-8 and Latin-1.
std::string HostileLog()
{
    std::string bytes;
    for (int round = 0; round < 4; ++round) {
        for (int b = 0; b < 256; ++b)
            bytes.push_back(static_cast<char>(b));
    }
    bytes += std::string("\n\0\0nul\0\n", 8) + "\xC3\x28\xE2\x82\n\xF0\x9F\x92\n" + "Empf\xE4nger\r\n" +
             std::string(samples::kReceivedTFrame) + "\r";
    return bytes;
}

struct OptionsCase {
    std::string Name;
    std::vector<std::string> Arguments;
};

std::ostream& operator<<(std::ostream& out, const OptionsCase& c) { return out << c.Name; }

class ExportHostileJson : public ExportHostile, public testing::WithParamInterface<OptionsCase> {};

TEST_P(ExportHostileJson, EveryRowIsValidUtf8JsonAndTheFolderIsUntouched)
{
    const auto log = Write("logs/beacon.txt", HostileLog());
    const auto before = SnapshotOf(folder_ / "logs");
    auto arguments = GetParam().Arguments;
    arguments.push_back(log.string());
    const Run run = Export(arguments);

    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(SnapshotOf(folder_ / "logs"), before);
    const auto rows = OutputLines(run.Out);
    ASSERT_FALSE(rows.empty());
    std::uint64_t lastLine = 0;
    for (const std::string& row : rows) {
        // parse() refuses invalid UTF-8 as it refuses any malformed JSON.
        const auto object = nlohmann::json::parse(row);
        EXPECT_GT(object.at("line").get<std::uint64_t>(), lastLine);
        lastLine = object.at("line").get<std::uint64_t>();
    }
    // The frame is the last line of the log and must survive whatever came before it.
    EXPECT_EQ(nlohmann::json::parse(rows.back()).at("raw"), samples::kNormalisedTFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Options, ExportHostileJson,
    testing::Values(OptionsCase{"Plain", {"--format", "jsonl"}},
                    OptionsCase{"FramesOnly", {"--format", "jsonl", "--frames-only"}},
                    OptionsCase{"CutAtCallSign", {"--format", "jsonl", "--cut-at-callsign"}}),
    [](const auto& named) { return named.param.Name; });

TEST_F(ExportHostile, NulBytesSurviveIntoJsonAsEscapes)
{
    const Run run = Export({"--format", "jsonl", Write("beacon.txt", std::string("a\0b\n", 4)).string()});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(nlohmann::json::parse(run.Out).at("raw"), std::string("A\0B", 3));
}

TEST_F(ExportHostile, CsvHasOneRowPerLineOfABinaryLog)
{
    const Run run = Export({Write("beacon.txt", HostileLog()).string()});
    ASSERT_EQ(run.Status, 0) << run.Err;
    // Line breaks end lines, so no CSV field can hold one: rows are output lines.
    // The log: 4 rounds of 0-255 give 8 breaks and a tail, then 5 more lines.
    EXPECT_EQ(OutputLines(run.Out).size(), 1u + 9u + 5u);
}

} // namespace
} // namespace vornak
