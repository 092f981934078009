// Renders beacon frames at one condition, runs the Listener over them and
// prints frames copied, wrong frames printed, character error rate and speed:
// the engine's own quick measure while tuning (the full sweep is bench/listen).
#include "beacon_audio_renderer.h"
#include "render_options.h"
#include "sample_beacon_lines.h"

#include "frame_score.h"
#include "listening/listener.h"
#include "decoding/beacon_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <ctime>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

using vornak::listen_bench::EditDistance;
using vornak::listen_bench::Normalised;

// Letters of the frames heard, by how sure the decoder was of each: how
// many, how many were wrong, and how many it expected to be wrong (the sum
// of their posterior errors). A calibrated decoder's two agree.
struct Calibration {
    // Five edges make four half-open buckets, so a letter at exactly 0.99 goes into the second.
    // The last edge lies just above 1, since with an edge of 1 a probability of exactly 1 would
    // fall in no bucket. Letters below 0.9 are not counted at all.
    static constexpr std::array<double, 5> kEdges{0.9, 0.99, 0.999, 0.9999, 1.0000001};
    std::array<std::size_t, 4> Letters{};
    std::array<std::size_t, 4> Wrong{};
    std::array<double, 4> Expected{};

    void Add(double probability, bool right)
    {
        for (std::size_t b = 0; b + 1 < kEdges.size(); ++b)
            if (probability >= kEdges[b] && probability < kEdges[b + 1]) {
                ++Letters[b];
                Wrong[b] += right ? 0 : 1;
                // A wrong letter at 0.995 lands in bucket 1 and adds one to Letters, one to Wrong
                // and 0.005 to Expected. A thousand letters at 0.999 thus expect one wrong.
                Expected[b] += 1 - probability;
            }
    }
    Calibration& operator+=(const Calibration& other)
    {
        for (std::size_t b = 0; b < Letters.size(); ++b) {
            Letters[b] += other.Letters[b];
            Wrong[b] += other.Wrong[b];
            Expected[b] += other.Expected[b];
        }
        return *this;
    }
    void Print() const
    {
        const char* names[] = {"0.9-0.99", "0.99-0.999", "0.999-0.9999", "0.9999-1"};
        for (std::size_t b = 0; b < Letters.size(); ++b)
            std::printf("  posterior %-12s letters %7zu  wrong %5zu  expected %8.2f\n", names[b], Letters[b], Wrong[b], Expected[b]);
    }
};

// Frames whose every field letter is as sure as each bound asks, copied
// right or wrong: what a looser or stricter sure bound would give (the
// listener's own is the last). Frames matched by time as for the rest.
struct AtBounds {
    // From loosest to strictest: a frame sure at 1e-4 is also sure at the other two, so the counts
    // can only fall or stay equal along the array.
    static constexpr std::array<double, 3> kBounds{1e-2, 1e-3, 1e-4};
    std::array<std::size_t, 3> Copied{};
    std::array<std::size_t, 3> Wrong{};

    // The least sure letter from index `from` on decides. At 0.9995 the frame is sure at 1e-2 and
    // 1e-3 but not at 1e-4. The min keeps the start of the range inside a vector shorter than
    // `from`.
    void Add(const std::vector<double>& probability, std::size_t from, bool right)
    {
        for (std::size_t b = 0; b < kBounds.size(); ++b) {
            const bool sure = std::all_of(probability.begin() + static_cast<std::ptrdiff_t>(std::min(from, probability.size())), probability.end(),
                                          [&](double p) { return p >= 1 - kBounds[b]; });
            Copied[b] += sure && right;
            Wrong[b] += sure && !right;
        }
    }
    AtBounds& operator+=(const AtBounds& other)
    {
        for (std::size_t b = 0; b < kBounds.size(); ++b) {
            Copied[b] += other.Copied[b];
            Wrong[b] += other.Wrong[b];
        }
        return *this;
    }
    // The number of frames comes from the caller because Add never sees a missed one, and the
    // missed ones belong in the denominator.
    void Print(std::size_t lines) const
    {
        for (std::size_t b = 0; b < kBounds.size(); ++b)
            std::printf("  sure bound %-8g frames %zu/%zu  wrong %zu\n", kBounds[b], Copied[b], lines, Wrong[b]);
    }
};

// What one recording gave.
struct Tally {
    std::size_t Lines = 0;
    // Needs both a certain decoder and the exact text; a correct reading the decoder was unsure of
    // is not counted here.
    std::size_t Copied = 0;
    // Certain readings that differ from the line they match, plus certain transmissions that match
    // no line.
    std::size_t Wrong = 0;
    std::size_t Errors = 0;
    std::size_t Characters = 0;
    std::size_t Printed = 0;
    std::size_t Missed = 0; // keyed transmissions no printed line overlaps
    double Seconds = 0;
    double Audio = 0;
    Calibration Letters;
    AtBounds Bounds;

