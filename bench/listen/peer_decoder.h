#pragma once

#include "frame_score.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vornak::listen_bench {

// The peer: Debian's multimon-ng with its Morse decoder.
struct PeerRun {
    bool Ran = false;   // false when multimon-ng is missing or failed
    std::string Output; // all it printed
    double CpuSeconds = 0;
};

// Runs multimon-ng on a WAV recording, which it resamples to its 22,050 Hz
// through sox, told the dot length: its own timing search fails even on
// clean signals, so this is its best case. CPU time includes sox's.
PeerRun RunMultimon(const std::filesystem::path& wav, double dotMs);

// It prints one stream of characters with no line breaks between
// transmissions: it is cut into lines at each call sign, as a user would,
// and a word ending in "/B" counts as a call sign too.
std::vector<PrintedLine> SplitAtCallSign(std::string_view output);

} // namespace vornak::listen_bench
