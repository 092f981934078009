// vornak-render: keys beacon lines into a WAV or FLAC recording with the
// troubles of a real pass, for tests, benchmarks and screenshots.
#include "beacon_audio_renderer.h"
#include "render_options.h"
#include "sample_beacon_lines.h"

#include <CLI/CLI.hpp>
#include <sndfile.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Picks the container from the text after the last dot, lower-cased so that "pass.FLAC" counts;
// any other ending, or none, gives WAV. Both hold 16-bit samples.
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
        // With no handle to ask, sf_strerror(nullptr) gives the reason the open failed.
        std::cerr << "vornak-render: " << path << ": " << sf_strerror(nullptr) << "\n";
        return false;
    }
    // Samples beyond full scale are held at the 16-bit limits; without this the conversion could
    // wrap round and turn a peak into its opposite sign.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    // The recording is mono, so a frame is one sample and a count short of the size means the
    // write failed partway.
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
    vornak::beacon_audio::RenderOptions channel;

    app.add_option("-o,--output", output, "Recording to write (.wav or .flac)")->required();
    app.add_option("lines", lines, "Lines to key, one transmission each");
    app.add_option("--sample-lines", sampleCount, "Key N realistic random beacon lines (printed to standard output)");
    app.add_option("--lines-seed", sampleSeed, "Seed of the random lines");
    channel.Add(app, s);
    app.add_option("--seed", s.Seed, "Seed of noise, jitter, grouping and fading");
    CLI11_PARSE(app, argc, argv);
    // Until this runs, `s` lacks the SNR, interferer offset and squelch given on the command line,
    // so it must come before RenderBeacon.
    channel.Apply();

    if (sampleCount > 0) {
        const auto sample = vornak::beacon_audio::SampleBeaconLines(sampleCount, sampleSeed);
        // Random lines follow those given as arguments, so one run can key both.
        lines.insert(lines.end(), sample.begin(), sample.end());
    }
    if (lines.empty()) {
        std::cerr << "vornak-render: no lines to key (give lines or --sample-lines N)\n";
        // Nothing to key returns 2, which a script can tell from the 1 of a failed write.
        return 2;
    }
    const auto rendering = vornak::beacon_audio::RenderBeacon(lines, s);
    if (!WriteAudio(output, rendering.Samples, static_cast<int>(s.SampleRate)))
        return 1;
    // The times and texts are printed only once the recording is written, so a failed write leaves
    // no line list on standard output.
    for (const auto& line : rendering.Lines)
        std::printf("%.3f %.3f %s\n", line.StartSeconds, line.EndSeconds, line.Text.c_str());
    return 0;
}
