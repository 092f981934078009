#pragma once

#include "recording_outcome.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace vornak::recording {

namespace detail {
class SampleSource;
}

// Reads a recording block by block as mono floats (full scale +-1), so memory
// stays flat however long it is. Files: anything libsndfile reads (WAV, FLAC,
// Ogg...), any rate, integer or float samples; several channels are averaged
// to one. Raw streams: signed 16-bit little-endian mono at a rate the caller
// gives, as SDR programs pipe it.
class RecordingReader {
public:
    RecordingReader();
    ~RecordingReader();
    RecordingReader(RecordingReader&&) noexcept;
    RecordingReader& operator=(RecordingReader&&) noexcept;

    // Opens a recording file.
    RecordingStatus OpenFile(const std::filesystem::path& path);
    // Reads an audio file (e.g. WAV) from a stream such as standard input; the
    // descriptor stays open.
    RecordingStatus OpenStream(int descriptor);
    // Opens a raw file of signed 16-bit mono samples.
    RecordingStatus OpenRawFile(const std::filesystem::path& path, double sampleRate);
    // Reads raw signed 16-bit mono samples from a descriptor such as standard
    // input; the descriptor stays open.
    RecordingStatus OpenRawStream(int descriptor, double sampleRate);

    double SampleRate() const;
    // Frames (samples per channel) in the whole recording, when the file says so.
    std::optional<std::uint64_t> TotalFrames() const;
    // Mono samples handed out so far.
    std::uint64_t FramesRead() const;
    // 0 to 1 through the recording, when its length is known.
    std::optional<double> Progress() const;

    // Fills `block` with up to `maxFrames` mono samples; an empty block means
    // the end. A raw stream hands back what has arrived, so a live pipe is
    // decoded as it comes; a lone byte left at its end is dropped.
    RecordingStatus ReadBlock(std::vector<float>& block, std::size_t maxFrames = kBlockFrames);

    static constexpr std::size_t kBlockFrames = 4096;

private:
    std::unique_ptr<detail::SampleSource> source_;
    double sampleRate_ = 0;
    std::optional<std::uint64_t> totalFrames_;
    std::uint64_t framesRead_ = 0;
};

} // namespace vornak::recording
