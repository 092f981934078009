// The decoder against Debian's multimon-ng on the same rendered recordings:
// frames copied, character error rate and wrong frames by condition and SNR,
// 30 minutes of noise alone, and decoding speed. Prints Markdown tables.
//
//   build/bench/listen/bench_listen [--quick] [--frames N] [--no-peer] [--only TEXT]
#include "beacon_audio_renderer.h"
#include "frame_score.h"
#include "listening/listener.h"
#include "peer_decoder.h"
#include "sample_beacon_lines.h"
#include "sweep_points.h"

#include <CLI/CLI.hpp>
#include <sndfile.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace vornak;
using listen_bench::PrintedLine;
using listen_bench::Score;
using listen_bench::TruthLine;
using listen_bench::kSweep;
using listen_bench::SweepSeed;
using listen_bench::SweepSettings;
using listen_bench::SnrText;
using listen_bench::Condition;
using listen_bench::Point;

// Counts only the calling thread's processor time, so other load on the machine hardly disturbs
// it. The starting point means nothing by itself; callers subtract two readings.
double ThreadCpuSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Our decoder, in this process, without hints; returns its CPU time.
double Decode(const std::vector<float>& samples, double rate, std::vector<PrintedLine>& printed)
{
    // Speed passes the same vector for every run, so lines of an earlier run must go first.
    printed.clear();
    listening::Listener listener(rate, {}, [&](const listening::Transmission& heard) {
        printed.push_back({heard.Text, heard.StartSeconds, heard.EndSeconds});
    });
    // Fed in pieces, as live audio would arrive; the last piece may be shorter: 10000 samples go
    // in as 4096, 4096 and 1808.
    constexpr std::size_t kBlock = 4096;
    // Read after the listener is built, so its construction is left out of the time, while Finish
    // below is included.
    const double start = ThreadCpuSeconds();
    for (std::size_t at = 0; at < samples.size(); at += kBlock)
        listener.Feed(std::span<const float>(samples).subspan(at, std::min(kBlock, samples.size() - at)));
    listener.Finish();
    return ThreadCpuSeconds() - start;
}

// 16-bit WAV, written block by block, for the peer.
class WavFile {
public:
    WavFile(const std::filesystem::path& path, double rate)
    {
        SF_INFO info{};
        info.samplerate = static_cast<int>(rate);
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        file_ = sf_open(path.c_str(), SFM_WRITE, &info);
        // Without clipping, libsndfile lets a sample beyond full scale wrap round to the opposite
        // sign in 16 bits; with it, the sample stays at the limit.
        if (file_ != nullptr)
            sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    }
    // Closing completes the file, so the peer may read it only once this object is gone.
    ~WavFile()
    {
        if (file_ != nullptr)
            sf_close(file_);
    }
    // The object owns the handle; a copy would close it a second time.
    WavFile(const WavFile&) = delete;
    WavFile& operator=(const WavFile&) = delete;

    // With one channel a frame is one sample, so the span's size is the frame count. If the file
    // could not be opened, this does nothing.
    void Write(std::span<const float> samples)
    {
        if (file_ != nullptr)
            sf_writef_float(file_, samples.data(), static_cast<sf_count_t>(samples.size()));
    }

private:
    SNDFILE* file_ = nullptr;
};

std::string FramesText(const Score& score)
{
    return std::to_string(score.Copied) + "/" + std::to_string(score.Frames);
}

// Takes a fraction, not a percentage: 0.0123 gives "1.2 %".
std::string Percent(double fraction)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %%", 100 * fraction);
    return text;
}

// Wrong frames are what must never happen: each one goes to standard error
// beside the frame sent, for whoever works on the decoder.
void ReportWrong(const char* condition, double snr, const Score& score)
{
    for (const auto& [printed, sent] : score.WrongLines)
        std::fprintf(stderr, "wrong frame (%s, %s dB):\n  printed %s\n  sent    %s\n", condition, SnrText(snr).c_str(),
                     printed.c_str(), sent.empty() ? "(nothing)" : sent.c_str());
}

struct Options {
    bool Quick = false;
    std::size_t Frames = 16;
    bool Peer = true;
    double NoiseMinutes = 30;
    std::string Only; // run only the conditions whose name holds this text
};

// The rate of every recording: a receiver's audio, its noise no wider than 4 kHz.
constexpr double kRate = 8000;

// The process id keeps two benchmarks running at once from overwriting each other's recording.
// Within one process the path is the same at each call, so a recording must be finished with
// before the next is written.
std::filesystem::path WavPath()
{
    return std::filesystem::temp_directory_path() / ("vornak-bench-listen-" + std::to_string(::getpid()) + ".wav");
}

