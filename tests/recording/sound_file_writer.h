/*
 * Writes test recordings through libsndfile. WriteShorts and WriteFloats pass their samples to one
 * shared template, which opens the file, writes whole frames and closes it, and the WriteFrames
 * overloads select the library call for the sample type.
 */
#pragma once

#include <sndfile.h>

#include <filesystem>
#include <vector>

namespace vornak::testing_files {

inline sf_count_t WriteFrames(SNDFILE* file, const short* samples, sf_count_t frames)
{
    return sf_writef_short(file, samples, frames);
}

inline sf_count_t WriteFrames(SNDFILE* file, const float* samples, sf_count_t frames)
{
    return sf_writef_float(file, samples, frames);
}

// Writes interleaved samples (16-bit or float) into a sound file of the given
// libsndfile format; false when libsndfile refuses.
template <class Sample>
bool WriteSamples(const std::filesystem::path& path, int format, int rate, int channels,
                  const std::vector<Sample>& interleaved)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
        return false;
    // Counts frames, not samples: 2000 stereo samples are 1000 frames. An empty vector gives 0
    // frames and still counts as written.
    const sf_count_t frames = static_cast<sf_count_t>(interleaved.size()) / channels;
    const bool written = WriteFrames(file, interleaved.data(), frames) == frames;
    // The close comes first in the condition, so the file is closed even after a short write.
    return sf_close(file) == 0 && written;
}

// The fixed sample type lets callers pass a braced list such as {1, 2, 3}, from which the template
// could not deduce one.
inline bool WriteShorts(const std::filesystem::path& path, int format, int rate, int channels,
                        const std::vector<short>& interleaved)
{
    return WriteSamples(path, format, rate, channels, interleaved);
}

inline bool WriteFloats(const std::filesystem::path& path, int format, int rate, int channels,
                        const std::vector<float>& interleaved)
{
    return WriteSamples(path, format, rate, channels, interleaved);
}

} // namespace vornak::testing_files
