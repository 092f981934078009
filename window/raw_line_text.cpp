#include "raw_line_text.h"

#include "qt_text.h"

#include <QFontMetrics>

#include <algorithm>

namespace vornak::window {
namespace {

// Far more characters than a label of any width shows.
constexpr std::size_t kHeadBytes = 512;

} // namespace

QString RawLineHead(std::string_view raw, const QFontMetrics& metrics, int width)
{
    const std::string_view head = raw.substr(0, std::min(raw.size(), kHeadBytes));
    QString text = FromView(head);
    if (head.size() < raw.size())
        text += QChar(0x2026); // the cut is always marked, even if the head fits
    return metrics.elidedText(text, Qt::ElideRight, width);
}

} // namespace vornak::window
