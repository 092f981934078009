#pragma once

#include "listening/listener.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace vornak::window {

// What is known of the tone while listening, as the Listen window is told it.
struct ListenFacts {
    listening::ListenState State;
    bool HeardNow = false;                      // the tone stands out in the waterfall now
    std::optional<double> SecondsSinceHeard;    // empty: never heard since Start
    double LastHeardHz = 0;
    std::optional<double> LastSnrDb;            // of the last transmission heard
};

// The Tone, Speed and lock texts of the Listen window.
struct ListenReadings {
    QString Tone;
    QString Speed;
    QString Lock;
};

// "locked" only while the tone is heard; once it is gone, when it was last
// heard. The speed is the decoder's, or being measured while a tone is heard
// before the decoder has one. Numbers follow `locale`.
ListenReadings ReadingsText(const ListenFacts& facts, const QLocale& locale);

// "48000", "20,0": the locale's digits and decimal separator, no group
// separator, as spin boxes show numbers.
QString NumberText(double value, int decimals, const QLocale& locale);

} // namespace vornak::window
