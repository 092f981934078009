/*
 * Turns the facts about a followed tone into the three short texts of the Listen window.
 * ReadingsText() picks a wording for each by what is known so far, and sends the numbers through
 * NumberText() so that they share one format. Nothing is kept between calls.
 */
#include "listen_readings.h"

#include <QObject>

#include <cmath>

namespace vornak::window {
namespace {

QString AgoText(double seconds, const QLocale& locale)
{
    // Rounded before the unit is chosen: 119.4 gives "119 s", 119.5 becomes 120 and gives "2 min".
    // Minutes are cut, not rounded, so 179 s is still "2 min". A negative time counts as 0.
    const long long whole = std::llround(std::max(0.0, seconds));
    if (whole < 120)
        return QObject::tr("tone last heard %1 s ago").arg(NumberText(static_cast<double>(whole), 0, locale));
    return QObject::tr("tone last heard %1 min ago").arg(NumberText(static_cast<double>(whole / 60), 0, locale));
}

} // namespace

QString NumberText(double value, int decimals, const QLocale& locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    // -0.4 rounded would read "-0".
    if (std::abs(value) < 0.5 * std::pow(10.0, -decimals))
        value = 0.0;
    return plain.toString(value, 'f', decimals);
}

ListenReadings ReadingsText(const ListenFacts& facts, const QLocale& locale)
{
    const bool everHeard = facts.SecondsSinceHeard.has_value();
    ListenReadings readings;
    readings.Tone = QObject::tr("-");
    if (facts.HeardNow)
        readings.Tone = QObject::tr("%1 Hz").arg(NumberText(std::round(facts.State.PitchHz), 0, locale));
    else if (everHeard)
        readings.Tone = QObject::tr("%1 Hz").arg(NumberText(std::round(facts.LastHeardHz), 0, locale));

    // The decoder knows the speed once it has decoded a transmission (or was
    // told it); until then a tone heard is being measured.
    if (facts.State.Wpm > 0)
        readings.Speed = QObject::tr("%1 WPM").arg(NumberText(facts.State.Wpm, 1, locale));
    else if (everHeard)
        readings.Speed = QObject::tr("measuring…");
    else
        readings.Speed = QObject::tr("-");

    // HeardNow is asked first, since a time since last heard can be set as well. The SNR is
    // missing until a first transmission has supplied one.
    if (facts.HeardNow)
        readings.Lock = facts.LastSnrDb ? QObject::tr("locked, %1 dB SNR").arg(NumberText(std::round(*facts.LastSnrDb), 0, locale))
                                        : QObject::tr("locked");
    else if (everHeard)
        readings.Lock = AgoText(*facts.SecondsSinceHeard, locale);
    else
        readings.Lock = QObject::tr("searching");
    return readings;
}

} // namespace vornak::window
