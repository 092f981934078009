#pragma once

#include "listener.h"

#include <complex>
#include <optional>
#include <vector>

namespace vornak::listening {

// Decodes one transmission from its baseband samples (the tone at 0 Hz),
// as a whole: the tone's last offset taken out, the dot length found, then
// every reading of a T or an E frame weighed at once (posterior_reading.h).
// A letter prints where the reading is sure of it; the rest as '?'.
// Empty when no frame fits, or the call sign heard is not the beacon's.
class TransmissionDecoder {
public:
    TransmissionDecoder(double basebandRate, ListenHints hints) : rate_(basebandRate), hints_(hints) {}

    // `keyingEndSeconds` is where the tone was last heard. `mayBeCutShort`:
    // the input ended, or the stretch was cut, while the keying may have
    // gone on; what was heard of the frame is still read. `early`: a try
    // before the transmission is known to have ended, for a frame heard
    // whole; nothing comes of a stretch no whole frame fits.
    std::optional<Transmission> Decode(std::vector<std::complex<float>> baseband, double startSeconds, double pitchHz,
                                       double keyingEndSeconds, bool mayBeCutShort = false, bool early = false);

    // Speed of the last transmission with a dot length found, 0 before.
    double LastWpm() const { return lastWpm_; }
    double LastSnrDb() const { return lastSnrDb_; }

    // A letter prints where the posterior that it is wrong is under this.
    static constexpr double kSureError = 1e-4;

private:
    double rate_;
    ListenHints hints_;
    double lastWpm_ = 0;
    double lastSnrDb_ = 0;
};

} // namespace vornak::listening
