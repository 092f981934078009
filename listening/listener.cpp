#include "listener.h"

#include "activity_detector.h"
#include "baseband_mixer.h"
#include "dot_length.h"
#include "frame_grammar.h"
#include "digital_silence.h"
#include "sample_history.h"
#include "tone_search.h"
#include "transmission_decoder.h"
#include "tone_line.h"
#include "working_rate_decimator.h"

#include <algorithm>
#include <cmath>

namespace vornak::listening {

namespace {
constexpr double kHistorySeconds = 200;
// A transmission still going after this long is decoded as it stands, so
// the look-back stays bounded.
constexpr double kLongestTransmissionSeconds = 150;
constexpr double kLeadSeconds = 2.5; // kept ahead of where activity was seen: its start may be heard late
// ... but never into a transmission already heard, nor this close after it.
constexpr double kAfterHeardSeconds = 0.2;
constexpr double kLevelSeconds = 0.3;
// Splitting a stretch no frame fits: the pause must be longer than a word
// gap (7 dots, 0.42 s at 20 WPM; a split at a slower frame's word gap only
// costs another try), and each part long enough to hold a call sign.
constexpr double kShortestSplitGapSeconds = 0.8;
constexpr double kShortestPartSeconds = 5.0;
constexpr int kMostSplits = 2;
// A sure frame needs no long wait for its end: once the keying has been
// quiet longer than any gap inside a frame (a word gap is 7 dots), the
// stretch is tried, and a frame heard whole and sure is printed at once.
// Anything else waits for the end as before. Before any speed is known
// (the first transmission), the keying so far tells it.
constexpr double kEarlyQuietDots = 8;
// ... and never before this long, 8 dots at 40 WPM.
constexpr double kEarlyQuietSecondsAtLeast = 0.24;
// A try that found no whole frame is followed by the next only once the
// transmission has keyed this much longer.
constexpr double kEarlyRetrySeconds = 5;
// How late the tone's presence follows the keying (its averaging).
constexpr double kPresenceLagSeconds = 0.15;
} // namespace

struct Listener::Impl {
    Impl(double sampleRate, ListenHints listenHints, TransmissionSink transmissionSink)
        : hints(listenHints),
          sink(std::move(transmissionSink)),
          decimator(sampleRate),
          tone(decimator.OutputRate(), hints.PitchHz),
          history(static_cast<std::size_t>(kHistorySeconds * decimator.OutputRate())),
          tones(static_cast<std::size_t>(kHistorySeconds * decimator.OutputRate()) / tone.HopSamples() + 1),
          presences(static_cast<std::size_t>(kHistorySeconds * decimator.OutputRate()) / tone.HopSamples() + 1),
          activity(kPresenceLagSeconds),
          decoder(BasebandMixer(decimator.OutputRate()).OutputRate(), hints)
    {
    }

    void Process(std::span<const float> samples)
    {
        decimator.Process(samples, working);
        const std::size_t hop = tone.HopSamples();
        std::size_t at = 0;
        for (; at + hop <= working.size(); at += hop) {
            const std::span<float> chunk = std::span<float>(working).subspan(at, hop);
            // Dither or rounding on no input is no input: exact zeros, which
            // every stage after takes as nothing heard.
            silent = IsDigitalSilence(chunk);
            if (silent)
                std::fill(chunk.begin(), chunk.end(), 0.0f);
            ProcessHop(chunk);
        }
        working.erase(working.begin(), working.begin() + static_cast<std::ptrdiff_t>(at));
    }

    void ProcessHop(std::span<const float> chunk)
    {
        double energy = 0;
        for (float x : chunk)
            energy += double(x) * x;
        const double meanSquare = energy / static_cast<double>(chunk.size());
        const double hopSeconds = static_cast<double>(chunk.size()) / decimator.OutputRate();
        levelMeanSquare += std::min(1.0, hopSeconds / kLevelSeconds) * (meanSquare - levelMeanSquare);

        tone.Process(chunk);
        history.Push(chunk);
        tones.Push(tone.Locked() ? tone.ToneHz() : 0.0);
        presences.Push(tone.Presence());
        workingSamples += chunk.size();
        const double now = Now();
        // A transmission that ends in digital silence may not have ended
        // at all: the input stopped (a squelch closed on a fade) while it
        // went on, unheard.
        if (auto span = activity.Update(now, tone.Presence()))
            Decode(*span, silent);
        else if (activity.Active() && now - activity.Start() > kLongestTransmissionSeconds) {
            if (auto whole = activity.Flush(now))
                Decode(*whole, true);
        } else if (activity.Active())
            TryEarly(now);
        else
            lastTryKeyed = 0;
    }

