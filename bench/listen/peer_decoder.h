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

// Runs multimon-ng on raw signed 16-bit mono samples at 22,050 Hz (the rate it
// reads raw input at), told the dot length: its own timing search fails even
// on clean signals, so this is its best case.
PeerRun RunMultimon(const std::filesystem::path& raw, double dotMs);

// It prints one stream of characters with no line breaks between
// transmissions: it is cut into lines at each call sign, as a user would,
// and a word ending in "/B" counts as a call sign too.
std::vector<PrintedLine> SplitAtCallSign(std::string_view output);

inline constexpr double kPeerRate = 22050;

} // namespace vornak::listen_bench
