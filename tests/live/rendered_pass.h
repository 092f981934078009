#pragma once

#include "tools/beacon_audio/beacon_audio_renderer.h"
#include "tools/beacon_audio/sample_beacon_lines.h"

#include <QString>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

// A short, clean and loud rendered pass for the listening tests: the decoder's
// quality is tested elsewhere, here only that every line heard gets through.
namespace rendered {

inline vornak::beacon_audio::Rendering Pass(std::size_t lines, double sampleRate, std::uint64_t seed = 7)
{
    vornak::beacon_audio::RenderSettings settings;
    settings.SampleRate = sampleRate;
    settings.Wpm = 30;
    settings.PitchHz = 800;
    settings.SnrDb = 30.0;
    settings.GapSeconds = 3;
    settings.Seed = seed;
    const std::vector<std::string> text = vornak::beacon_audio::SampleBeaconLines(lines, seed, 2);
    return vornak::beacon_audio::RenderBeacon(text, settings);
}

// 2026-12-13 12:00:00 UTC, 20,800 days after 1970-01-01.
inline const std::chrono::system_clock::time_point kNoon{std::chrono::seconds{20800LL * 86400 + 12 * 3600}};

// "12:00:07" for a line starting 7.4 s after noon, worked out without the
// code under test.
inline QString ClockAfterNoon(double seconds)
{
    const int whole = static_cast<int>(std::floor(seconds));
    return QStringLiteral("%1:%2:%3")
        .arg(12 + whole / 3600, 2, 10, QLatin1Char('0'))
        .arg(whole / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(whole % 60, 2, 10, QLatin1Char('0'));
}

} // namespace rendered
