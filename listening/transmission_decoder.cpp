#include "transmission_decoder.h"

#include "carrier_reference.h"
#include "dot_length.h"
#include "faint_marks.h"
#include "frame_grammar.h"
#include "frame_search.h"
#include "keying_envelope.h"
#include "letter_doubts.h"
#include "morse_code.h"
#include "percentile.h"
#include "sliding_extremes.h"
#include "tone_refiner.h"

#include "decoding/beacon_line.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace vornak::listening {

namespace {
// The first reading only places the marks the second measures the level
// and the phase on: a quarter dot does. The coherent test of the second
// loses more to a mark placed off its keying, so it reads on eighths.
constexpr int kFirstStepsPerDot = 4;
constexpr int kStepsPerDot = 8;
constexpr double kNoiseBandwidthHz = 2500;
constexpr double kClearKindMargin = 30;
// How far either side (a Gaussian's spread, in dots) the marks of the first
// reading measure the level and the carrier's phase for the second: close
// enough to follow a fade, wide enough that a few marks share the noise.
constexpr double kLevelSpreadDots = 3;
constexpr double kPhaseSpreadDots = 2;
// Where the signal holds steady, the level is taken over a wider stretch
// (this spread, in dots), whose many marks leave less of their noise in it:
// where the close level (about kMarksInLevelSpread marks) stays within
// kLevelAgreement of its noise's standard deviations of it. Over seeds 1 to
// 20, −9 dB went from 92 sure frames to 113 and the slow fade at +5 dB from
// 221 to 232, with Rayleigh fading and jitter as before; a wide spread of 6
// dots let a wrong frame through (Rayleigh with drift at 0 dB), one of 20
// dots two (the slow fade).
constexpr double kSteadyLevelSpreadDots = 12;
constexpr double kMarksInLevelSpread = 4;
constexpr double kLevelAgreement = 3;
// A mark may come in weaker than the level measured around it (a fade
// moving faster than the level follows), down to a tenth of it, at this
// cost in nats for each factor e it falls short: where a dot carries
// hundreds of nats a faded mark is still plainly a mark, deep in the noise
// the measured level holds.
constexpr double kDeepestFade = 10;
constexpr double kFadeDepthCost = 10;
// ... and no further short than the level itself moves within this many dots
// either side: where it holds steady, a weaker value is no fade (keying
// jitter moves marks off the grid at full strength).
constexpr double kLevelSwingDots = 9;
// The floor under the level the marks measure, as a fraction of the one
// under the first (27 dB under the strong parts). Over 20 recordings each of
// Rayleigh fading at +30 dB and with drift at +10 dB, sure frames went from
// 107 to 119 and 60 to 71, with no new wrong frame; a hundredth did the same.
constexpr double kMarkedFloorFraction = 0.1;
} // namespace

