#include "listener.h"

#include "activity_detector.h"
#include "baseband_history.h"
#include "baseband_mixer.h"
#include "tone_search.h"
#include "transmission_decoder.h"
#include "working_rate_decimator.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vornak::listening {

namespace {
constexpr double kHistorySeconds = 200;
// A transmission still going after this long is decoded as it stands, so
// the look-back stays bounded.
constexpr double kLongestTransmissionSeconds = 150;
constexpr double kLeadSeconds = 0.5; // kept ahead of where activity was seen
constexpr double kLevelSeconds = 0.3;
} // namespace

struct Listener::Impl {
    Impl(double sampleRate, ListenHints listenHints, TransmissionSink transmissionSink)
        : hints(listenHints),
          sink(std::move(transmissionSink)),
          decimator(sampleRate),
          tone(decimator.OutputRate(), hints.PitchHz),
          mixer(decimator.OutputRate()),
          history(static_cast<std::size_t>(kHistorySeconds * mixer.OutputRate())),
          activity(0.15),
          decoder(mixer.OutputRate(), hints)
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
        baseband.clear();
        mixer.Process(chunk, tone.ToneHz(), baseband);
        for (auto z : baseband)
            history.Push(z);
        workingSamples += chunk.size();
        const double now = Now();
        if (std::getenv("VORNAK_DEBUG_TONE") && workingSamples % 4096 < chunk.size())
            std::fprintf(stderr, "t %.2f tone %.2f rate %.2f presence %.1f locked %d\n", now, tone.ToneHz(), tone.DriftHzPerSecond(), tone.Presence(), tone.Locked());
        if (auto span = activity.Update(now, tone.Presence()))
            Decode(*span, now);
        else if (activity.Active() && now - activity.Start() > kLongestTransmissionSeconds) {
            if (auto whole = activity.Flush(now))
                Decode(*whole, now);
        }
    }

    double Now() const { return static_cast<double>(workingSamples) / decimator.OutputRate(); }

    void Decode(const ActiveSpan& span, double now)
    {
        const double rate = mixer.OutputRate();
        const auto from = std::max(history.Oldest(), static_cast<std::int64_t>((span.Start - kLeadSeconds) * rate));
        const auto to = history.Next();
        (void)now;
        const auto samples = history.Copy(from, to);
        if (auto heard = decoder.Decode(samples, static_cast<double>(from) / rate, tone.ToneHz()))
            sink(*heard);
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
            Decode(*span, Now());
    }

    ListenHints hints;
    TransmissionSink sink;
    WorkingRateDecimator decimator;
    ToneSearch tone;
    BasebandMixer mixer;
    BasebandHistory history;
    ActivityDetector activity;
    TransmissionDecoder decoder;
    std::vector<float> working;
    std::vector<std::complex<float>> baseband;
    std::size_t workingSamples = 0;
    double levelMeanSquare = 0;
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