// Prints one table row per chosen point. Each recording is rendered once and given to both
// decoders: ours is scored by time, the peer, which gives no times, by text.
void Sweep(const Options& options)
{
    std::printf("| condition | SNR dB | goal | ours: frames | ours: CER | ours: wrong | ours: lines with ? | "
                "multimon-ng: frames | multimon-ng: CER | multimon-ng: wrong |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
    std::fflush(stdout);
    const auto wav = WavPath();
    // The index runs over the whole table, skipped points included, because it also picks the
    // seed: leaving points out with --quick or --only does not change the seeds of the others.
    for (std::size_t index = 0; index < std::size(kSweep); ++index) {
        const Point& point = kSweep[index];
        const Condition& condition = *point.Where;
        // An empty text is found in any name, so without --only every condition is chosen.
        const bool chosen = std::string_view(condition.Name).find(options.Only) != std::string_view::npos;
        if ((options.Quick && !point.Quick) || !chosen)
            continue;
        const auto lines = beacon_audio::SampleBeaconLines(options.Frames, SweepSeed(index));
        const beacon_audio::RenderSettings settings = SweepSettings(index, kRate);
        const beacon_audio::Rendering rendering = beacon_audio::RenderBeacon(lines, settings);
        std::vector<TruthLine> truth;
        for (const auto& line : rendering.Lines)
            truth.push_back({line.Text, line.StartSeconds, line.EndSeconds});

        std::vector<PrintedLine> printed;
        Decode(rendering.Samples, settings.SampleRate, printed);
        const Score ours = listen_bench::ScoreByTime(truth, printed);
        ReportWrong(condition.Name, point.SnrDb, ours);

        // A dash means no figure: the peer was left out, or, in the last two columns, it could not
        // be run.
        std::string peerFrames = "—", peerCer = "—", peerWrong = "—";
        if (options.Peer) {
            // The temporary is destroyed at the end of this statement, which closes the file
            // before multimon-ng opens it.
            WavFile(wav, kRate).Write(rendering.Samples);
            // A standard Morse word is 50 dots long, so a dot lasts 60000 / (50 × WPM) = 1200 /
            // WPM ms: 60 ms at 20 WPM, 100 ms at 12.
            const listen_bench::PeerRun run = listen_bench::RunMultimon(wav, 1200 / condition.Wpm);
            if (run.Ran) {
                const Score peer = listen_bench::ScoreByText(truth, listen_bench::SplitAtCallSign(run.Output));
                peerFrames = FramesText(peer);
                peerCer = Percent(peer.Cer());
                peerWrong = std::to_string(peer.Wrong);
            } else {
                peerFrames = "not run";
            }
        }
        std::printf("| %s | %s | %s | %s | %s | %zu | %zu | %s | %s | %s |\n", condition.Name,
                    SnrText(point.SnrDb).c_str(), *point.Goal ? point.Goal : "—", FramesText(ours).c_str(),
                    Percent(ours.Cer()).c_str(), ours.Wrong, ours.Unresolved, peerFrames.c_str(), peerCer.c_str(),
                    peerWrong.c_str());
        // Shows each row as soon as it is done, even when the output goes to a file or a pipe.
        std::fflush(stdout);
    }
    // With the peer left out there is no such file, and remove then just returns false.
    std::filesystem::remove(wav);
}

// White noise alone, streamed so memory stays small: any line printed counts.
void NoiseAlone(const Options& options)
{
    const double rate = kRate;
    // 30 minutes at 8000 Hz make 14,400,000 samples.
    const auto total = static_cast<std::size_t>(options.NoiseMinutes * 60 * rate);
    std::vector<PrintedLine> printed;
    listening::Listener listener(rate, {}, [&](const listening::Transmission& heard) {
        printed.push_back({heard.Text, heard.StartSeconds, heard.EndSeconds});
    });
    const auto wav = WavPath();
    std::optional<WavFile> out;
    if (options.Peer)
        out.emplace(wav, rate);
    // The fixed seed gives the same noise on every run, so results can be compared between builds.
    std::mt19937_64 rng(99);
    std::normal_distribution<float> gauss(0.0F, 0.1F);
    std::vector<float> block(8192);
    for (std::size_t at = 0; at < total; at += block.size()) {
        // The last block shrinks to what is left, and the loop then steps by that smaller size,
        // landing exactly on total. For 2 minutes, 960,000 samples, that is 117 full blocks and
        // one of 1536.
        block.resize(std::min(block.size(), total - at));
        for (float& sample : block)
            sample = gauss(rng);
        listener.Feed(block);
        if (out)
            out->Write(block);
    }
    listener.Finish();
    // Closes the recording before multimon-ng reads it below.
    out.reset();
    // With no truth lines no printed line finds an owner, so each one that reads as a frame
    // without a '?' counts as wrong.
    const Score ours = listen_bench::ScoreByTime({}, printed);
    ReportWrong("noise alone", 0, ours);
    std::string peerLines = "—", peerWrong = "—";
    if (options.Peer) {
        const listen_bench::PeerRun run = listen_bench::RunMultimon(wav, 60);
        if (run.Ran) {
            const Score peer = listen_bench::ScoreByText({}, listen_bench::SplitAtCallSign(run.Output));
            // The peer's stream has no line breaks to count, so its output is measured in
            // characters, blanks left out.
            std::size_t characters = 0;
            for (const char c : run.Output)
                characters += c != ' ' && c != '\n' ? 1 : 0;
            peerLines = std::to_string(characters) + " characters";
            peerWrong = std::to_string(peer.Wrong);
        }
        std::filesystem::remove(wav);
    }
    std::printf("\n| noise alone | ours: lines printed | ours: of which with ? | ours: wrong frames | "
                "multimon-ng: printed | multimon-ng: wrong frames |\n|---|---|---|---|---|---|\n");
    std::printf("| %.0f minutes of white noise | %zu | %zu | %zu | %s | %s |\n", options.NoiseMinutes, ours.Printed,
                ours.Unresolved, ours.Wrong, peerLines.c_str(), peerWrong.c_str());
    std::fflush(stdout);
}

// Decoding speed on one core (this thread's CPU time), pitch and speed search
// included: a clean 16-frame recording at +10 dB, and at 8 kHz also one at
// -6 dB, where every transmission takes the second, coherent reading.
void Speed(const Options& options)
{
    std::printf("\n| decoding speed, one core | sample rate | recording | CPU time | × real time |\n"
                "|---|---|---|---|---|\n");
    const auto lines = beacon_audio::SampleBeaconLines(options.Frames, 7);
    struct Case {
        double Rate;
        double SnrDb;
    };
    // All cases send the same lines, so they differ only in sample rate and noise level.
    for (const Case& c : {Case{8000.0, 10}, Case{8000.0, -6}, Case{48000.0, 10}}) {
        beacon_audio::RenderSettings settings;
        settings.SampleRate = c.Rate;
        settings.SnrDb = c.SnrDb;
        const beacon_audio::Rendering rendering = beacon_audio::RenderBeacon(lines, settings);
        const double seconds = static_cast<double>(rendering.Samples.size()) / c.Rate;
        std::vector<double> cpu;
        std::vector<PrintedLine> printed;
        // Both counts are odd, so the middle of the sorted times is the true median.
        for (int run = 0; run < (options.Quick ? 1 : 3); ++run)
            cpu.push_back(Decode(rendering.Samples, c.Rate, printed));
        std::sort(cpu.begin(), cpu.end());
        const double median = cpu[cpu.size() / 2];
        // Recording length over CPU time: 600 s decoded in 2 s would print as 300×.
        std::printf("| ours | %.0f Hz | %.0f s at %+.0f dB | %.3f s | %.0f× |\n", c.Rate, seconds, c.SnrDb, median, seconds / median);
        std::fflush(stdout);
    }
    if (!options.Peer)
        return;
    beacon_audio::RenderSettings settings;
    settings.SampleRate = kRate;
    settings.SnrDb = 10;
    const beacon_audio::Rendering rendering = beacon_audio::RenderBeacon(lines, settings);
    const auto wav = WavPath();
    WavFile(wav, kRate).Write(rendering.Samples);
    const listen_bench::PeerRun run = listen_bench::RunMultimon(wav, 60);
    std::filesystem::remove(wav);
    const double seconds = static_cast<double>(rendering.Samples.size()) / settings.SampleRate;
    // A run too short for the system to account any CPU time gets no row, since the division needs
    // a time above zero.
    if (run.Ran && run.CpuSeconds > 0)
        std::printf("| multimon-ng, sox resampling to 22050 Hz included | %.0f Hz | %.0f s at +10 dB | %.3f s | %.0f× |\n",
                    settings.SampleRate, seconds, run.CpuSeconds, seconds / run.CpuSeconds);
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Frames copied, CER and wrong frames for vornak-listen's decoder and multimon-ng", "bench_listen"};
    Options options;
    app.add_flag("--quick", options.Quick, "A few points, 4 frames each, 2 minutes of noise");
    app.add_option("--frames", options.Frames, "Frames per point (16)")->check(CLI::Range(1, 1000));
    bool noPeer = false;
    app.add_flag("--no-peer", noPeer, "Leave multimon-ng out");
    app.add_option("--only", options.Only, "Run only the conditions whose name holds TEXT (no noise, no speed)");
    // On --help or a bad argument this macro returns from main with CLI11's exit code.
    CLI11_PARSE(app, argc, argv);
    options.Peer = !noPeer;
    if (options.Quick) {
        // A --frames given by the user wins over the smaller count of --quick.
        if (app.count("--frames") == 0)
            options.Frames = 4;
        options.NoiseMinutes = 2;
    }
    std::printf("20 WPM, 800 Hz, %zu frames per point unless stated; recordings at %.0f Hz, the same for both "
                "decoders (multimon-ng reads them as 16-bit WAV and resamples them through sox); multimon-ng is told "
                "the dot length.\n\n",
                options.Frames, kRate);
    Sweep(options);
    // The noise and speed tables belong to no condition, so --only ends here.
    if (!options.Only.empty())
        return 0;
    NoiseAlone(options);
    Speed(options);
    return 0;
}
