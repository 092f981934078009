#pragma once

#include "day_log.h"
#include "listening/listener.h"

#include <QMetaType>
#include <QString>
#include <QVector>

#include <chrono>
#include <filesystem>
#include <optional>

namespace vornak::live {

struct LiveSettings {
    listening::ListenHints Hints;
    std::filesystem::path DayLogFolder = DefaultDayLogFolder();
    // The UTC time of the first sample; empty: the moment listening starts.
    std::optional<std::chrono::system_clock::time_point> StartUtc;
    // A device that delivers nothing at all for this long has failed.
    std::chrono::milliseconds SilenceLimit{4000};
};

// One transmission heard, with the line the input box and the day log take.
struct HeardTransmission {
    listening::Transmission Heard;
    QString Line;        // "12:34:56 QZ9K/B T5A3..."
    QString DayLogPath;
    QString DayLogError; // empty when the line is in the day log
};

// A few times a second: one waterfall row and what the decoder is locked on.
struct LiveTick {
    double AtSeconds = 0; // from the first sample
    double BinHz = 0;
    QVector<float> PowerDb;
    double LevelDb = -100; // RMS of the audio since the last tick, dB full scale
    listening::ListenState State;
};

} // namespace vornak::live

Q_DECLARE_METATYPE(vornak::live::HeardTransmission)
Q_DECLARE_METATYPE(vornak::live::LiveTick)
