/*
 * Turns a drop's MIME data into one local path.
 */
#include "dropped_log.h"

#include <QMimeData>
#include <QUrl>

namespace vornak::window {

QString DroppedLogPath(const QMimeData* data)
{
    if (data == nullptr || !data->hasUrls())
        return {};
    const QList<QUrl> urls = data->urls();
    // Size is tested first: front() needs a non-empty list.
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return {};
    return urls.front().toLocalFile();
}

} // namespace vornak::window
