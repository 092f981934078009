#include "listener.h"

#include "activity_detector.h"
#include "baseband_mixer.h"
#include "sample_history.h"
#include "tone_search.h"
#include "transmission_decoder.h"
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
constexpr double kLevelSeconds = 0.3;
// Splitting a stretch no frame fits: the pause must be longer than a word
// gap (7 dots, 0.42 s at 20 WPM; a split at a slower frame's word gap only
// costs another try), and each part long enough to hold a call sign.
constexpr double kShortestSplitGapSeconds = 0.8;
constexpr double kShortestPartSeconds = 5.0;
constexpr int kMostSplits = 2;
constexpr double kToneMedianSeconds = 1.0; // either side, for the tone a stretch is mixed down with
// A sure frame needs no long wait for its end: once the keying has been
// quiet a little short of a word gap (7 dots) the stretch is tried, and a
// frame heard whole and sure is printed at once. Anything else waits for
// the end as before.
constexpr double kEarlyQuietDots = 6;
// Before any speed is known, a quiet this long is tried (six dots at 24 WPM):
// slower keying gets a few vain tries in its letter gaps, the first frame
// no longer waits the full 1.6 s.
constexpr double kEarlyQuietSecondsUnknownSpeed = 0.3;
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
          activity(0.15),
          decoder(BasebandMixer(decimator.OutputRate()).OutputRate(), hints)
    {
    }

    void Process(std::span<const float> samples)
    {
        decimator.Process(samples, working);
        const std::size_t hop = tone.HopSamples();
        std::size_t at = 0;
        for (; at + hop <= working.size(); at += hop)
            ProcessHop(std::span<const float>(working).subspan(at, hop));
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
        if (auto span = activity.Update(now, tone.Presence()))
            Decode(*span);
        else if (activity.Active() && now - activity.Start() > kLongestTransmissionSeconds) {
            if (auto whole = activity.Flush(now))
                Decode(*whole);
        } else if (activity.Active())
            TryEarly(now);
    }

    void TryEarly(double now)
    {
        const double quiet = activity.QuietFor(now);
        if (quiet == 0)
            triedThisQuiet = false;
        const double wpm = hints.Wpm.value_or(decoder.LastWpm());
        const double wait = wpm > 0 ? kEarlyQuietDots * 1.2 / wpm : kEarlyQuietSecondsUnknownSpeed;
        if (triedThisQuiet || quiet < wait)
            return;
        triedThisQuiet = true;
        const auto heard = DecodeStretch(FirstHopOf(activity.Start()), tones.Next(), now - quiet);
        if (heard && heard->Certain) {
            activity.End();
            sink(*heard);
        }
    }

    std::int64_t FirstHopOf(double spanStart) const
    {
        const std::int64_t hop = static_cast<std::int64_t>(tone.HopSamples());
        return std::max(tones.Oldest(), static_cast<std::int64_t>((spanStart - kLeadSeconds) * decimator.OutputRate()) / hop);
    }

    double Now() const { return static_cast<double>(workingSamples) / decimator.OutputRate(); }

    void Decode(const ActiveSpan& span)
    {
        DecodeHops(FirstHopOf(span.Start), tones.Next(), span.End, kMostSplits);
    }

    // Hops [firstHop, endHop) as one transmission. A pause the presence
    // bridged (a burst of noise in the gap) can join two transmissions into
    // one that no frame fits; then the longest quiet stretch inside splits it
    // and each part is tried on its own, so neither is lost.
    void DecodeHops(std::int64_t firstHop, std::int64_t endHop, double keyingEnd, int splitsLeft)
    {
        if (auto heard = DecodeStretch(firstHop, endHop, keyingEnd)) {
            sink(*heard);
            return;
        }
        if (splitsLeft == 0)
            return;
        if (auto middle = QuietestSplit(firstHop, endHop)) {
            DecodeHops(firstHop, *middle, keyingEnd, splitsLeft - 1);
            DecodeHops(*middle, endHop, keyingEnd, splitsLeft - 1);
        }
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

    // Mixed down hop by hop with the tone as it was followed then, where
    // the tone was heard; elsewhere with the nearest tone heard. In the
    // quiet before a transmission the tracker wanders after noise peaks and
    // finds the tone again only some way into the keying: mixed with that,
    // the first letters (the call sign) were lost.
    std::optional<Transmission> DecodeStretch(std::int64_t firstHop, std::int64_t endHop, double keyingEnd)
    {
        const std::size_t hop = tone.HopSamples();
        std::vector<double> followed(static_cast<std::size_t>(endHop - firstHop), 0.0);
        for (std::int64_t h = firstHop; h < endHop; ++h)
            if (tones.At(h) > 0 && presences.At(h) > ActivityDetector::kOnLevel)
                followed[static_cast<std::size_t>(h - firstHop)] = tones.At(h);
        // A median over two seconds: deep in the noise the tracker is
        // pulled off the tone for a few tenths of a second now and then,
        // and mixed with that, the keying there vanishes. Drift over a pass
        // is a few hertz a second, which the median follows; the decoder
        // takes out what is left.
        const auto medianHops = static_cast<std::size_t>(std::lround(kToneMedianSeconds * decimator.OutputRate() / static_cast<double>(hop)));
        std::vector<double> mixing(followed.size(), 0.0);
        std::vector<double> window;
        for (std::size_t k = 0; k < followed.size(); ++k) {
            if (followed[k] <= 0)
                continue;
            window.clear();
            const std::size_t from = k > medianHops ? k - medianHops : 0;
            for (std::size_t j = from; j < followed.size() && j <= k + medianHops; ++j)
                if (followed[j] > 0)
                    window.push_back(followed[j]);
            std::nth_element(window.begin(), window.begin() + static_cast<std::ptrdiff_t>(window.size() / 2), window.end());
            mixing[k] = window[window.size() / 2];
        }
        // Carried forward, then the first one heard back to the start; with
        // none heard at all, the tone followed.
        double last = 0;
        for (double& hz : mixing)
            hz = hz > 0 ? (last = hz) : last;
        double first = tone.ToneHz();
        for (std::int64_t h = endHop - 1; h >= firstHop; --h)
            if (tones.At(h) > 0)
                first = tones.At(h);
        if (const auto heard = std::find_if(mixing.begin(), mixing.end(), [](double hz) { return hz > 0; }); heard != mixing.end())
            first = *heard;
        for (double& hz : mixing) {
            if (hz > 0)
                break;
            hz = first;
        }
        BasebandMixer mixer(decimator.OutputRate());
        std::vector<std::complex<float>> baseband;
        std::vector<float> chunk(hop);
        for (std::int64_t h = firstHop; h < endHop; ++h) {
            history.CopyTo(h * static_cast<std::int64_t>(hop), chunk);
            mixer.Process(chunk, mixing[static_cast<std::size_t>(h - firstHop)], baseband);
        }
        const double start = static_cast<double>(firstHop * static_cast<std::int64_t>(hop)) / decimator.OutputRate();
        // The pitch reported is the one mixed with, as the decoder refines it;
        // the tracker may have wandered off since the keying stopped.
        double mean = 0;
        for (double hz : mixing)
            mean += hz;
        mean /= static_cast<double>(std::max<std::size_t>(mixing.size(), 1));
        return decoder.Decode(std::move(baseband), start, mean, keyingEnd);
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
        if (auto span = activity.Flush(Now()))
            Decode(*span);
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
