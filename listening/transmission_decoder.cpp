#include "transmission_decoder.h"

#include "dot_length.h"
#include "frame_grammar.h"
#include "frame_search.h"
#include "keying_envelope.h"

#include "decoding/beacon_line.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vornak::listening {

namespace {
constexpr int kStepsPerDot = 4;
constexpr double kNoiseBandwidthHz = 2500;

double Percentile(std::vector<float> values, double fraction)
{
    if (values.empty())
        return 0;
    const auto at = values.begin() + static_cast<std::ptrdiff_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}
} // namespace

std::optional<Transmission> TransmissionDecoder::Decode(std::span<const std::complex<float>> baseband, double startSeconds, double pitchHz)
{
    const std::optional<double> estimated = EstimateDotSeconds(baseband, rate_, hints_.Wpm);
    std::optional<double> dot = estimated;
    if (!dot && hints_.Wpm)
        dot = 1.2 / *hints_.Wpm;
    if (!dot)
        return std::nullopt;
    lastWpm_ = 1.2 / *dot;

    const auto length = static_cast<std::size_t>(std::max(1.0, std::round(*dot * rate_)));
    const std::vector<float> power = BoxcarPower(baseband, length);
    const double noise = NoisePower(power);
    const auto halfWindow = static_cast<std::size_t>(std::max(0.4, 4 * *dot) * rate_);
    std::vector<float> level = SignalLevel(power, noise, halfWindow, static_cast<std::size_t>(0.1 * rate_));
    // Where the beacon is silent the level falls to the noise's own spread;
    // a floor well below the deepest fade keeps letters from being read into
    // silence for free.
    const float floor = static_cast<float>(0.02 * Percentile(level, 0.9));
    for (float& v : level)
        v = std::max(v, floor);

    const double step = *dot / kStepsPerDot;
    const double span = static_cast<double>(baseband.size()) / rate_;
    if (span < 2 * *dot)
        return std::nullopt;
    const auto steps = static_cast<std::size_t>((span - *dot) / step);
    std::vector<float> evidence(steps);
    for (std::size_t t = 0; t < steps; ++t) {
        const auto n = std::min(power.size() - 1, static_cast<std::size_t>(std::max(0.0, std::round((static_cast<double>(t) * step + *dot) * rate_) - 1)));
        evidence[t] = static_cast<float>(MarkLogLikelihood(power[n], level[n], noise));
    }

    if (std::getenv("VORNAK_DEBUG"))
        std::fprintf(stderr, "decode %.2f s + %.2f s: dot %s %.4f noise %g level90 %g steps %zu\n", startSeconds, span, estimated ? "est" : "hint", *dot, noise, Percentile(level, 0.9), steps);
    if (std::getenv("VORNAK_DEBUG")) {
        for (std::size_t t = 0; t < std::min<std::size_t>(steps, 600); ++t)
            std::fputc(evidence[t] > 0 ? '+' : (evidence[t] < 0 ? '-' : '0'), stderr);
        std::fputc('\n', stderr);
    }
    FrameKind kind = FrameKind::TFrame;
    FrameReading best = SearchFrame(evidence, kStepsPerDot, GrammarOf(FrameKind::TFrame).Positions);
    FrameReading other = SearchFrame(evidence, kStepsPerDot, GrammarOf(FrameKind::EFrame).Positions);
    if (other.Score > best.Score) {
        best = std::move(other);
        kind = FrameKind::EFrame;
    }

    if (std::getenv("VORNAK_DEBUG")) {
        std::fprintf(stderr, "  %s score %.1f\n  ", best.Letters.c_str(), best.Score);
        for (double m : best.Margins)
            std::fprintf(stderr, "%.0f ", m);
        std::fprintf(stderr, "\n");
    }
    // The call sign and the kind letter must be sure, or this is not a frame.
    const std::size_t fixed = kCallSign.size() + 1;
    std::size_t unsure = 0;
    std::string letters = best.Letters;
    double smallest = 1e9;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        smallest = std::min(smallest, best.Margins[i]);
        if (best.Margins[i] < kSureMargin) {
            if (i < fixed)
                return std::nullopt;
            letters[i] = '?';
            ++unsure;
        }
    }
    // Mostly unresolved: too little was heard to show.
    if (2 * unsure > letters.size())
        return std::nullopt;

    // Signal over noise where the reading keys, as SNR in 2,500 Hz.
    std::vector<float> keyed;
    for (std::size_t t = best.FirstStep; t < best.EndStep && t < steps; t += kStepsPerDot) {
        const auto n = std::min(power.size() - 1, static_cast<std::size_t>(std::round((static_cast<double>(t) * step + *dot) * rate_) - 1));
        keyed.push_back(level[n]);
    }
    const double snr = Percentile(keyed, 0.5) / noise * (rate_ / static_cast<double>(length)) / kNoiseBandwidthHz;
    lastSnrDb_ = 10 * std::log10(std::max(snr, 1e-6));

    Transmission heard;
    heard.StartSeconds = startSeconds + static_cast<double>(best.FirstStep) * step;
    heard.EndSeconds = startSeconds + static_cast<double>(best.EndStep) * step;
    heard.PitchHz = pitchHz;
    heard.Wpm = lastWpm_;
    heard.SnrDb = lastSnrDb_;
    heard.Certain = unsure == 0;
    const double resolved = 1.0 - static_cast<double>(unsure) / static_cast<double>(letters.size());
    heard.Confidence = resolved * (1 - std::exp(-std::max(smallest, 0.0) / kSureMargin));
    heard.Text = (heard.Certain ? "" : "?") + FrameLine(kind, letters);
    return heard;
}

} // namespace vornak::listening
