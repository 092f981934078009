#pragma once

#include "carrier_reference.h"
#include "frame_search.h"

#include <complex>
#include <span>
#include <vector>

namespace vornak::listening {

// A reading and what it was read from, on its grid of steps.
struct ReadingOnGrid {
    const FrameReading& Reading;
    std::span<const GrammarSlot> Slots; // the grammar it was read under
    std::span<const float> Evidence;    // key-down log-likelihood ratio of a dot starting at each step
    int StepsPerDot;
    // At each step: the matched filter's power where a dot starting there
    // ends, the signal level measured there, and the noise power.
    std::span<const float> Power;
    std::span<const float> Level;
    double Noise;
    // At each step, the matched filter's complex output whose power Power
    // is; empty where not at hand.
    std::span<const std::complex<float>> Phasor = {};
    // At each step, the carrier the marks around it measured; empty where
    // not at hand.
    std::span<const CarrierEstimate> Carrier = {};
};

// One per position: true where the letter the reading prefers may not be
// what was keyed, although it beats its rivals on the evidence at its dot
// places. Each check is a way a reading goes wrong that leaves that
// evidence looking fine: a gap against the line's layout, a fade the level
// did not follow, two dots passed off as a dash, marks heard in a gap, a
// dash whose middle a null took read as two dots (in a strong letter, or
// deep in a fade where only the phase tells), or at the frame's end a fade
// the level did not follow or a last mark noise dimmed.
std::vector<bool> LettersInDoubt(const ReadingOnGrid& read);

// A letter's marks must each have been heard at least this well to be sure
// (a log-likelihood ratio: a little below zero is a mark noise dimmed).
inline constexpr double kFaintestMark = -5.0;

} // namespace vornak::listening
