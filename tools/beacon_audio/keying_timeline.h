#pragma once

#include "portable_random.h"

#include <string_view>
#include <vector>

namespace vornak::beacon_audio {

// One key-down interval, in seconds from the start of the recording.
struct KeyMark {
    double Start = 0;
    double End = 0;
};

// Turns text into key-down intervals from `start` on: PARIS timing at `wpm`
// (one dot is 1.2 / wpm seconds), blanks as word gaps, each element's length
// varied by a normal spread of `jitterDots` dots. Returns the time the last
// element (and its trailing gap) ends; characters without Morse are skipped.
double AppendKeying(std::string_view text, double start, double wpm, double jitterDots,
                    PortableRandom& random, std::vector<KeyMark>& marks);

} // namespace vornak::beacon_audio
