#pragma once

#include <span>

namespace vornak::beacon_audio {

// What an SSB receiver does to the audio before a decoder hears it: a
// passband of about 300 to 2,700 Hz, and an AGC that turns the gain down
// on a strong signal at once and back up slowly after it, so the hiss
// swells in every pause.
struct ReceiverSettings {
    bool Passband = false;
    double LowHz = 300;
    double HighHz = 2700;
    bool Agc = false;
    double AgcAttackSeconds = 0.002;
    double AgcReleaseSeconds = 0.4;
};

// Runs `samples` through the receiver in place.
void ApplyReceiver(std::span<float> samples, double sampleRate, const ReceiverSettings& settings);

} // namespace vornak::beacon_audio
