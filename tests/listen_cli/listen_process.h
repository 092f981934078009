#pragma once

// Needs VORNAK_LISTEN_PROGRAM, the built program's path, from the test target.
#include "support/child_process.h"

#include "beacon_audio_renderer.h"

#include <sndfile.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace vornak::child_process {

struct ListenRun {
    int Status = -1;
    std::string Out;
    std::string Err;
};

inline std::string ReadWhole(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Runs the built program as a user runs it (no shell between), with `input`
// as its standard input; its files are kept in the folder `work`.
inline ListenRun RunListen(const std::filesystem::path& work, const std::vector<std::string>& arguments,
                           std::string_view input = {})
{
    std::filesystem::create_directories(work);
    const auto in = work / "stdin";
    std::ofstream(in, std::ios::binary).write(input.data(), static_cast<std::streamsize>(input.size()));
    const ChildRun run = RunProgram(VORNAK_LISTEN_PROGRAM, arguments, in, work / "stdout", work / "stderr");
    return {run.Status, ReadWhole(work / "stdout"), ReadWhole(work / "stderr")};
}

// A rendering as a 16-bit WAV file, or in another libsndfile format.
inline bool WriteRecording(const std::filesystem::path& path, const std::vector<float>& samples, int rate,
                     int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
        return false;
    const auto frames = static_cast<sf_count_t>(samples.size());
    const bool written = sf_writef_float(file, samples.data(), frames) == frames;
    return sf_close(file) == 0 && written;
}

// The same as raw signed 16-bit little-endian bytes, as an SDR program pipes them.
inline std::string RawBytes(const std::vector<float>& samples)
{
    std::string bytes;
    bytes.reserve(samples.size() * 2);
    for (const float sample : samples) {
        const float clipped = sample > 1.0F ? 1.0F : (sample < -1.0F ? -1.0F : sample);
        const auto value = static_cast<std::uint16_t>(static_cast<std::int16_t>(clipped * 32767.0F));
        bytes.push_back(static_cast<char>(value & 0xFF));
        bytes.push_back(static_cast<char>(value >> 8));
    }
    return bytes;
}

} // namespace vornak::child_process
