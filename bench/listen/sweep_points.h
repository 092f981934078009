#pragma once

// The sweep's conditions and points, and the seed each point's recording is
// rendered with: the decoder's sweep and the told decoder's limits render the
// same recordings from them.
#include "beacon_audio_renderer.h"

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <string>

namespace vornak::listen_bench {

using beacon_audio::Fading;

struct Condition {
    const char* Name;
    double Wpm;
    double DriftHz;
    Fading Fade;
};

inline constexpr Condition kClean{"clean tone", 20, 0, Fading::None};
inline constexpr Condition kDrift{"drift ±300 Hz over the pass", 20, 300, Fading::None};
inline constexpr Condition kSlowFade{"slow fading 0 to −15 dB, 10 s", 20, 0, Fading::Slow};
inline constexpr Condition kDriftRayleigh{"drift ±300 Hz + Rayleigh 0.2 Hz", 20, 300, Fading::Rayleigh};
inline constexpr Condition kSlow12{"12 WPM, found automatically", 12, 0, Fading::None};
inline constexpr Condition kFast22{"22 WPM, found automatically", 22, 0, Fading::None};

// One row of the sweep: a condition at one SNR, and the goal set for it.
struct Point {
    const Condition* Where;
    double SnrDb;
    const char* Goal;
    bool Quick; // part of the --quick subset
};

inline constexpr Point kSweep[] = {
    {&kClean, 20, "16/16, CER ≤ 0.5 %", false},
    {&kClean, 10, "16/16, CER ≤ 0.5 %", true},
    {&kClean, 5, "16/16, CER ≤ 0.5 %", false},
    {&kClean, 0, "16/16, CER ≤ 0.5 %", true},
    {&kClean, -3, "", false},
    {&kClean, -6, "≥ 15/16, CER ≤ 1 %", true},
    {&kClean, -9, "≥ 8/16", false},
    {&kDrift, 0, "", false},
    {&kDrift, -6, "≥ 14/16", true},
    {&kSlowFade, 5, "≥ 15/16", false},
    {&kSlowFade, 0, "≥ 12/16", true},
    {&kDriftRayleigh, 10, "≥ 12/16", false},
    {&kDriftRayleigh, 0, "≥ 8/16", true},
    {&kSlow12, -6, "≥ 15/16", true},
    {&kFast22, -6, "≥ 15/16", false},
};

// The recording of kSweep[index] is rendered with this seed, for its lines and its noise.
constexpr std::uint64_t SweepSeed(std::size_t index)
{
    return index + 2;
}

// How kSweep[index] is rendered: 800 Hz, its condition's speed, drift and
// fading, its SNR, at `rate`.
inline beacon_audio::RenderSettings SweepSettings(std::size_t index, double rate)
{
    const Point& point = kSweep[index];
    beacon_audio::RenderSettings settings;
    settings.SampleRate = rate;
    settings.Wpm = point.Where->Wpm;
    settings.PitchHz = 800;
    settings.SnrDb = point.SnrDb;
    settings.DriftHz = point.Where->DriftHz;
    settings.Fade = point.Where->Fade;
    settings.Seed = SweepSeed(index);
    return settings;
}

// An SNR as the tables print it: +10, 0, -6.
inline std::string SnrText(double snr)
{
    char text[16];
    std::snprintf(text, sizeof text, "%+.0f", snr);
    return snr == 0 ? "0" : std::string(text);
}

} // namespace vornak::listen_bench