std::optional<Transmission> TransmissionDecoder::Decode(std::vector<std::complex<float>> baseband, double startSeconds, double pitchHz,
                                                       double keyingEndSeconds)
{
    pitchHz += RefineTone(baseband, rate_);
    const std::optional<double> estimated = EstimateDotSeconds(baseband, rate_, hints_.Wpm);
    std::optional<double> dot = estimated;
    if (!dot && hints_.Wpm)
        dot = 1.2 / *hints_.Wpm;
    if (!dot)
        return std::nullopt;
    lastWpm_ = 1.2 / *dot;

    const auto length = static_cast<std::size_t>(std::max(1.0, std::round(*dot * rate_)));
    const std::vector<std::complex<float>> filtered = BoxcarMean(baseband, length);
    std::vector<float> power(filtered.size());
    for (std::size_t n = 0; n < filtered.size(); ++n)
        power[n] = std::norm(filtered[n]);
    const double noise = NoisePower(power);
    const auto halfWindow = static_cast<std::size_t>(std::max(0.4, 4 * *dot) * rate_);
    std::vector<float> levels = SignalLevel(power, noise, halfWindow, static_cast<std::size_t>(0.1 * rate_));
    // A floor 17 dB under the strong parts, below the deepest slow fade
    // (15 dB): a floor inside the fade range holds the level above what a
    // faded mark brings, so faded letters read as silences. A letter read
    // into a silence inside the transmission still costs something; where a
    // fast fade leaves the level wrong, the fade check below marks the letter
    // unsure.
    const float floor = static_cast<float>(0.02 * Percentile(levels, 0.9));
    for (float& v : levels)
        v = std::max(v, floor);

    int grid = kFirstStepsPerDot; // steps a dot
    double step = *dot / grid;
    const double span = static_cast<double>(baseband.size()) / rate_;
    if (span < 2 * *dot)
        return std::nullopt;
    auto stepsIn = [&] { return static_cast<std::size_t>((span - *dot) / step); };
    std::size_t steps = stepsIn();
    // The loudest value within a dot either side: next to a full-strength
    // mark a weaker value is the matched filter half over it (or a mark
    // jitter moved), not a faded mark, and is weighed at the full level.
    const std::vector<float> nearbyPeak = SlidingMax(power, length);
    std::vector<float> swing; // how far the level moves nearby, as a ratio
    auto measureSwing = [&] {
        const auto reach = static_cast<std::size_t>(kLevelSwingDots * *dot * rate_);
        const std::vector<float> low = SlidingMin(levels, reach);
        const std::vector<float> high = SlidingMax(levels, reach);
        swing.resize(levels.size());
        for (std::size_t n = 0; n < levels.size(); ++n)
            swing[n] = static_cast<float>(std::clamp(double(high[n]) / std::max(double(low[n]), 1e-30), 1.0, kDeepestFade));
    };
    measureSwing();
    // The key-down test at value n, `test` given the level to weigh at:
    // the level measured, or the weaker one the values there say.
    auto weighed = [&](std::size_t n, auto&& test) {
        const double level = std::max(double(levels[n]), 1e-30);
        const double lowest = std::clamp(double(nearbyPeak[n]) - noise, level / swing[n], level);
        const double own = std::clamp(double(power[n]) - noise, lowest, level);
        return std::max(test(level), test(own) - kFadeDepthCost * std::log(level / own));
    };
    // How many baseband values the keying's dots lie after the grid's steps.
    long offset = 0;
    // The matched filter's value for a dot starting at step t: its window's end.
    auto sampleAt = [&](std::size_t t) {
        return std::min(power.size() - 1, static_cast<std::size_t>(std::max(
                                              0.0, std::round((static_cast<double>(t) * step + *dot) * rate_) - 1 + static_cast<double>(offset))));
    };
    std::vector<float> evidence(steps);
    for (std::size_t t = 0; t < steps; ++t) {
        const std::size_t n = sampleAt(t);
        evidence[t] = static_cast<float>(weighed(n, [&](double level) { return MarkLogLikelihood(power[n], level, noise); }));
    }
    FrameKind kind = FrameKind::TFrame;
    FrameReading best;
    // `known`: the kind a reading before heard clearly, the only one searched.
    // `slip`: each mark may sit a little off its place (the second reading,
    // the one that decides; the first only places the marks, and reads as
    // sure only where every letter stands clear).
    auto read = [&](std::optional<FrameKind> known, bool slip) {
        const std::vector<float> dashEvidence = DashEvidence(evidence, grid);
        std::vector<float> slippedDots;
        std::vector<float> slippedDashes;
        std::span<const float> dots = evidence;
        std::span<const float> dashes = dashEvidence;
        if (slip) {
            slippedDots = LetMarksSlip(evidence, grid);
            slippedDashes = LetMarksSlip(dashEvidence, grid);
            dots = slippedDots;
            dashes = slippedDashes;
        }
        kind = known.value_or(FrameKind::TFrame);
        best = SearchFrame(dots, dashes, grid, GrammarOf(kind).Positions);
        // The kind letter is weighed against every letter, E among them: when the
        // T frame's own reading hears a clear T there, an E frame need not be
        // searched.
        if (!known && best.Margins[kCallSign.size()] < kClearKindMargin) {
            FrameReading other = SearchFrame(dots, dashes, grid, GrammarOf(FrameKind::EFrame).Positions);
            if (other.Score > best.Score) {
                best = std::move(other);
                kind = FrameKind::EFrame;
            }
        }
    };
    read(std::nullopt, false);
    // Fading moves the level faster than a level taken from the loudest
    // values nearby can follow: in a Rayleigh fade's trough the level stays
    // high, and the faded marks there read as sure silences. The marks of the
    // first reading measure the level mark by mark, and the carrier's phase,
    // which turns a key-down test on power alone into one on the carrier
    // itself; read again with both. Close by, the level bends down into a
    // null where the marks around it say so: over 20 recordings of Rayleigh
    // fading with drift at +10 dB, sure frames went from 71 (one wrong) to
    // 110 (none wrong), at +30 dB without drift from 119 to 137; clean
    // keying at -9 dB lost 2 of 113. A reading whose every letter stands
    // clear and every mark was heard well has nothing to gain from it.
    const bool clear = std::all_of(best.Margins.begin(), best.Margins.end(), [](double m) { return m >= kClearKindMargin; }) &&
                       std::all_of(best.Weakest.begin(), best.Weakest.end(), [](double w) { return w >= 0; });
    auto measureLevel = [&](std::span<const std::size_t> marks) {
        levels = LevelFromMarks(power, noise, marks, kLevelSpreadDots * *dot * rate_, length, 1, LevelShape::FollowNulls);
        // The wide level changes little within an eighth of a dot.
        SteadyWhereItAgrees(levels, LevelFromMarks(power, noise, marks, kSteadyLevelSpreadDots * *dot * rate_, length, std::max<std::size_t>(1, length / 8)),
                            noise, kMarksInLevelSpread, kLevelAgreement);
        // Measured on marks, the level may go deeper than the floor above:
        // Rayleigh nulls reach 20 to 30 dB down, and a level held 17 dB down
        // there reads a mark in the null as a sure silence.
        for (float& v : levels)
            v = std::max(v, static_cast<float>(kMarkedFloorFraction * floor));
        measureSwing();
    };
    // The marks moved by `move` baseband values, kept inside the recording.
    auto movedBy = [&](std::span<const std::size_t> marks, long move) {
        const long last = static_cast<long>(power.size()) - 1;
        std::vector<std::size_t> moved(marks.size());
        for (std::size_t k = 0; k < marks.size(); ++k)
            moved[k] = static_cast<std::size_t>(std::clamp(static_cast<long>(marks[k]) + move, 0L, last));
        return moved;
    };
    // The fine grid's steps fall wherever the transmission's start put them,
    // up to half a step off the keying's own dots: there a mark loses some
    // of itself, and a gap between two marks picks up some of both (a 6
    // weighed as Z). A reading on that grid puts its marks off by the same
    // fraction of a step, so they say how far: the number of baseband
    // values that, added to all of them, makes them weigh most as marks.
    auto bestOffset = [&](std::span<const std::size_t> marks) {
        const long reach = std::max(1L, static_cast<long>(step * rate_ / 2));
        long bestMove = 0;
        double bestScore = -std::numeric_limits<double>::infinity();
        for (long move = -reach; move <= reach; ++move) {
            const std::vector<std::size_t> moved = movedBy(marks, move);
            const std::vector<CarrierEstimate> carrier = CarrierAround(filtered, noise, marks, moved, rate_, kPhaseSpreadDots * *dot, length);
            double score = 0;
            for (std::size_t k = 0; k < moved.size(); ++k) {
                const std::size_t n = moved[k];
                score += weighed(n, [&](double level) { return CoherentMarkLogLikelihood(filtered[n], level, noise, carrier[k]); });
            }
            if (score > bestScore) {
                bestScore = score;
                bestMove = move;
            }
        }
        return bestMove;
    };
    // Where the reading keys a dot's worth: the matched filter's values, ascending.
    auto marksOfReading = [&] {
        std::vector<std::size_t> marks;
        for (std::size_t i = 0; i < best.Letters.size(); ++i)
            for (int keyed : KeyedDots(best.Letters[i]))
                if (const std::size_t at = best.Starts[i] + static_cast<std::size_t>(keyed * grid); at < steps)
                    marks.push_back(sampleAt(at));
        std::sort(marks.begin(), marks.end());
        return marks;
    };
    // The carrier at each step of the fine grid, as the latest reading's
    // marks measured it (empty until one has).
    std::vector<CarrierEstimate> carrier;
    // `align`: first move the grid onto the keying, as its marks say.
    auto readFromMarks = [&](bool align) {
        const bool kindClear = best.Margins[kCallSign.size()] >= kClearKindMargin;
        std::vector<std::size_t> marks = marksOfReading();
        grid = kStepsPerDot;
        step = *dot / grid;
        steps = stepsIn();
        evidence.resize(steps);
        measureLevel(marks);
        if (align) {
            const long move = bestOffset(marks);
            offset += move;
            marks = movedBy(marks, move);
            measureLevel(marks);
        }
        std::vector<std::size_t> places(steps);
        for (std::size_t t = 0; t < steps; ++t)
            places[t] = sampleAt(t);
        carrier = CarrierAround(filtered, noise, marks, places, rate_, kPhaseSpreadDots * *dot, length);
        for (std::size_t t = 0; t < steps; ++t) {
            const std::size_t n = places[t];
            evidence[t] = static_cast<float>(weighed(n, [&](double level) { return CoherentMarkLogLikelihood(filtered[n], level, noise, carrier[t]); }));
        }
        read(kindClear ? std::optional<FrameKind>(kind) : std::nullopt, true);
    };
    // A value letter short of sure on its margin or its marks.
    auto anyUnsure = [&] {
        for (std::size_t i = kCallSign.size() + 1; i < best.Letters.size(); ++i)
            if (best.Margins[i] < kSureMargin || best.Weakest[i] < kFaintestMark)
                return true;
        return false;
    };
    if (!clear) {
        readFromMarks(false);
        // The second reading places its marks on a finer grid and with the
        // carrier's phase, so where it still leaves a letter unsure, its
        // marks measure the level and the phase again for a third. Over 20
        // recordings each, sure frames went from 111 to 128 at -9 dB, 232
        // to 243 in the slow fade at +5 dB, 110 to 115 in Rayleigh fading
        // with drift at +10 dB and 302 to 306 at 22 WPM, with no new wrong
        // frame; a fourth reading added nothing. At -6 dB the second reading
        // seldom leaves a letter unsure, so the time there stays the same.
        // Moving the grid onto the keying first took -9 dB on to 149 and 22
        // WPM to 310, the slow fade at +5 dB to 249 (with the check on a
        // frame's last letter in letter_doubts) and Rayleigh with drift at 0
        // dB from 33 to 38. The second reading's marks, on the fine grid,
        // all lie off by the same fraction of a step; the first's, on the
        // coarse one, by different ones, and aligning the second reading on
        // them cost frames.
        if (anyUnsure())
            readFromMarks(true);
    }

    // Ways a reading goes wrong that its margins do not show.
    std::vector<float> stepPower(steps);
    std::vector<float> stepLevel(steps);
    std::vector<std::complex<float>> stepPhasor(steps);
    for (std::size_t t = 0; t < steps; ++t) {
        stepPower[t] = power[sampleAt(t)];
        stepLevel[t] = levels[sampleAt(t)];
        stepPhasor[t] = filtered[sampleAt(t)];
    }
    const ReadingOnGrid onGrid{best, GrammarOf(kind).Positions, evidence, grid, stepPower, stepLevel, noise, stepPhasor, carrier};
    const std::vector<bool> inDoubt = LettersInDoubt(onGrid);

    // The call sign and the kind letter must be heard, or this is not a
    // frame. The call sign is known and always printed as it is: its
    // letters need only not be heard surely as others. A faint last dot of
    // its B leaves a D within a nat, on either side, and a fade's null over
    // one of its marks would otherwise drop a frame whose every value is
    // sure; the margins of the letters that carry values already weigh
    // every reading of the call sign.
    const std::size_t fixed = kCallSign.size() + 1;
    std::size_t unsure = 0;
    std::string letters = best.Letters;
    double smallest = 1e9;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const bool callSign = i < kCallSign.size();
        if (!callSign)
            smallest = std::min(smallest, best.Margins[i]);
        // Sure: it beats every rival, and each of its marks was heard, if
        // not as loud as the level says then plainly in phase (a letter the
        // frame's length pushes into silence or a deep fade beats its rivals
        // only by having fewer marks there).
        const bool afterKeying = startSeconds + static_cast<double>(best.Starts[i]) * step > keyingEndSeconds + *dot;
        const bool heard = callSign ? best.Margins[i] >= -kSureMargin
                                    : best.Margins[i] >= kSureMargin &&
                                          (best.Weakest[i] >= kFaintestMark || FaintMarksHeardInPhase(onGrid, i)) && !afterKeying && !inDoubt[i];
        if (!heard) {
            if (i < fixed)
                return std::nullopt;
            letters[i] = '?';
            ++unsure;
        }
    }
    // Mostly unresolved: too little was heard to show.
    if (2 * unsure > letters.size())
        return std::nullopt;

    // Signal over noise where the reading keys, as SNR in 2,500 Hz, both
    // measured on the reading itself: each mark's power where the matched
    // filter peaks within half a step of it (a clear reading keeps the coarse
    // grid, up to an eighth of a dot off the keying), and the noise in its
    // gaps. The estimate the evidence was weighed with counts some of the
    // ramps into weak marks as noise, and read -9 dB as -10.5.
    const std::vector<std::size_t> marks = marksOfReading();
    const auto half = static_cast<std::size_t>(step * rate_ / 2);
    std::vector<float> peaks;
    for (std::size_t m : marks) {
        const auto from = power.begin() + static_cast<std::ptrdiff_t>(m > half ? m - half : 0);
        const auto to = power.begin() + static_cast<std::ptrdiff_t>(std::min(power.size(), m + half + 1));
        peaks.push_back(*std::max_element(from, to));
    }
    const double quiet = std::max(NoiseAwayFromMarks(power, marks, length).value_or(noise), 1e-30);
    const double signal = peaks.empty() ? 0.0 : Percentile(peaks, 0.5) - quiet;
    const double snr = signal / quiet * (rate_ / static_cast<double>(length)) / kNoiseBandwidthHz;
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
