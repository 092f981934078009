// The ceiling of the sweep: what a decoder told everything copies from the
// same recordings. It knows the beacon's carrier at every sample as it
// arrives key-down (tone, drift, fading and phase), the noise's strength,
// the speed, and where each transmission's dot lattice lies. It weighs every
// dot place by the best test there is, correlation with that carrier, and
// reads each frame as a whole under the beacon's grammar with the decoder's
// own reading of every letter's posterior. No decoder that must find these things for itself copies
// more; a goal above its sure column cannot be met without wrong frames.
//
// Told less, it shows what each piece of knowledge is worth:
// --unknown-phase keeps the carrier's strength but not its phase (the test
// on power a decoder without a phase reference makes), --free-timing lets
// marks start anywhere on the quarter-dot grid, with the gaps' costs.
//
//   build/bench/listen_limit/bench_listen_limit [--frames N] [--seeds N] [--only TEXT]
//                                               [--unknown-phase] [--free-timing]
#include "beacon_audio_renderer.h"
#include "decoding/beacon_line.h"
#include "frame_score.h"
#include "listening/frame_grammar.h"
#include "listening/frame_posterior.h"
#include "listening/keying_envelope.h"
#include "listening/posterior_reading.h"
#include "listening/transmission_decoder.h"
#include "sample_beacon_lines.h"
#include "sweep_points.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <complex>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace vornak;
using listen_bench::kSweep;

constexpr double kRate = 8000;
// The frame search's grid: quarter-dot steps. Told the lattice, only whole
// dots of it may hold a mark.
constexpr int kStepsPerDot = 4;
constexpr float kNoMark = -1e6f;
// Dots before the first mark and after the last, so that the search may
// also read the frame shorter or longer than it was sent.
constexpr int kMarginDots = 12;

struct Told {
    bool Phase = true;   // the carrier's phase, not only its strength
    bool Lattice = true; // where every dot lies, not only the speed
};

// Log-likelihood ratio of a one-dot key-down starting at each step, from the
// carrier the recording holds there, in white noise of known strength.
std::vector<float> DotEvidence(const beacon_audio::Rendering& rendering, double originSeconds, double dot, int dots,
                               const Told& told)
{
    const double variance = rendering.NoiseSigma * rendering.NoiseSigma;
    std::vector<float> evidence(static_cast<std::size_t>(dots * kStepsPerDot), kNoMark);
    const auto sampleAt = [&](double seconds) {
        return std::min(rendering.Samples.size(), static_cast<std::size_t>(std::max(0.0, std::round(seconds * kRate))));
    };
    for (int k = 0; k < dots * kStepsPerDot; ++k) {
        if (told.Lattice && k % kStepsPerDot != 0)
            continue;
        const double start = originSeconds + k * dot / kStepsPerDot;
        // With the phase: the matched filter's real part against what a
        // mark would add. Without: its magnitude, the Rician test.
        std::complex<double> heard = 0;
        double inPhase = 0;
        double carrier = 0;
        for (std::size_t n = sampleAt(start); n < sampleAt(start + dot); ++n) {
            const std::complex<double> keyDown(rendering.KeyDown[n]);
            heard += double(rendering.Samples[n]) * keyDown;
            inPhase += keyDown.real() * keyDown.real();
            carrier += std::norm(keyDown);
        }
        const double llr = told.Phase ? (heard.real() - inPhase / 2) / variance
                                      : -carrier / (4 * variance) + listening::LogBesselI0(std::abs(heard) / variance);
        evidence[static_cast<std::size_t>(k)] = static_cast<float>(llr);
    }
    return evidence;
}

struct Tally {
    std::size_t Frames = 0;
    std::size_t Right = 0;     // the best reading is the frame sent
    std::size_t Sure = 0;      // ... and every letter beats its rivals by the decoder's sure margin
    std::size_t SureWrong = 0; // sure, yet not the frame sent
    std::size_t Errors = 0;    // characters, over the best readings
    std::size_t Characters = 0;
};

// A dash's evidence as its three dots': with the carrier known, the test
// on each dot's samples is exact and the three add.
std::vector<float> DashEvidence(const std::vector<float>& dots)
{
    std::vector<float> dashes(dots.size(), kNoMark);
    for (std::size_t t = 0; t + 2 * kStepsPerDot < dots.size(); ++t)
        dashes[t] = dots[t] + dots[t + kStepsPerDot] + dots[t + 2 * kStepsPerDot];
    return dashes;
}

