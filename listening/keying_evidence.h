#pragma once

#include "frame_posterior.h"
#include "gain_track.h"
#include "step_windows.h"

#include <span>
#include <vector>

namespace vornak::listening {

// The noise as the decoder meets it: each baseband sample's power, and how
// much of it a mean over several keeps (neighbouring samples are correlated).
struct WindowNoise {
    double Sample = 0;
    double Correlation = 0;
    // The noise power in the mean of `samples` consecutive samples.
    double Of(double samples) const
    {
        return samples <= 0 ? Sample : Sample * (1 + 2 * Correlation * (samples - 1) / samples) / samples;
    }
};

// Before anything is known of the keying: the noise from the quieter part
// of the steps' values.
WindowNoise MeasureNoise(const StepWindows& windows, double correlation);
// Once the reading says where the key was up: the noise over those steps
// and half a dot either side.
WindowNoise MeasureNoise(const StepWindows& windows, double correlation, int stepsPerDot, std::span<const float> keyDown);

// The carrier's power (noise taken off) around each step, from the louder
// dots near it, for the first guess of where the key is down, which knows
// nothing of its phase.
std::vector<double> KeyDownLevel(const StepWindows& windows, int stepsPerDot, const WindowNoise& noise);

// Marks weighed against the carrier's gain the steps around them say, as a
// complex Gaussian about its estimate: the model of a Rayleigh fade, where
// amplitude and phase wander together and a null can hide a mark.
MarkEvidence GainEvidence(const StepWindows& windows, int stepsPerDot, const WindowNoise& noise, const GainTrack& gain);

// Marks weighed against the carrier the steps around them say, its power
// (with how sure that is) and its phase (as sure as the gain's track is)
// apart: the model of a steady carrier whose phase turns (a tone a fraction
// of a hertz off) without any doubt about its amplitude, where a mark in
// silence must cost the power it would have had.
MarkEvidence AmplitudePhaseEvidence(const StepWindows& windows, int stepsPerDot, const WindowNoise& noise, const GainTrack& gain,
                                    const PowerTrack& power);

// How well each model foretells the key-down steps (`steps`, each weighted
// by `keyDown`) from the steps around them: the log-likelihood of what the
// steps show, so that the two can be compared.
double GainFit(std::span<const std::complex<double>> steps, std::span<const float> keyDown, double stepNoise, const GainTrack& gain);
double AmplitudePhaseFit(std::span<const std::complex<double>> steps, std::span<const float> keyDown, double stepNoise,
                         const GainTrack& gain, const PowerTrack& power);

} // namespace vornak::listening
