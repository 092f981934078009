#include "message_fit.h"

#include <QFontMetrics>

namespace vornak::window {
namespace {

QString WithPathsIn(const StripMessage& message, const QFontMetrics& metrics, int pathWidth)
{
    QString text = message.Text;
    for (const QString& path : message.Paths)
        text.replace(path, metrics.elidedText(path, Qt::ElideMiddle, pathWidth));
    return text;
}

} // namespace

QString FitMessage(const StripMessage& message, const QFontMetrics& metrics, int width)
{
    // What fits is returned as it is: elidedText measures a little
    // differently from horizontalAdvance and may cut a text that fits by a
    // pixel, which took the end of the reason off now and then.
    if (metrics.horizontalAdvance(message.Text) <= width)
        return message.Text;
    if (message.Paths.isEmpty())
        return metrics.elidedText(message.Text, Qt::ElideRight, width);

    // The widest path room that still lets the whole line fit, by halving.
    int fits = 0;
    int low = 1;
    int high = width;
    while (low <= high) {
        const int mid = low + (high - low) / 2;
        if (metrics.horizontalAdvance(WithPathsIn(message, metrics, mid)) <= width) {
            fits = mid;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    const QString shortened = WithPathsIn(message, metrics, std::max(fits, 1));
    if (metrics.horizontalAdvance(shortened) <= width)
        return shortened;
    return metrics.elidedText(shortened, Qt::ElideRight, width);
}

} // namespace vornak::window
