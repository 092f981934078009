/*
 * Runs the listening program on each FLAC file in the recordings folder and compares its JSON
 * lines, in order, with the start times and texts in the .txt file of the same stem. Each
 * transmission must be certain, start within 0.1 s of its keyed time and match in characters,
 * blanks aside.
 */
#include "listen_process.h"
#include "support/temp_folder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vornak {
namespace {

struct Keyed {
    double StartSeconds = 0;
    std::string Text;
};

// Where the beacon pauses carries nothing: a line is its characters.
std::string WithoutBlanks(std::string text)
{
    std::erase(text, ' ');
    return text;
}

// Each row is a start in seconds, then the text to the end of the row: "12.5 AB CD" gives 12.5 and
// "AB CD". A row without a leading number fails the stream, so its text stays empty and it is
// skipped. An unopenable file gives an empty list, which the caller asserts against.
std::vector<Keyed> ReadKeyed(const std::filesystem::path& path)
{
    std::vector<Keyed> keyed;
    std::ifstream file(path);
    std::string row;
    while (std::getline(file, row)) {
        std::istringstream fields(row);
        Keyed one;
        fields >> one.StartSeconds;
        std::getline(fields >> std::ws, one.Text);
        if (!one.Text.empty())
            keyed.push_back(one);
    }
    return keyed;
}

std::vector<std::filesystem::path> Recordings()
{
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(VORNAK_RECORDINGS_FOLDER))
        if (entry.path().extension() == ".flac")
            found.push_back(entry.path());
    // Directory iteration has no specified order; sorting keeps runs repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

class RecordingMadeElsewhere : public testing_files::TempFolder {};

TEST_F(RecordingMadeElsewhere, EveryTransmissionComesBackSureAtItsTime)
{
    const auto recordings = Recordings();
    ASSERT_FALSE(recordings.empty());
    for (const auto& recording : recordings) {
        SCOPED_TRACE(recording.filename().string());
        const auto keyed = ReadKeyed(std::filesystem::path(recording).replace_extension(".txt"));
        ASSERT_FALSE(keyed.empty());
        const auto run = child_process::RunListen(folder_ / recording.stem(), {"--jsonl", recording.string()});
        ASSERT_EQ(run.Status, 0) << run.Err;

        std::vector<nlohmann::json> heard;
        std::istringstream lines(run.Out);
        for (std::string line; std::getline(lines, line);)
            heard.push_back(nlohmann::json::parse(line));
        // The counts must agree before the loop below indexes both lists by the same position.
        ASSERT_EQ(heard.size(), keyed.size()) << run.Out;
        for (std::size_t i = 0; i < keyed.size(); ++i) {
            SCOPED_TRACE(keyed[i].Text);
            EXPECT_NEAR(heard[i]["start"].get<double>(), keyed[i].StartSeconds, 0.1);
            EXPECT_TRUE(heard[i]["certain"].get<bool>());
            EXPECT_EQ(WithoutBlanks(heard[i]["text"].get<std::string>()), WithoutBlanks(keyed[i].Text));
        }
    }
}

} // namespace
} // namespace vornak
