#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vornak::listening {

// The evidence of key-down elements on a grid of `StepsPerDot` steps a dot:
// Dot[t] is the log-likelihood ratio of a one-dot mark over steps
// [t, t + StepsPerDot) against silence there, Dash[t] that of a three-dot
// mark from t. Both run over every step a mark may start at; where the
// recording holds nothing (past its end) they are 0: no evidence either way.
struct MarkEvidence {
    int StepsPerDot = 4;
    // No mark is taken as surer than this many nats a dot of its length
    // either way: a burst of static, an interferer's mark or a model
    // slightly off cannot outweigh the rest of the reading. Set well over
    // what a clean mark gives, so that every mark keeps its own weight.
    float MostPerDot = 1e6f;
    std::vector<float> Dot;
    std::vector<float> Dash;
};

// What one position of a frame may hold. `Expected`, when set, is the letter
// the beacon always sends there (the call sign, the frame's kind): the
// others stay possible, so that whether it was heard shows in its posterior.
struct FramePosition {
    std::string_view Letters;
    char Expected = 0;
};

// Every reading of a whole transmission weighed at once: the letters, where
// each starts, and the gaps between them, under one model of the keying.
// A letter keys its marks on the dot lattice (each mark may sit up to a
// quarter dot off, as keying and noise move it); a letter gap is about 3
// dots and a word gap about 7, either allowed between any two letters, since
// where the beacon pauses says nothing. Every step that no reading keys is
// silence: the evidence of all marks is against silence everywhere, so every
// step, quiet ones included, counts in every reading.
//
// Sums over all readings (forward-backward), not the best alone: a letter's
// posterior is the share of all the evidence that puts it there.
struct FramePosterior {
    bool Fits = false;             // some reading fits the grid at all
    double LogEvidence = 0;        // log of the sum over readings, against silence everywhere
    std::string Best;              // the most probable letter at each position
    std::vector<double> BestProbability; // its posterior
    std::string Runner;            // the next most probable letter there
    std::vector<double> RunnerProbability;
    std::vector<double> StartStep; // the expected step each position starts at
    std::vector<double> EndStep;   // ... and ends at
    // The posterior that the best letters are, all together, what was keyed.
    double ReadingProbability = 0;
    // Per step: the posterior that the key is down.
    std::vector<float> KeyDown;
};

// How probable a letter is to be keyed this far from where its marks say:
// the prior over gaps and slips, in dots.
struct KeyingTiming {
    double LetterGapSpreadDots = 0.35;
    double WordGapSpreadDots = 0.5;
    double SlipSpreadDots = 0.12;
};

// Where a position expects one letter, the others share this prior.
inline constexpr double kUnexpectedLetterPrior = 1e-3;

FramePosterior ReadFramePosterior(const MarkEvidence& evidence, std::span<const FramePosition> positions,
                                  const KeyingTiming& timing = {});

} // namespace vornak::listening