    void TryEarly(double now)
    {
        const double quiet = activity.QuietFor(now);
        if (quiet == 0)
            triedThisQuiet = false;
        if (triedThisQuiet || quiet + kPresenceLagSeconds < kEarlyQuietSecondsAtLeast)
            return;
        double wpm = hints.Wpm.value_or(decoder.LastWpm());
        std::optional<Stretch> stretch;
        if (wpm <= 0) {
            // No speed known yet (the first transmission): the keying so far tells it.
            stretch = MixStretch(FirstHopOf(activity.Start()), tones.Next());
            const std::optional<double> dot = EstimateDotSeconds(stretch->Baseband, stretch->Rate, std::nullopt);
            if (!dot)
                return;
            wpm = 1.2 / *dot;
        }
        // The presence falls a little after the key does.
        if (quiet + kPresenceLagSeconds < kEarlyQuietDots * 1.2 / wpm)
            return;
        // Deep in the noise the tone's presence falls now and then inside a
        // frame; a try that found no whole frame waits for more of it.
        const double keyed = now - quiet - activity.Start();
        if (keyed < ShortestFrameDots() * 1.2 / wpm || keyed < lastTryKeyed + kEarlyRetrySeconds)
            return;
        lastTryKeyed = keyed;
        triedThisQuiet = true;
        if (!stretch)
            stretch = MixStretch(FirstHopOf(activity.Start()), tones.Next());
        const auto heard = decoder.Decode(std::move(stretch->Baseband), stretch->StartSeconds, stretch->PitchHz, now - quiet, false, true);
        if (heard && heard->Certain) {
            activity.End();
            lastTryKeyed = 0;
            Report(*heard);
        }
    }

    // A transmission heard: to the sink, and its audio kept out of the next
    // one's stretch, which reaches back to catch a start heard late.
    void Report(const Transmission& heard)
    {
        const auto hop = static_cast<double>(tone.HopSamples());
        heardUntil = std::max(heardUntil, static_cast<std::int64_t>((heard.EndSeconds + kAfterHeardSeconds) * decimator.OutputRate() / hop));
        sink(heard);
    }

    std::int64_t FirstHopOf(double spanStart) const
    {
        const std::int64_t hop = static_cast<std::int64_t>(tone.HopSamples());
        return std::max({tones.Oldest(), heardUntil, static_cast<std::int64_t>((spanStart - kLeadSeconds) * decimator.OutputRate()) / hop});
    }

    double Now() const { return static_cast<double>(workingSamples) / decimator.OutputRate(); }

    // `inputEnded`: the input ended with the span, maybe while it went on;
    // it was heard only up to the digital silence it ends in, if any.
    void Decode(const ActiveSpan& span, bool inputEnded = false)
    {
        const std::int64_t firstHop = FirstHopOf(span.Start);
        std::int64_t endHop = tones.Next();
        while (inputEnded && endHop > firstHop && SilentHop(endHop - 1))
            --endHop;
        DecodeHops(firstHop, endHop, span.End, kMostSplits, inputEnded);
    }

    bool SilentHop(std::int64_t h) const
    {
        std::vector<float> samples(tone.HopSamples());
        history.CopyTo(h * static_cast<std::int64_t>(samples.size()), samples);
        return std::all_of(samples.begin(), samples.end(), [](float x) { return x == 0; }); // made exact as it came in
    }

