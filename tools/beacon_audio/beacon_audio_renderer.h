#pragma once

#include "keyed_words.h"
#include "receiver_chain.h"

#include <complex>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Keys beacon lines into audio, with the troubles a real pass brings, so the
// decoder can be tested and measured on recordings whose text is known.
namespace vornak::beacon_audio {

enum class Fading {
    None,
    Slow,     // sinusoidal in dB, 0 down to -FadeDepthDb and back, every FadePeriodSeconds
    Rayleigh, // complex Gaussian gain with a Doppler spread of RayleighHz
};

struct RenderSettings {
    double SampleRate = 8000;
    double Wpm = 20;       // PARIS timing: one dot is 1.2 / Wpm seconds
    double PitchHz = 800;
    // Key-down carrier power over noise power in a 2,500 Hz bandwidth; empty:
    // no noise. With fading, the carrier's mean power over the fade.
    std::optional<double> SnrDb;
    // Doppler-like drift: an S-curve from PitchHz + DriftHz down to PitchHz - DriftHz
    // over DriftSeconds (0: over the whole recording).
    double DriftHz = 0;
    double DriftSeconds = 0;
    // A receiver's Doppler correction applied in steps of this many hertz
    // (0: none): the tone follows the drift left over, a sawtooth.
    double DopplerStepHz = 0;
    Fading Fade = Fading::None;
    double FadeDepthDb = 15;
    double FadePeriodSeconds = 10;
    double RayleighHz = 0.2;
    double JitterFraction = 0; // standard deviation of each element's length, in dots
    double EdgeMs = 5;         // raised-cosine rise and fall
    Grouping Words = Grouping::AsWritten;
    // A second CW signal keying other text, InterfererOffsetHz from the beacon's tone.
    std::optional<double> InterfererOffsetHz;
    double InterfererLevelDb = 0; // relative to the beacon
    double InterfererWpm = 18;
    // Static crashes: this many a second on average, each a burst of a few
    // milliseconds whose peak stands StaticLevelDb over the noise.
    double StaticPerSecond = 0;
    double StaticLevelDb = 25;
    ReceiverSettings Receiver;
    double GapSeconds = 3; // between transmissions, and before the first and after the last
    // Digital silence (exact zeros) ahead of everything, as from a receiver
    // or SDR program started late: its hiss begins only after this long.
    double LeadSilenceSeconds = 0;
    // A squelch that closes between transmissions: from this long after each
    // line's last mark until the next line's first (and before the first line
    // and after the last) the recording holds digital silence instead of
    // hiss. Empty: the squelch stays open.
    std::optional<double> SquelchHangSeconds;
    std::uint64_t Seed = 1;
    // Also hand back the beacon's carrier as it arrives key-down (for a
    // decoder told everything, which measures what is possible at all).
    bool KeepKeyDown = false;
};

// Where a keyed line lies in the recording.
struct RenderedLine {
    std::string Text;  // the line as given
    std::string Keyed; // as keyed: its blanks where the word gaps fell
    double StartSeconds = 0;
    double EndSeconds = 0;
};

struct Rendering {
    std::vector<float> Samples; // mono, full scale +-1
    std::vector<RenderedLine> Lines;
    // With KeepKeyDown: the beacon's carrier at every sample as if keyed down,
    // as a phasor whose real part is what the recording holds (drift, fading
    // and phase as rendered, on the scale of Samples); and the noise's
    // standard deviation on that scale.
    std::vector<std::complex<float>> KeyDown;
    double NoiseSigma = 0;
};

// Each line is one transmission; its word gaps fall where `Words` says.
Rendering RenderBeacon(std::span<const std::string> lines, const RenderSettings& settings);

} // namespace vornak::beacon_audio
