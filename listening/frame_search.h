#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vornak::listening {

// The most likely reading of a whole transmission under a grammar, from the
// evidence of a key-down at each step of a grid of `stepsPerDot` steps a dot:
// slotEvidence[t] is the log-likelihood ratio of a one-dot mark starting at
// step t. A dynamic programme over positions and time: each position holds
// one of its letters, keyed on the dot lattice from where it starts, and the
// next starts after a gap of 2 to 10 dots (3 between letters, 7 between
// words, with room for uneven keying). The start and end are free.
struct GrammarSlot {
    std::string_view Letters; // what the position may hold
    std::string_view Rivals;  // what it is weighed against for its margin (empty: Letters)
};

struct FrameReading {
    std::string Letters;        // one per position
    std::vector<double> Margins; // per position: best score over the best with another letter there
    double Score = 0;           // log-likelihood ratio of the reading over silence
    std::size_t FirstStep = 0;  // where the first letter starts
    std::size_t EndStep = 0;    // where the last one ends
};

FrameReading SearchFrame(std::span<const float> slotEvidence, int stepsPerDot,
                         std::span<const GrammarSlot> positions);

} // namespace vornak::listening