    // Adds raw counts and times only. Print works out the rates from the sums, so a longer
    // recording weighs more in the total than a short one.
    Tally& operator+=(const Tally& other)
    {
        Letters += other.Letters;
        Bounds += other.Bounds;
        Lines += other.Lines;
        Copied += other.Copied;
        Wrong += other.Wrong;
        Errors += other.Errors;
        Characters += other.Characters;
        Printed += other.Printed;
        Missed += other.Missed;
        Seconds += other.Seconds;
        Audio += other.Audio;
        return *this;
    }
    void Print() const
    {
        // The max keeps the error rate at 0 instead of dividing by zero when no frames were
        // rendered. Speed is audio over processor time: 600 s heard in 2 s prints as 300x.
        std::printf("frames %zu/%zu  wrong %zu  CER %.2f%%  printed %zu  without a line %zu  speed %.0fx real time (one core)\n", Copied, Lines,
                    Wrong, 100.0 * static_cast<double>(Errors) / static_cast<double>(std::max<std::size_t>(Characters, 1)), Printed, Missed,
                    Audio / Seconds);
    }
};

// Renders the lines, lets the listener hear them in blocks, then matches lines to transmissions by
// time and scores each pair. Matching by time rather than by text lets a badly misread frame still
// be charged to the line it came from.
Tally Measure(const vornak::beacon_audio::RenderSettings& s, std::size_t frames, std::uint64_t linesSeed, const vornak::listening::ListenHints& hints,
              std::size_t block, bool verbose)
{
    const auto lines = vornak::beacon_audio::SampleBeaconLines(frames, linesSeed);
    const auto rendering = vornak::beacon_audio::RenderBeacon(lines, s);
    Tally tally;

    std::vector<vornak::listening::Transmission> heard;
    // Processor time of this process, so other work on the machine does not count.
    const std::clock_t begin = std::clock();
    {
        // The inner scope puts the listener's construction, Finish and destruction inside the
        // timed span. The callback fills `heard` by reference, and nothing reads it until the
        // scope has closed.
        vornak::listening::Listener listener(s.SampleRate, hints, [&](const auto& t) { heard.push_back(t); });
        const std::span<const float> all(rendering.Samples);
        for (std::size_t at = 0; at < all.size(); at += block)
            listener.Feed(all.subspan(at, std::min(block, all.size() - at)));
        listener.Finish();
    }
    tally.Seconds = static_cast<double>(std::clock() - begin) / CLOCKS_PER_SEC;
    tally.Audio = static_cast<double>(rendering.Samples.size()) / s.SampleRate;
    tally.Lines = rendering.Lines.size();
    tally.Printed = heard.size();

    std::vector<bool> used(heard.size(), false);
    for (const auto& line : rendering.Lines) {
        const std::string truth = Normalised(line.Text);
        tally.Characters += truth.size();
        // The transmission that overlaps the line most.
        std::size_t match = heard.size();
        double overlap = 0;
        for (std::size_t k = 0; k < heard.size(); ++k) {
            // Negative when the two lie apart, so it never beats the starting 0. A line from 10 to
            // 40 s and a transmission from 12 to 41 s overlap by 40 - 12 = 28 s. On a tie the
            // earlier transmission stays.
            const double o = std::min(line.EndSeconds, heard[k].EndSeconds) - std::max(line.StartSeconds, heard[k].StartSeconds);
            if (o > overlap) {
                overlap = o;
                match = k;
            }
        }
        // No overlap at all: every character of the line counts as an error, and the letter and
        // bound statistics get nothing.
        if (match == heard.size()) {
            ++tally.Missed;
            tally.Errors += truth.size();
            if (verbose)
                std::printf("MISSED  %s\n", line.Text.c_str());
            continue;
        }
        // Only set here, never checked, so one transmission that runs over two lines can be scored
        // against both.
        used[match] = true;
        const auto& t = heard[match];
        const std::string got = Normalised(t.Text);
        tally.Errors += EditDistance(got, truth);
        // Word gaps carry nothing: a frame is copied when its characters are.
        const bool exact = t.Certain && got == truth;
        // Each field character against the one keyed (the call sign and the
        // kind letter are printed as the beacon sends them).
        const std::string keyed = std::string(vornak::kCallSign) + truth;
        for (std::size_t i = vornak::kCallSign.size() + 1; i < t.Letters.size() && i < t.LetterProbability.size(); ++i) {
            // The call sign is put in front of `truth` so that index i means the same letter in
            // both strings. When the lengths differ the positions no longer correspond, and every
            // letter of the frame counts as wrong.
            const bool right = i < keyed.size() && keyed[i] == t.Letters[i] && t.Letters.size() == keyed.size();
            tally.Letters.Add(t.LetterProbability[i], right);
            if (verbose && !right && t.LetterProbability[i] >= 0.999)
                std::printf("SURE BUT WRONG  letter %zu: %c read as %c at %.6f, in %s\n", i, i < keyed.size() ? keyed[i] : '-', t.Letters[i],
                            t.LetterProbability[i], line.Text.c_str());
        }
        // Starts right after the call sign, so the kind letter must be sure and right here, while
        // the loop above begins one letter later.
        if (!t.LetterProbability.empty())
            tally.Bounds.Add(t.LetterProbability, vornak::kCallSign.size(),
                             t.Letters.size() == keyed.size() && t.Letters.compare(vornak::kCallSign.size(), std::string::npos, keyed, vornak::kCallSign.size()) == 0);
        tally.Copied += exact;
        // An uncertain misreading is neither copied nor wrong; it shows only in the character
        // errors.
        if (t.Certain && !exact)
            ++tally.Wrong;
        if (verbose)
            std::printf("%s %s\n        %s  (snr %.1f dB, %.1f wpm, %.0f Hz, conf %.2f)\n", exact ? "OK     " : (t.Certain ? "WRONG  " : "UNSURE "),
                        line.Text.c_str(), t.Text.c_str(), t.SnrDb, t.Wpm, t.PitchHz, t.Confidence);
    }
    for (std::size_t k = 0; k < heard.size(); ++k)
        if (!used[k]) {
            // Extras raise the wrong count only when certain. Their characters do not enter the
            // error rate, which has no keyed text to compare them with.
            tally.Wrong += heard[k].Certain;
            if (verbose)
                std::printf("EXTRA   %s\n", heard[k].Text.c_str());
        }
    return tally;
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Quick measure of the CW engine at one condition"};
    vornak::beacon_audio::RenderSettings s;
    std::size_t frames = 16;
    std::uint64_t linesSeed = 1;
    bool hintPitch = false;
    bool hintWpm = false;
    bool verbose = false;
    std::size_t block = 4096;
    vornak::beacon_audio::RenderOptions channel;
    app.add_option("--frames", frames);
    // The two seed options are kept as pointers so that --seeds can exclude them below: it sets
    // both seeds itself.
    CLI::Option* linesSeedOption = app.add_option("--lines-seed", linesSeed);
    CLI::Option* seedOption = app.add_option("--seed", s.Seed);
    channel.Add(app, s);
    app.add_option("--block", block, "Samples per Feed");
    app.add_flag("--hint-pitch", hintPitch);
    app.add_flag("--hint-wpm", hintWpm);
    app.add_flag("-v,--verbose", verbose);
    double noiseSeconds = 0;
    app.add_option("--noise-seconds", noiseSeconds, "Noise alone for this long instead of frames (every printed line counts as wrong if sure)");
    std::vector<std::uint64_t> seeds;
    app.add_option("--seeds", seeds, "Run seeds FIRST to LAST, each as --seed and --lines-seed, and sum them")
        ->expected(2)
        ->excludes(seedOption, linesSeedOption);
    CLI11_PARSE(app, argc, argv);
    if (!seeds.empty() && seeds[0] > seeds[1]) {
        std::fprintf(stderr, "--seeds: FIRST must not come after LAST\n");
        return 2;
    }
    // Has to follow the parse, which fills in the options, and come before the noise and hint code
    // below reads the settings.
    channel.Apply();

    // Without frames there is no line to match, so all that is heard ends in the extras loop of
    // Measure. An SNR given by the user stays; 0 dB is filled in only when none was set.
    if (noiseSeconds > 0) {
        frames = 0;
        s.GapSeconds = noiseSeconds;
        if (!s.SnrDb)
            s.SnrDb = 0;
    }
    vornak::listening::ListenHints hints;
    if (hintPitch)
        hints.PitchHz = s.PitchHz;
    if (hintWpm)
        hints.Wpm = s.Wpm;
    if (seeds.empty()) {
        Measure(s, frames, linesSeed, hints, block, verbose).Print();
        return 0;
    }
    // Each seed renders its own lines and noise; the last line sums them all.
    Tally all;
    // Both ends are included, so 1 and 3 give three recordings. The same number seeds the noise
    // and the lines, as if given to --seed and --lines-seed.
    for (std::uint64_t seed = seeds[0]; seed <= seeds[1]; ++seed) {
        s.Seed = seed;
        const Tally one = Measure(s, frames, seed, hints, block, verbose);
        std::printf("seed %llu: ", static_cast<unsigned long long>(seed));
        one.Print();
        all += one;
    }
    std::printf("seeds %llu to %llu: ", static_cast<unsigned long long>(seeds[0]), static_cast<unsigned long long>(seeds[1]));
    all.Print();
    all.Letters.Print();
    all.Bounds.Print(all.Lines);
    return 0;
}
