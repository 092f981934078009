#include "listen_process.h"
#include "sample_beacon_lines.h"
#include "support/temp_folder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace vornak {
namespace {

using child_process::ListenRun;

// One clean transmission, 3.5 s into the recording.
class RenderedPass : public testing_files::TempFolder {
protected:
    void SetUp() override
    {
        TempFolder::SetUp();
        line_ = beacon_audio::SampleBeaconLines(1, 7).front();
        beacon_audio::RenderSettings settings;
        settings.SnrDb = 20;
        settings.GapSeconds = 3.5;
        rendering_ = beacon_audio::RenderBeacon(std::vector<std::string>{line_}, settings);
        wav_ = folder_ / "pass.wav";
        ASSERT_TRUE(child_process::WriteRecording(wav_, rendering_.Samples, 8000));
    }

    ListenRun Listen(const std::vector<std::string>& arguments, std::string_view input = {}) const
    {
        return child_process::RunListen(folder_ / "run", arguments, input);
    }

    std::string line_;
    beacon_audio::Rendering rendering_;
    std::filesystem::path wav_;
};

TEST_F(RenderedPass, PrintsTheTransmissionExactly)
{
    const ListenRun run = Listen({wav_.string()});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Out, line_ + "\n");
}

TEST_F(RenderedPass, RawSamplesFromStandardInputGiveTheSameLine)
{
    const ListenRun run = Listen({"--raw", "--rate", "8000", "-"}, child_process::RawBytes(rendering_.Samples));
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, line_ + "\n");
}

TEST_F(RenderedPass, TimestampsCountFromTheStartOrShowUtc)
{
    ListenRun run = Listen({"--timestamps", wav_.string()});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "00:00:03 " + line_ + "\n");
    run = Listen({"--timestamps", "--start", "2026-12-13T23:59:58Z", wav_.string()});
    EXPECT_EQ(run.Out, "00:00:01 " + line_ + "\n");
}

TEST_F(RenderedPass, JsonLinesCarryTimesAndEstimates)
{
    const ListenRun run = Listen({"--jsonl", "--start", "2026-12-13T01:02:03Z", wav_.string()});
    EXPECT_EQ(run.Status, 0) << run.Err;
    ASSERT_FALSE(run.Out.empty());
    EXPECT_EQ(run.Out.back(), '\n');
    EXPECT_EQ(run.Out.find('\n'), run.Out.size() - 1) << "one object per transmission";
    const auto object = nlohmann::json::parse(run.Out);
    const double end = rendering_.Lines.front().EndSeconds;
    EXPECT_EQ(object.at("text"), line_);
    EXPECT_EQ(object.at("certain"), true);
    EXPECT_NEAR(object.at("start").get<double>(), 3.5, 0.2);
    EXPECT_NEAR(object.at("end").get<double>(), end, 0.3);
    EXPECT_EQ(object.at("start_utc").get<std::string>().substr(0, 19), "2026-12-13T01:02:06");
    EXPECT_NEAR(object.at("pitch_hz").get<double>(), 800, 10);
    EXPECT_NEAR(object.at("wpm").get<double>(), 20, 1.5);
    EXPECT_GT(object.at("snr_db").get<double>(), 10);
    EXPECT_GT(object.at("confidence").get<double>(), 0.5);
}

using RecordingOfAPass = testing_files::TempFolder;

// Hiss that starts only after a silent lead-in (a receiver or SDR program
// started late, a recording padded with silence): the step from silence to
// hiss once took the tone search, and the first transmission was lost.
TEST_F(RecordingOfAPass, SilentLeadInLosesNoTransmission)
{
    const auto lines = beacon_audio::SampleBeaconLines(2, 11);
    beacon_audio::RenderSettings settings;
    settings.SnrDb = 20;
    settings.LeadSilenceSeconds = 10;
    const auto wav = folder_ / "late.wav";
    ASSERT_TRUE(child_process::WriteRecording(wav, beacon_audio::RenderBeacon(lines, settings).Samples, 8000));
    const ListenRun run = child_process::RunListen(folder_ / "run", {wav.string()});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, lines[0] + "\n" + lines[1] + "\n");
}

