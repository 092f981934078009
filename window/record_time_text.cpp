/*
 * Turns a record into the text of its time box, choosing the source by the kind of line. An
 * instant is built as a UTC date and time and printed in the locale's short forms, with seconds
 * added to a format that lacks them; received characters are shown without reformatting.
 */
#include "record_time_text.h"

#include <QDateTime>
#include <QTimeZone>

namespace vornak::window {
namespace {

// The locale's short time format with seconds added where it has none
// ("h:mm AP" becomes "h:mm:ss AP", "HH.mm" becomes "HH.mm.ss").
QString TimeFormatWithSeconds(const QLocale& locale)
{
    QString format = locale.timeFormat(QLocale::ShortFormat);
    if (format.contains(QLatin1Char('s')))
        return format;
    const qsizetype minutes = format.indexOf(QLatin1String("mm"));
    if (minutes < 0)
        return format + QLatin1String(":ss");
    // In "h:mm AP" the minutes start at 2, so the colon at 1 is reused and ":ss" goes in at 4,
    // ahead of " AP".
    const QChar separator = minutes > 0 ? format.at(minutes - 1) : QLatin1Char(':');
    format.insert(minutes + 2, QString(separator) + QLatin1String("ss"));
    return format;
}

} // namespace

QString RecordTimeText(const FrameRecord& record, const QLocale& locale)
{
    switch (record.Kind) {
    case LineKind::TFrame:
        break;
    case LineKind::EFrame:
        return QString::fromUtf8(record.ReceivedTime.data(), static_cast<qsizetype>(record.ReceivedTime.size()));
    case LineKind::Other:
        return {};
    }
    // A T frame can come without an instant, and its box then stays empty.
    if (!record.Instant)
        return {};
    const QDateTime time = QDateTime::fromSecsSinceEpoch(record.Instant->time_since_epoch().count(),
                                                         QTimeZone::utc());
    if (locale.language() == QLocale::C)
        return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return locale.toString(time.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(time.time(), TimeFormatWithSeconds(locale));
}

} // namespace vornak::window
