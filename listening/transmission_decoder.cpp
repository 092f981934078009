#include "transmission_decoder.h"

#include "dot_length.h"
#include "frame_grammar.h"
#include "posterior_reading.h"
#include "tone_refiner.h"

#include "decoding/beacon_line.h"

#include <algorithm>
#include <cmath>

namespace vornak::listening {

namespace {
constexpr double kNoiseBandwidthHz = 2500;
// A call sign's letter heard as another this surely says the transmission
// is not the beacon's.
constexpr double kSurelyAnother = 0.98;
} // namespace

std::optional<Transmission> TransmissionDecoder::Decode(std::vector<std::complex<float>> baseband, double startSeconds, double pitchHz,
                                                       double keyingEndSeconds, bool mayBeCutShort, bool early)
{
    pitchHz += RefineTone(baseband, rate_);
    const std::optional<double> estimated = EstimateDotSeconds(baseband, rate_, hints_.Wpm);
    std::optional<double> dot = estimated;
    if (!dot && hints_.Wpm)
        dot = 1.2 / *hints_.Wpm;
    if (!dot)
        return std::nullopt;
    lastWpm_ = 1.2 / *dot;

    ReadingSettings settings;
    settings.MayBeCutShort = mayBeCutShort;
    settings.ReadWhateverFits = !early;
    const std::optional<PosteriorReading> reading = ReadTransmission(baseband, rate_, *dot, settings);
    if (!reading)
        return std::nullopt;
    const FramePosterior& posterior = reading->Posterior;
    const std::span<const FramePosition> positions = FramePositionsOf(reading->Kind);

    // The call sign and the kind letter are printed as the beacon sends
    // them; a transmission that keyed another letter there surely is not
    // the beacon's.
    Transmission heard;
    std::string letters;
    std::size_t unsure = 0;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const FramePosition& position = positions[i];
        heard.Letters += posterior.Best[i];
        heard.LetterProbability.push_back(reading->KindProbability * posterior.BestProbability[i]);
        if (position.Expected != 0) {
            if (posterior.Best[i] != position.Expected && posterior.BestProbability[i] > kSurelyAnother)
                return std::nullopt;
            letters += position.Expected;
            continue;
        }
        const double right = reading->KindProbability * posterior.BestProbability[i];
        if (right >= 1 - kSureError) {
            letters += posterior.Best[i];
        } else {
            letters += '?';
            ++unsure;
        }
    }

    const double snr = reading->SignalPower / (reading->NoiseDensity * kNoiseBandwidthHz);
    lastSnrDb_ = 10 * std::log10(std::max(snr, 1e-6));

    const std::size_t last = positions.size() - 1;
    heard.StartSeconds = startSeconds + reading->OffsetSeconds + posterior.StartStep[0] * reading->StepSeconds;
    // A frame cut short ends where the recording of it did.
    heard.EndSeconds = startSeconds + reading->OffsetSeconds +
                       std::min(posterior.EndStep[last], static_cast<double>(reading->HeardSteps)) * reading->StepSeconds;
    heard.PitchHz = pitchHz;
    heard.Wpm = lastWpm_;
    heard.SnrDb = lastSnrDb_;
    // Before the transmission is known to have ended, the reading takes it
    // to end soon after what was heard: a frame that goes on through a fade
    // is then read as a shorter one squeezed into what was heard, its last
    // letters made up by the squeeze alone. Heard whole, a frame's letters
    // all lie before the quiet that prompted the try.
    const bool endedInQuiet = !early || heard.EndSeconds <= keyingEndSeconds + *dot;
    heard.Certain = unsure == 0 && endedInQuiet;
    heard.Confidence = reading->KindProbability * posterior.ReadingProbability;
    heard.Text = (heard.Certain ? "" : "?") + FrameLine(reading->Kind, letters);
    // Cut short before its kind letter, a frame's kind, and so its length
    // and layout, went unheard: the call sign and a lone '?' say so.
    const std::size_t kindAt = kCallSign.size();
    if (posterior.StartStep[kindAt] >= static_cast<double>(reading->HeardSteps)) {
        heard.Text = "?" + std::string(kCallSign) + " ?";
        heard.Certain = false;
    }
    return heard;
}

} // namespace vornak::listening
