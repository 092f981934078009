/*
 * Draws a swatch and a text for each kind of mark in the waterfall, wrapping to further lines when
 * the width runs out. Places works out the positions for both heightForWidth and paintEvent, so
 * the height asked of the layout matches the lines painted. All sizes derive from the font height,
 * so the legend follows the widget's font.
 */
#include "waterfall_legend.h"

#include "waterfall_colours.h"

#include <QPainter>

namespace vornak::window {

WaterfallLegend::WaterfallLegend(QWidget* parent)
    : QWidget(parent)
    , entries_{{Swatch::Dashes, kTrackedToneColour, tr("tone followed")},
               {Swatch::Bar, kSureColour, tr("heard, every character sure")},
               {Swatch::Bar, kDoubtfulColour, tr("heard, doubtful")}}
{
    setObjectName(QStringLiteral("WaterfallLegend"));
    // Ignored keeps the long texts from dictating the window's width; the height-for-width flag
    // makes the layout ask for the height of the wrapped lines.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int WaterfallLegend::SwatchWidth() const
{
    return fontMetrics().height() * 2;
}

// Swatch, gap, text and a trailing gap of one font height that separates it from the next entry.
int WaterfallLegend::EntryWidth(const Entry& entry) const
{
    return SwatchWidth() + fontMetrics().height() / 3 + fontMetrics().horizontalAdvance(entry.Text) + fontMetrics().height();
}

QSize WaterfallLegend::sizeHint() const
{
    int width = 0;
    for (const Entry& entry : entries_)
        width += EntryWidth(entry);
    return {width, fontMetrics().height() + 2};
}

QSize WaterfallLegend::minimumSizeHint() const
{
    return {0, fontMetrics().height() + 2};
}

std::vector<QPoint> WaterfallLegend::Places(int width) const
{
    std::vector<QPoint> places;
    const int line = fontMetrics().height() + 2;
    QPoint at(0, 0);
    for (const Entry& entry : entries_) {
        // The trailing gap need not fit at a line's end, so it is taken off. With a font height of
        // 15 and a width of 300, an entry 200 wide placed at 120 would end at 305 and so wraps. An
        // entry already at the left edge stays there however wide it is, which avoids an empty
        // line.
        if (at.x() > 0 && at.x() + EntryWidth(entry) - fontMetrics().height() > width)
            at = QPoint(0, at.y() + line);
        places.push_back(at);
        at.rx() += EntryWidth(entry);
    }
    return places;
}

int WaterfallLegend::heightForWidth(int width) const
{
    // The constructor puts in three entries, so there is a last place to read.
    return Places(width).back().y() + fontMetrics().height() + 2;
}

void WaterfallLegend::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const int line = metrics.height();
    const std::vector<QPoint> places = Places(width());
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        const int middle = places[i].y() + (line + 2) / 2;
        // On a dark ground, as in the waterfall.
        const QRect swatch(places[i].x(), middle - line / 2, SwatchWidth(), line);
        painter.fillRect(swatch, QColor(0, 0, 24));
        if (entry.Kind == Swatch::Dashes) {
            painter.setPen(QPen(entry.Colour, 2.0, Qt::DashLine));
            painter.drawLine(swatch.left() + 2, middle, swatch.right() - 2, middle);
        } else {
            painter.fillRect(QRect(swatch.center().x() - 3, swatch.top() + 2, 6, swatch.height() - 4), entry.Colour);
        }
        // QRect::right() is the last pixel inside the swatch, hence the extra 1 before the gap
        // that EntryWidth also counts.
        const int x = swatch.right() + 1 + line / 3;
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(x, places[i].y(), width() - x, line + 2), Qt::AlignLeft | Qt::AlignVCenter, entry.Text);
    }
}

} // namespace vornak::window
