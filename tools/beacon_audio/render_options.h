/*
 * Binds command-line options to a RenderSettings in two steps. Add registers each option against a
 * field of the caller's settings or, where leaving it out must stay distinct from any number,
 * against an optional held here. The caller then parses, and Apply copies those optionals across
 * through the pointer Add kept. The parser writes through references, so this object and the
 * settings must both stay alive and in place from Add until Apply is done.
 */
#pragma once

#include "beacon_audio_renderer.h"

#include <CLI/CLI.hpp>

#include <map>
#include <optional>
#include <string>

namespace vornak::beacon_audio {

// The channel's command-line options, shared by vornak-render and the
// benchmarks that render their own recordings.
class RenderOptions {
public:
    // Adds the options to `app`; they fill `settings` once Apply runs.
    void Add(CLI::App& app, RenderSettings& settings)
    {
        settings_ = &settings;
        const std::map<std::string, Fading> fades{{"none", Fading::None}, {"slow", Fading::Slow}, {"rayleigh", Fading::Rayleigh}};
        const std::map<std::string, Grouping> groupings{
            {"fields", Grouping::AsWritten}, {"word", Grouping::OneWord}, {"random", Grouping::Random}};
        app.add_option("--rate", settings.SampleRate, "Sample rate in Hz")->check(CLI::Range(1000.0, 384000.0));
        // A dot's length divides by the speed, so the range keeps it above zero: a dot lasts 0.6 s
        // at 2 wpm and 0.015 s at 80.
        app.add_option("--wpm", settings.Wpm, "Speed, PARIS words per minute")->check(CLI::Range(2.0, 80.0));
        app.add_option("--pitch", settings.PitchHz, "Tone in Hz");
        app.add_option("--snr", snr_, "SNR in dB: the carrier's mean key-down power over the noise in 2,500 Hz; no noise without it");
        app.add_option("--drift", settings.DriftHz, "Doppler-like S-curve from +HZ to -HZ");
        app.add_option("--drift-seconds", settings.DriftSeconds, "Duration of the drift curve (0: the whole recording)");
        app.add_option("--doppler-steps", settings.DopplerStepHz, "A receiver's Doppler correction in steps of HZ (0: none)");
        // The typed name is matched whatever its case and swapped for the enum's value before the
        // field is set, so "Slow" gives Fading::Slow; an unknown name fails the parse.
        app.add_option("--fade", settings.Fade, "none, slow or rayleigh")->transform(CLI::CheckedTransformer(fades, CLI::ignore_case));
        app.add_option("--fade-depth", settings.FadeDepthDb, "Depth of slow fading in dB");
        app.add_option("--fade-period", settings.FadePeriodSeconds, "Period of slow fading in seconds");
        app.add_option("--rayleigh-hz", settings.RayleighHz, "Doppler spread of Rayleigh fading");
        app.add_option("--jitter", settings.JitterFraction, "Standard deviation of element lengths, in dots");
        app.add_option("--edge-ms", settings.EdgeMs, "Raised-cosine edge length");
        app.add_option("--grouping", settings.Words, "Where word gaps fall: fields (as the lines are written), word (none) or random")
            ->transform(CLI::CheckedTransformer(groupings, CLI::ignore_case));
        // An offset of 0 is a real choice, an interferer on the beacon's own tone, so only an
        // empty optional can mean none.
        app.add_option("--interferer", interferer_, "Offset in Hz of an interfering CW signal");
        app.add_option("--interferer-level", settings.InterfererLevelDb, "Its level relative to the beacon, dB");
        app.add_option("--interferer-wpm", settings.InterfererWpm, "Its speed");
        app.add_option("--static", settings.StaticPerSecond, "Static crashes a second, on average");
        app.add_option("--static-level", settings.StaticLevelDb, "Their peak over the noise, dB");
        app.add_flag("--passband", settings.Receiver.Passband, "Through an SSB receiver's 300-2,700 Hz passband");
        app.add_flag("--agc", settings.Receiver.Agc, "Through a receiver's AGC");
        app.add_option("--gap", settings.GapSeconds, "Between transmissions, seconds");
        app.add_option("--lead-silence", settings.LeadSilenceSeconds, "Digital silence ahead of everything, seconds");
        // Here too 0 has a meaning: silence from the end of a line's last mark. Without the option
        // the squelch stays open.
        app.add_option("--squelch", squelch_, "Digital silence between transmissions from this many seconds after each one");
    }

    // After parsing: the options that need a step of their own.
    void Apply() const
    {
        // Empty optionals are copied as well, so an option left out clears what the caller had set
        // in that field beforehand.
        settings_->SnrDb = snr_;
        settings_->InterfererOffsetHz = interferer_;
        settings_->SquelchHangSeconds = squelch_;
    }

private:
    RenderSettings* settings_ = nullptr;
    std::optional<double> snr_;
    std::optional<double> interferer_;
    std::optional<double> squelch_;
};

} // namespace vornak::beacon_audio