// A recording that ends while a transmission is under way: what was heard
// of it is printed, marked doubtful, the rest of the frame as '?'. It once
// printed nothing.
TEST_F(RecordingOfAPass, EndingMidTransmissionPrintsWhatWasHeard)
{
    const std::string line = beacon_audio::SampleBeaconLines(1, 7).front();
    beacon_audio::RenderSettings settings;
    settings.SnrDb = 20;
    const beacon_audio::Rendering rendering = beacon_audio::RenderBeacon(std::vector<std::string>{line}, settings);
    const double cut = rendering.Lines.front().StartSeconds + 20;
    const auto wav = folder_ / "cut.wav";
    ASSERT_TRUE(child_process::WriteRecording(
        wav, {rendering.Samples.begin(), rendering.Samples.begin() + static_cast<std::ptrdiff_t>(cut * settings.SampleRate)}, 8000));
    const ListenRun run = child_process::RunListen(folder_ / "run", {wav.string()});
    EXPECT_EQ(run.Status, 0) << run.Err;
    ASSERT_EQ(run.Out.size(), line.size() + 2) << run.Out; // the doubt mark and the line end
    // The call sign and the first word, keyed well before the cut, as keyed.
    const std::size_t secondWord = line.find(' ', line.find(' ') + 1);
    EXPECT_EQ(run.Out.substr(0, secondWord + 1), "?" + line.substr(0, secondWord)) << run.Out;
    EXPECT_EQ(run.Out.substr(run.Out.size() - 3), "??\n") << run.Out;
}

using DamagedRecording = testing_files::TempFolder;

// A recording damaged after its first transmission: that one is printed, then
// the program names the file and libsndfile's reason.
TEST_F(DamagedRecording, PrintsWhatCameBeforeAndEndsWithStatusOne)
{
    const auto lines = beacon_audio::SampleBeaconLines(2, 11);
    beacon_audio::RenderSettings settings;
    settings.SnrDb = 20;
    const beacon_audio::Rendering rendering = beacon_audio::RenderBeacon(lines, settings);
    const auto flac = folder_ / "pass.flac";
    ASSERT_TRUE(child_process::WriteRecording(flac, rendering.Samples, 8000, SF_FORMAT_FLAC | SF_FORMAT_PCM_16));
    // Damage from two thirds of the way in, inside the second transmission.
    std::string bytes = Read(flac);
    for (std::size_t i = bytes.size() * 2 / 3; i < bytes.size() * 2 / 3 + 20000; ++i)
        bytes[i] = static_cast<char>(i * 7919 % 251);
    Write("pass.flac", bytes);

    const ListenRun run = child_process::RunListen(folder_ / "run", {flac.string()});
    EXPECT_EQ(run.Status, 1);
    // The second transmission, cut short, may come as an unresolved line.
    const std::string first = lines.front() + "\n";
    EXPECT_EQ(run.Out.substr(0, first.size()), first);
    EXPECT_TRUE(run.Out.size() == first.size() || run.Out[first.size()] == '?') << run.Out;
    EXPECT_EQ(run.Err.rfind("vornak-listen: cannot read '" + flac.string() + "': ", 0), 0U) << run.Err;
}

// Runs the program with its output on a pipe whose reader is already gone.
int RunIntoClosedPipe(const std::vector<std::string>& arguments, const std::filesystem::path& err)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return -2;
    ::close(ends[0]);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(ends[1], 1);
        ::dup2(errFd, 2);
        std::vector<char*> argv{const_cast<char*>(VORNAK_LISTEN_PROGRAM)};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(VORNAK_LISTEN_PROGRAM, argv.data());
        ::_exit(127);
    }
    ::close(ends[1]);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
        return -2;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1; // -1: killed by a signal
}

TEST_F(RenderedPass, ClosedPipeEndsQuietly)
{
    EXPECT_EQ(RunIntoClosedPipe({wav_.string()}, folder_ / "err"), 0);
    EXPECT_EQ(Read(folder_ / "err"), "");
}

TEST_F(RenderedPass, FullDiskIsAnError)
{
    const auto in = Write("stdin", "");
    const child_process::ChildRun run =
        child_process::RunProgram(VORNAK_LISTEN_PROGRAM, {wav_.string()}, in, "/dev/full", folder_ / "err");
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(Read(folder_ / "err"), "vornak-listen: cannot write the output: No space left on device\n");
}

} // namespace
} // namespace vornak
