#pragma once

#include <sndfile.h>

#include <filesystem>
#include <vector>

namespace vornak::testing_files {

// Writes interleaved 16-bit samples into a sound file of the given libsndfile
// format; false when libsndfile refuses.
inline bool WriteShorts(const std::filesystem::path& path, int format, int rate, int channels,
                        const std::vector<short>& interleaved)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
        return false;
    const sf_count_t frames = static_cast<sf_count_t>(interleaved.size()) / channels;
    const bool written = sf_writef_short(file, interleaved.data(), frames) == frames;
    return sf_close(file) == 0 && written;
}

inline bool WriteFloats(const std::filesystem::path& path, int format, int rate, int channels,
                        const std::vector<float>& interleaved)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
        return false;
    const sf_count_t frames = static_cast<sf_count_t>(interleaved.size()) / channels;
    const bool written = sf_writef_float(file, interleaved.data(), frames) == frames;
    return sf_close(file) == 0 && written;
}

} // namespace vornak::testing_files