    // Hops [firstHop, endHop) as one transmission. A pause the presence
    // bridged (a burst of noise in the gap) can join two transmissions into
    // one: a frame read in it leaves the other's keying outside, which is
    // read on its own; one that no frame fits is split at its longest quiet
    // stretch and each part tried on its own. Neither is lost.
    void DecodeHops(std::int64_t firstHop, std::int64_t endHop, double keyingEnd, int splitsLeft, bool inputEnded)
    {
        if (auto heard = DecodeStretch(firstHop, endHop, keyingEnd, inputEnded)) {
            Report(*heard);
            if (splitsLeft == 0)
                return;
            const std::int64_t hop = static_cast<std::int64_t>(tone.HopSamples());
            const auto hopOf = [&](double seconds) { return static_cast<std::int64_t>(seconds * decimator.OutputRate()) / hop; };
            const std::int64_t margin = hopOf(kShortestSplitGapSeconds);
            if (KeyedFor(firstHop, hopOf(heard->StartSeconds) - margin) >= kShortestPartSeconds)
                DecodeHops(firstHop, hopOf(heard->StartSeconds) - margin, keyingEnd, splitsLeft - 1, false);
            if (KeyedFor(hopOf(heard->EndSeconds) + margin, endHop) >= kShortestPartSeconds)
                DecodeHops(hopOf(heard->EndSeconds) + margin, endHop, keyingEnd, splitsLeft - 1, inputEnded);
            return;
        }
        if (splitsLeft == 0)
            return;
        if (auto middle = QuietestSplit(firstHop, endHop)) {
            DecodeHops(firstHop, *middle, keyingEnd, splitsLeft - 1, false);
            DecodeHops(*middle, endHop, keyingEnd, splitsLeft - 1, inputEnded);
        }
    }

    // How long the tone was present over hops [firstHop, endHop), in seconds.
    double KeyedFor(std::int64_t firstHop, std::int64_t endHop) const
    {
        std::int64_t present = 0;
        for (std::int64_t h = std::max(firstHop, tones.Oldest()); h < endHop; ++h)
            present += presences.At(h) > ActivityDetector::kOnLevel ? 1 : 0;
        return static_cast<double>(present) * static_cast<double>(tone.HopSamples()) / decimator.OutputRate();
    }

    // The middle of the longest run of hops without the tone, when it is
    // longer than any gap inside a transmission and leaves room on both sides.
    std::optional<std::int64_t> QuietestSplit(std::int64_t firstHop, std::int64_t endHop) const
    {
        const double hopSeconds = static_cast<double>(tone.HopSamples()) / decimator.OutputRate();
        const auto margin = static_cast<std::int64_t>(kShortestPartSeconds / hopSeconds);
        std::int64_t bestStart = 0, bestLength = 0, runStart = 0, runLength = 0;
        for (std::int64_t h = firstHop + margin; h < endHop - margin; ++h) {
            if (presences.At(h) < ActivityDetector::kOffLevel) {
                if (runLength++ == 0)
                    runStart = h;
                if (runLength > bestLength) {
                    bestLength = runLength;
                    bestStart = runStart;
                }
            } else {
                runLength = 0;
            }
        }
        if (static_cast<double>(bestLength) * hopSeconds < kShortestSplitGapSeconds)
            return std::nullopt;
        return bestStart + bestLength / 2;
    }

    // Mixed down with a tone that moves in a straight line over the
    // stretch, fitted to the tone the tracker followed where it was heard;
    // what the line leaves (a pass's drift bends, the tracker's own error)
    // the decoder measures and takes out. Hop by hop, the tracker is pulled
    // off the tone for a few tenths of a second now and then deep in the
    // noise, and before a transmission it wanders after noise peaks: mixed
    // with that, the keying there turned at random and the call sign's
    // letters were lost.
    // Hops [firstHop, endHop) mixed down to baseband.
    struct Stretch {
        std::vector<std::complex<float>> Baseband;
        double Rate = 0;
        double StartSeconds = 0;
        double PitchHz = 0; // the mean tone mixed with
    };

