#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vornak::listening {

// The most likely reading of a whole transmission under a grammar, from the
// evidence of a key-down at each step of a grid of `stepsPerDot` steps a dot:
// dotEvidence[t] is the log-likelihood ratio of a one-dot mark starting at
// step t over silence there, dashEvidence[t] that of a three-dot mark (the
// listener gives the sum of its three dots'). A dynamic programme over positions and time: each position holds
// one of its letters, keyed on the dot lattice from where it starts, and the
// next starts after a letter gap (2.5-3.5 dots) or a word gap (5.5-9 dots),
// each costing a little for how far it is off its 3 or 7 dots.
// A gap of the other kind than the layout's costs kLayoutPenalty, so a
// reading shifted by a letter (one dropped here, one added there) pays for
// every word boundary it displaces, and a letter read short (5 as S) with a
// word gap after it pays as much as a clearly heard mark. The start and end are free.
struct GrammarSlot {
    std::string_view Letters; // what the position may hold
    std::string_view Rivals;  // what it is weighed against for its margin (empty: Letters)
    bool WordGapAfter = false; // the line's layout puts a word gap after it
};

struct FrameReading {
    std::string Letters;        // one per position
    std::vector<double> Margins; // per position: best score over the best with another letter there (past kUnweighedMargin: not measured, maybe infinite)
    std::vector<double> Weakest; // per position: the weakest evidence among the best letter's marks
    std::vector<std::size_t> Starts; // per position: where the best letter starts
    double Score = 0;           // log-likelihood ratio of the reading over silence
    std::size_t FirstStep = 0;  // where the first letter starts
    std::size_t EndStep = 0;    // where the last one ends
};

inline constexpr float kLayoutPenalty = 30;

// Margins beyond this many nats are not measured: the search skips every
// start no reading within it of the best passes through, most of the
// transmission for each position. Nothing decides on a margin that large,
// and a confidence of 1 - exp(-margin / 4) is 1 well before it.
inline constexpr double kUnweighedMargin = 200;

// The evidence of a dash starting at each step, from that of a dot: a dash
// weighs as its three dots, each on its own (past the end: nothing). A
// three-dot matched filter gives a window half over a dot and a gap
// positive evidence too, which blurs dots and dashes more than it gains.
std::vector<float> DashEvidence(std::span<const float> dotEvidence, int stepsPerDot);

// Evidence that lets a mark sit a little off its place in the letter:
// out[t] is the best of evidence[t + s] for s up to a quarter dot either way,
// less kMarkSlipCost for each square dot it moves. Keying jitter, and noise
// in where a weak mark's matched filter peaks, move single marks by that
// much; weighed only on the lattice, two dots one came early to leave their
// gap half filled, and read as a dash (S as N, 6 as Z).
std::vector<float> LetMarksSlip(std::span<const float> evidence, int stepsPerDot);
inline constexpr double kMarkSlipCost = 64; // a quarter dot: 4 nats

FrameReading SearchFrame(std::span<const float> dotEvidence, std::span<const float> dashEvidence, int stepsPerDot,
                         std::span<const GrammarSlot> positions);

} // namespace vornak::listening
