#pragma once

#include "listener.h"

#include <complex>
#include <optional>
#include <vector>

namespace vornak::listening {

// Decodes one transmission from its baseband samples (the tone at 0 Hz),
// as a whole: dot length, matched filter, noise and signal level, key-down
// evidence on a grid of quarter dots, then the most likely T or E frame;
// unless that reading is clear throughout, a second one on eighths of a dot
// with the level and carrier phase its marks measure, each mark free to
// slip a quarter dot off its place.
// Empty when nothing in it is sure enough to print.
class TransmissionDecoder {
public:
    TransmissionDecoder(double basebandRate, ListenHints hints) : rate_(basebandRate), hints_(hints) {}

    // `keyingEndSeconds` is where the tone was last heard: a letter read
    // after it was read into the quiet (where a fade took the tone), so it
    // cannot be sure.
    std::optional<Transmission> Decode(std::vector<std::complex<float>> baseband, double startSeconds, double pitchHz,
                                       double keyingEndSeconds);

    // Speed of the last transmission with a dot length found, 0 before.
    double LastWpm() const { return lastWpm_; }
    double LastSnrDb() const { return lastSnrDb_; }

    // A letter whose best reading beats every rival by less than this (a
    // log-likelihood ratio, nats) prints as '?'. Measured at -9 dB, where
    // margins are smallest: of the letters between 3 and 4, 1 in 30 was
    // wrong; of 2,660 from 4 up, none. A higher bar costs many more frames
    // than the rare wrong one it saves.
    static constexpr double kSureMargin = 4.0;

private:
    double rate_;
    ListenHints hints_;
    double lastWpm_ = 0;
    double lastSnrDb_ = 0;
};

} // namespace vornak::listening