    Stretch MixStretch(std::int64_t firstHop, std::int64_t endHop) const
    {
        const std::size_t hop = tone.HopSamples();
        std::vector<double> times;
        std::vector<double> heard;
        for (std::int64_t h = firstHop; h < endHop; ++h)
            if (tones.At(h) > 0 && presences.At(h) > ActivityDetector::kOnLevel) {
                times.push_back(static_cast<double>(h - firstHop));
                heard.push_back(tones.At(h));
            }
        double fallback = tone.ToneHz();
        for (std::int64_t h = endHop - 1; h >= firstHop; --h)
            if (tones.At(h) > 0)
                fallback = tones.At(h);
        const ToneLine line = FitToneLine(times, heard, fallback);
        BasebandMixer mixer(decimator.OutputRate());
        Stretch stretch;
        stretch.Rate = mixer.OutputRate();
        std::vector<float> chunk(hop);
        double sum = 0;
        for (std::int64_t h = firstHop; h < endHop; ++h) {
            history.CopyTo(h * static_cast<std::int64_t>(hop), chunk);
            const double hz = line.At(static_cast<double>(h - firstHop));
            mixer.Process(chunk, hz, stretch.Baseband);
            sum += hz;
        }
        stretch.StartSeconds = static_cast<double>(firstHop * static_cast<std::int64_t>(hop)) / decimator.OutputRate();
        // The pitch reported is the one mixed with, as the decoder refines it;
        // the tracker may have wandered off since the keying stopped.
        stretch.PitchHz = endHop > firstHop ? sum / static_cast<double>(endHop - firstHop) : line.Hz;
        return stretch;
    }

    std::optional<Transmission> DecodeStretch(std::int64_t firstHop, std::int64_t endHop, double keyingEnd, bool inputEnded)
    {
        Stretch stretch = MixStretch(firstHop, endHop);
        return decoder.Decode(std::move(stretch.Baseband), stretch.StartSeconds, stretch.PitchHz, keyingEnd, inputEnded);
    }

    void Finish()
    {
        // The last partial hop is padded with silence so its samples count.
        const std::size_t hop = tone.HopSamples();
        if (!working.empty()) {
            working.resize(hop, 0.0f);
            ProcessHop(working);
            working.clear();
        }
        // Whatever of a transmission under way was heard is decoded as far
        // as it came: the rest of its frame went unheard.
        if (auto span = activity.Flush(Now()))
            Decode(*span, true);
    }

    ListenHints hints;
    TransmissionSink sink;
    WorkingRateDecimator decimator;
    ToneSearch tone;
    SampleHistory<float> history;   // working-rate samples
    SampleHistory<double> tones;    // the tone per hop, 0 before it locked
    SampleHistory<double> presences; // the tone's presence per hop
    ActivityDetector activity;
    TransmissionDecoder decoder;
    std::vector<float> working;
    std::size_t workingSamples = 0;
    double levelMeanSquare = 0;
    bool triedThisQuiet = false; // the quiet under way was tried for a sure frame
    double lastTryKeyed = 0;     // how long the transmission had keyed at its last try
    std::int64_t heardUntil = 0;  // hops up to here belong to a transmission already heard
    bool silent = false;         // the last hop was digital silence
};

Listener::Listener(double sampleRate, ListenHints hints, TransmissionSink sink)
    : impl_(std::make_unique<Impl>(sampleRate, hints, std::move(sink)))
{
}

Listener::~Listener() = default;
Listener::Listener(Listener&&) noexcept = default;
Listener& Listener::operator=(Listener&&) noexcept = default;

void Listener::Feed(std::span<const float> samples)
{
    impl_->Process(samples);
}

void Listener::Finish()
{
    impl_->Finish();
}

ListenState Listener::State() const
{
    const Impl& impl = *impl_;
    ListenState state;
    state.Locked = impl.tone.Locked() || impl.activity.Active();
    state.PitchHz = impl.tone.ToneHz();
    state.Wpm = impl.decoder.LastWpm() > 0 ? impl.decoder.LastWpm() : impl.hints.Wpm.value_or(0);
    state.LevelDb = 10 * std::log10(std::max(impl.levelMeanSquare * 2, 1e-12)); // a full-scale sine reads 0 dB
    state.SnrDb = impl.decoder.LastSnrDb();
    return state;
}

} // namespace vornak::listening
