#pragma once

#include "frame_grammar.h"
#include "frame_posterior.h"

#include <complex>
#include <optional>
#include <span>

namespace vornak::listening {

// A whole transmission read under the keying model (frame_posterior.h),
// with the carrier's gain tracked as it fades and turns (gain_track.h): a
// first reading weighs marks on their power alone; its key-down posterior
// then tells where the carrier is, which measures the noise and the gain
// for a second reading, and that reading's for a third.
struct PosteriorReading {
    FrameKind Kind = FrameKind::TFrame;
    double KindProbability = 0;
    FramePosterior Posterior;    // under that kind
    double StepSeconds = 0;      // the grid the positions' steps count on
    double OffsetSeconds = 0;    // where its step 0 starts in the baseband
    std::size_t HeardSteps = 0;  // steps the recording holds (the rest, past a cut, unheard)
    double SignalPower = 0;      // the carrier's mean power key down
    double NoiseDensity = 0;     // the noise's power per hertz
};

struct ReadingSettings {
    int StepsPerDot = 4;
    // The input ended, or the stretch was cut, while the keying may still
    // have been going: letters past the end stay possible, unheard.
    bool MayBeCutShort = false;
    // A frame that fits nowhere is read as cut short all the same, so that
    // whatever was heard of it is kept. Off for a try before a transmission
    // has ended, which waits for more instead.
    bool ReadWhateverFits = true;
    int Passes = 3;
};

// Empty when no frame fits the recording at all.
std::optional<PosteriorReading> ReadTransmission(std::span<const std::complex<float>> baseband, double rate, double dotSeconds,
                                                 const ReadingSettings& settings = {});

// Positions of a frame kind for the reading: the call sign's letters and
// the kind letter expected, every other letter weighed against them; field
// characters as the grammar has them.
std::span<const FramePosition> FramePositionsOf(FrameKind kind);

} // namespace vornak::listening
