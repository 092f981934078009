#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vornak::listening {

// What the user may tell the decoder; whatever is left empty it finds itself
// (tone 300-3000 Hz, speed 8-40 WPM).
struct ListenHints {
    std::optional<double> PitchHz;
    std::optional<double> Wpm;
};

// One transmission heard, reported the moment it ends.
struct Transmission {
    double StartSeconds = 0; // from the first sample fed
    double EndSeconds = 0;
    double PitchHz = 0;
    double Wpm = 0;
    double SnrDb = 0;      // key-down carrier power over noise power in 2,500 Hz
    double Confidence = 0; // 0 to 1
    bool Certain = false;  // every character resolved
    // As heard, words separated by one blank: "QZ9K/B T5A3B2C1 W3 UA ...".
    // A transmission not fully resolved has '?' for each unresolved character
    // and a leading '?', so no reader can take it for a frame.
    std::string Text;
    // The frame's characters as most probably keyed (the call sign first,
    // blanks left out), each with the posterior that it is right.
    std::string Letters;
    std::vector<double> LetterProbability;
};

// What the decoder is locked on now, for a live display.
struct ListenState {
    bool Locked = false;
    double PitchHz = 0;
    double Wpm = 0;
    double LevelDb = 0; // input level, dB full scale
    double SnrDb = 0;
};

using TransmissionSink = std::function<void(const Transmission&)>;

// The whole audio road: tone search and tracking, matched filter, level and
// noise tracking, timing, character and frame decision. Streaming: memory
// stays flat however long the input.
class Listener {
public:
    Listener(double sampleRate, ListenHints hints, TransmissionSink sink);
    ~Listener();
    Listener(Listener&&) noexcept;
    Listener& operator=(Listener&&) noexcept;

    // Mono samples, full scale +-1. Calls the sink for each transmission that ends.
    void Feed(std::span<const float> samples);
    // End of input: reports a transmission still under way.
    void Finish();

    ListenState State() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace vornak::listening