void ReadLine(const beacon_audio::Rendering& rendering, const beacon_audio::RenderedLine& line, double wpm, const Told& told,
              Tally& tally)
{
    const double dot = 1.2 / wpm;
    const double origin = line.StartSeconds - kMarginDots * dot;
    const int dots = static_cast<int>(std::ceil((line.EndSeconds - line.StartSeconds) / dot)) + 2 * kMarginDots;
    listening::MarkEvidence evidence;
    evidence.StepsPerDot = kStepsPerDot;
    evidence.Dot = DotEvidence(rendering, origin, dot, dots, told);
    evidence.Dash = DashEvidence(evidence.Dot);

    // Both kinds weighed, each as probable as its evidence says.
    std::string best;
    double bestEvidence = -std::numeric_limits<double>::infinity();
    double total = 0;
    std::vector<double> probability;
    std::vector<listening::FramePosterior> readings;
    for (listening::FrameKind kind : {listening::FrameKind::TFrame, listening::FrameKind::EFrame})
        readings.push_back(listening::ReadFramePosterior(evidence, listening::FramePositionsOf(kind)));
    for (const listening::FramePosterior& reading : readings)
        if (reading.Fits)
            bestEvidence = std::max(bestEvidence, reading.LogEvidence);
    for (const listening::FramePosterior& reading : readings)
        total += reading.Fits ? std::exp(reading.LogEvidence - bestEvidence) : 0.0;
    bool sure = false;
    for (const listening::FramePosterior& reading : readings) {
        if (!reading.Fits || reading.LogEvidence != bestEvidence)
            continue;
        best = reading.Best;
        const double kind = 1 / total;
        sure = true;
        // The call sign is known: only the kind and value letters must be sure.
        for (std::size_t i = kCallSign.size(); i < reading.BestProbability.size(); ++i)
            sure = sure && kind * reading.BestProbability[i] >= 1 - listening::TransmissionDecoder::kSureError;
    }
    std::string sent = line.Text;
    std::erase(sent, ' ');
    const bool right = best == sent;
    ++tally.Frames;
    tally.Right += right;
    tally.Sure += sure && right;
    tally.SureWrong += sure && !right;
    tally.Errors += listen_bench::EditDistance(best, sent);
    tally.Characters += sent.size();
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"What a decoder told the carrier, noise, speed and timing copies from the sweep's recordings"};
    std::size_t frames = 16;
    std::uint64_t seeds = 0;
    std::string only;
    Told told;
    bool unknownPhase = false;
    bool freeTiming = false;
    app.add_option("--frames", frames, "Frames per recording (16)")->check(CLI::Range(1, 1000));
    app.add_option("--seeds", seeds,
                   "Render each point with seeds 1 to N, as bench_listen_engine --seed does, instead of the sweep's one recording")
        ->check(CLI::Range(1, 1000));
    app.add_option("--only", only, "Run only the conditions whose name holds TEXT");
    app.add_flag("--unknown-phase", unknownPhase, "Not told the carrier's phase: weigh marks by their power");
    app.add_flag("--free-timing", freeTiming, "Not told where the dots lie, only the speed");
    CLI11_PARSE(app, argc, argv);
    told.Phase = !unknownPhase;
    told.Lattice = !freeTiming;

    std::printf("| condition | SNR dB | goal | told: frames | told: CER | told: sure (error < %g a letter) | told: sure but wrong |\n",
                listening::TransmissionDecoder::kSureError);
    std::printf("|---|---|---|---|---|---|---|\n");
    for (std::size_t index = 0; index < std::size(kSweep); ++index) {
        const listen_bench::Point& point = kSweep[index];
        if (std::string_view(point.Where->Name).find(only) == std::string_view::npos)
            continue;
        Tally tally;
        const std::uint64_t first = seeds > 0 ? 1 : listen_bench::SweepSeed(index);
        const std::uint64_t last = seeds > 0 ? seeds : first;
        for (std::uint64_t seed = first; seed <= last; ++seed) {
            beacon_audio::RenderSettings settings = listen_bench::SweepSettings(index, kRate);
            settings.Seed = seed;
            settings.KeepKeyDown = true;
            const auto lines = beacon_audio::SampleBeaconLines(frames, seed);
            const beacon_audio::Rendering rendering = beacon_audio::RenderBeacon(lines, settings);
            for (const beacon_audio::RenderedLine& line : rendering.Lines)
                ReadLine(rendering, line, settings.Wpm, told, tally);
        }
        std::printf("| %s | %s | %s | %zu/%zu | %.1f %% | %zu/%zu | %zu |\n", point.Where->Name, listen_bench::SnrText(point.SnrDb).c_str(),
                    *point.Goal ? point.Goal : "—", tally.Right, tally.Frames,
                    100.0 * static_cast<double>(tally.Errors) / static_cast<double>(std::max<std::size_t>(1, tally.Characters)),
                    tally.Sure, tally.Frames, tally.SureWrong);
        std::fflush(stdout);
    }
    return 0;
}
