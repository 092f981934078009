// vornak-render: keys beacon lines into a WAV or FLAC recording with the
// troubles of a real pass, for tests, benchmarks and screenshots.
#include "beacon_audio_renderer.h"
#include "sample_beacon_lines.h"

#include <CLI/CLI.hpp>
#include <sndfile.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

using vornak::beacon_audio::Fading;

int FileFormatFor(const std::string& path)
{
    const auto dot = path.rfind('.');
    std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "flac")
        return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
}

bool WriteAudio(const std::string& path, const std::vector<float>& samples, int rate)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = FileFormatFor(path);
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        std::cerr << "vornak-render: " << path << ": " << sf_strerror(nullptr) << "\n";
        return false;
    }
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    const auto written = sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    const bool ok = written == static_cast<sf_count_t>(samples.size());
    if (!ok)
        std::cerr << "vornak-render: " << path << ": " << sf_strerror(file) << "\n";
    sf_close(file);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Keys beacon lines into a WAV or FLAC recording (SNR: key-down carrier power "
                 "over noise power in 2,500 Hz)",
                 "vornak-render"};
    vornak::beacon_audio::RenderSettings s;
    std::string output;
    std::vector<std::string> lines;
    std::size_t sampleCount = 0;
    std::uint64_t sampleSeed = 1;
    std::optional<double> snr;
    std::optional<double> interferer;
    Fading fade = Fading::None;
    const std::map<std::string, Fading> fadeNames{{"none", Fading::None}, {"slow", Fading::Slow}, {"rayleigh", Fading::Rayleigh}};

    app.add_option("-o,--output", output, "Recording to write (.wav or .flac)")->required();
    app.add_option("lines", lines, "Lines to key, one transmission each");
    app.add_option("--sample-lines", sampleCount, "Key N realistic random beacon lines (printed to standard output)");
    app.add_option("--lines-seed", sampleSeed, "Seed of the random lines");
    app.add_option("--rate", s.SampleRate, "Sample rate in Hz")->check(CLI::Range(1000.0, 384000.0));
    app.add_option("--wpm", s.Wpm, "Speed, PARIS words per minute")->check(CLI::Range(2.0, 80.0));
    app.add_option("--pitch", s.PitchHz, "Tone in Hz");
    app.add_option("--snr", snr, "SNR in dB (carrier over noise in 2,500 Hz); no noise without it");
    app.add_option("--drift", s.DriftHz, "Doppler-like S-curve from +HZ to -HZ");
    app.add_option("--drift-seconds", s.DriftSeconds, "Duration of the drift curve (0: the whole recording)");
    app.add_option("--fade", fade, "none, slow or rayleigh")->transform(CLI::CheckedTransformer(fadeNames, CLI::ignore_case));
    app.add_option("--fade-depth", s.FadeDepthDb, "Depth of slow fading in dB");
    app.add_option("--fade-period", s.FadePeriodSeconds, "Period of slow fading in seconds");
    app.add_option("--rayleigh-hz", s.RayleighHz, "Doppler spread of Rayleigh fading");
    app.add_option("--jitter", s.JitterFraction, "Standard deviation of element lengths, in dots");
    app.add_option("--edge-ms", s.EdgeMs, "Raised-cosine edge length");
    app.add_option("--interferer", interferer, "Offset in Hz of an interfering CW signal");
    app.add_option("--interferer-level", s.InterfererLevelDb, "Its level relative to the beacon, dB");
    app.add_option("--interferer-wpm", s.InterfererWpm, "Its speed");
    app.add_option("--gap", s.GapSeconds, "Silence between transmissions, seconds");
    app.add_option("--seed", s.Seed, "Seed of noise, jitter and fading");
    CLI11_PARSE(app, argc, argv);

    s.SnrDb = snr;
    s.InterfererOffsetHz = interferer;
    s.Fade = fade;
    if (sampleCount > 0) {
        const auto sample = vornak::beacon_audio::SampleBeaconLines(sampleCount, sampleSeed);
        lines.insert(lines.end(), sample.begin(), sample.end());
    }
    if (lines.empty()) {
        std::cerr << "vornak-render: no lines to key (give lines or --sample-lines N)\n";
        return 2;
    }
    const auto rendering = vornak::beacon_audio::RenderBeacon(lines, s);
    if (!WriteAudio(output, rendering.Samples, static_cast<int>(s.SampleRate)))
        return 1;
    for (const auto& line : rendering.Lines)
        std::printf("%.3f %.3f %s\n", line.StartSeconds, line.EndSeconds, line.Text.c_str());
    return 0;
}
