/*
 * Shows a scrolling picture of sound power over frequency and time, with the followed tone and the
 * heard transmissions drawn on top. AddRow colours one spectrum into the next row of an image used
 * as a ring, and also updates the noise floor, the row spacing and the newest time. The track and
 * the marks are kept in seconds, not pixels, and paintEvent places them relative to that newest
 * time. AddRow and MarkTransmission therefore need times from the same clock, given in ascending
 * order, since old entries are dropped from the front only.
 */
#include "waterfall_view.h"

#include "waterfall_colours.h"

#include <QPainter>
#include <QLocale>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vornak::window {
namespace {

constexpr int kImageColumns = 640; // 5 Hz a column
constexpr int kImageRows = 480;    // a minute at 8 rows a second
constexpr float kRangeDb = 40;     // shown above the noise floor
constexpr int kMarkWidth = 8;
constexpr int kTimeTickSeconds = 10;

// Dark blue for the noise floor through cyan and yellow to white for a strong tone.
QRgb Heat(float fraction)
{
    struct Stop {
        float At;
        int R, G, B;
    };
    static constexpr Stop kStops[] = {
        {0.00F, 0, 0, 24}, {0.30F, 0, 40, 140}, {0.55F, 0, 180, 200}, {0.80F, 250, 230, 40}, {1.00F, 255, 255, 255},
    };
    fraction = std::clamp(fraction, 0.0F, 1.0F);
    for (std::size_t i = 1; i < std::size(kStops); ++i) {
        if (fraction <= kStops[i].At) {
            const Stop& a = kStops[i - 1];
            const Stop& b = kStops[i];
            // Blends linearly between the two stops around the fraction: 0.425 lies halfway
            // between 0.30 and 0.55, which gives (0, 110, 170).
            const float t = (fraction - a.At) / (b.At - a.At);
            auto mix = [t](int x, int y) { return static_cast<int>(std::lround(static_cast<float>(x) + t * static_cast<float>(y - x))); };
            return qRgb(mix(a.R, b.R), mix(a.G, b.G), mix(a.B, b.B));
        }
    }
    return qRgb(255, 255, 255);
}

// "now" at the top of the time scale, then seconds ago.
QString TimeText(int secondsAgo)
{
    return secondsAgo == 0 ? QObject::tr("now") : QObject::tr("%1 s").arg(secondsAgo);
}

// The image row for a running row number, counting upwards from the bottom: row 0 goes to 479, row
// 479 to 0, and row 480 to 479 again, over the oldest one.
int RowIndex(long long row)
{
    return kImageRows - 1 - static_cast<int>(row % kImageRows);
}

} // namespace

WaterfallView::WaterfallView(QWidget* parent)
    : QWidget(parent)
    , rows_(kImageColumns, kImageRows, QImage::Format_RGB32)
{
    setObjectName(QStringLiteral("Waterfall"));
    // Qt no longer clears the background before painting, so paintEvent has to fill the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setToolTip(tr("The band from 0 to 3,200 Hz over the last minute, the newest sound at the top.\n"
                  "Dashed magenta: the tone the decoder follows, where it is heard.\n"
                  "Bars at the right: each transmission heard, green when every character is sure,\n"
                  "amber when doubtful."));
    SetLayoutScale(1.0);
    Clear();
}

void WaterfallView::SetLayoutScale(double scale)
{
    scale_ = scale;
    setMinimumSize(static_cast<int>(std::lround(320 * scale)), static_cast<int>(std::lround(200 * scale)));
    // The size hint depends on the scale, so the layout has to be told to ask again.
    updateGeometry();
    update();
}

QSize WaterfallView::sizeHint() const
{
    return QSize(560, 320) * scale_;
}

// The noise floor needs no reset: with rowsWritten_ back at 0, the next row sets it afresh. The
// row spacing keeps its last value until two new rows have been added.
void WaterfallView::Clear()
{
    rows_.fill(Heat(0));
    rowsWritten_ = 0;
    newestSeconds_ = 0;
    track_.clear();
    marks_.clear();
    update();
}

void WaterfallView::AddRow(double atSeconds, double binHz, const QVector<float>& powerDb, double trackedHz)
{
    if (powerDb.isEmpty() || binHz <= 0)
        return;
    // The spacing is taken from the latest two rows and then used for the whole picture. The lower
    // limit keeps the division in paintEvent away from zero, and the upper one keeps a pause in
    // the sound from stretching the time scale.
    if (rowsWritten_ > 0 && atSeconds > newestSeconds_)
        rowSeconds_ = std::clamp(atSeconds - newestSeconds_, 0.01, 1.0);
    newestSeconds_ = atSeconds;

    // The floor follows the quieter half of the band slowly, so a keyed tone
    // does not darken the whole picture.
    std::vector<float> sorted(powerDb.begin(), powerDb.end());
    // The median, found without a full sort. nth_element reorders its input, which is why it works
    // on a copy.
    auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    // The first row sets the floor outright; later ones move it a tenth of the way, so a floor of
    // -80 and a median of -70 give -79.
    floorDb_ = rowsWritten_ == 0 ? *middle : floorDb_ + 0.1F * (*middle - floorDb_);

    auto* line = reinterpret_cast<QRgb*>(rows_.scanLine(RowIndex(rowsWritten_)));
    for (int x = 0; x < kImageColumns; ++x) {
        // Each column takes the bin under its centre. At 5 Hz a column the first centres are 2.5
        // and 7.5 Hz, so with bins of 10 Hz both columns show bin 0.
        const double hz = kTopHz * (x + 0.5) / kImageColumns;
        const auto bin = static_cast<qsizetype>(hz / binHz);
        // Columns above the highest bin are painted at the floor level, not read past the end.
        const float db = bin < powerDb.size() ? powerDb[bin] : floorDb_;
        // The colours run from 5 dB below the floor to 35 dB above it, so the floor itself comes
        // out at 0.125, slightly lighter than the darkest blue.
        line[x] = Heat((db - floorDb_ + 5.0F) / kRangeDb);
    }
    ++rowsWritten_;

    // Without a followed tone no point is stored, and the gap in time that this leaves is what
    // breaks the line in paintEvent.
    if (trackedHz > 0)
        track_.push_back({atSeconds, trackedHz});
    const double oldest = atSeconds - kSpanSeconds;
    while (!track_.empty() && track_.front().AtSeconds < oldest)
        track_.pop_front();
    // A mark goes only once its end is too old, so a long transmission stays while part of it is
    // in the span.
    while (!marks_.empty() && marks_.front().EndSeconds < oldest)
        marks_.pop_front();
    update();
}

void WaterfallView::MarkTransmission(double startSeconds, double endSeconds, bool certain, const QString& label)
{
    marks_.push_back({startSeconds, endSeconds, certain, label});
    update();
}

// The horizontal pixel of a frequency: half of kTopHz in a picture 640 wide gives 320.
int WaterfallView::XOf(double hz, int width) const
{
    return static_cast<int>(std::lround(hz / kTopHz * width));
}

// Paints from back to front: ground, rows, tone line, transmission bars with their labels, and the
// two scales last.
void WaterfallView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const QFontMetrics metrics = painter.fontMetrics();
    const int markWidth = std::max(5, static_cast<int>(std::lround(kMarkWidth * scale_)));
    const int timeWidth = metrics.horizontalAdvance(TimeText(60)) + 6;
    const int scaleHeight = metrics.height() + 4;
    const QRect picture(timeWidth, 0, std::max(1, this->width() - timeWidth - markWidth),
                        std::max(1, this->height() - scaleHeight));
    // The dark ground also runs under the strip of bars, and it shows wherever no rows have
    // arrived yet.
    painter.fillRect(picture.adjusted(0, 0, markWidth, 0), QColor(0, 0, 24));
    const int width = picture.width();
    const int height = picture.height();
    // From here on, 0,0 is the picture's top left corner; the time labels are drawn at negative x,
    // in the margin.
    painter.translate(picture.topLeft());

    // Rows are written upwards through the ring, so from the newest row down
    // the image already runs back in time: two plain copies, no flipping.
    const int shown = static_cast<int>(std::min<long long>(rowsWritten_, kImageRows));
    const double pixelsPerRow = static_cast<double>(height) / kImageRows;
    const int newest = rowsWritten_ == 0 ? 0 : RowIndex(rowsWritten_ - 1);
    // Rows from the newest one to the image's end come first, the rest from its top. After 500
    // rows the newest is at 460, so 20 rows are copied from there and then 460 from row 0.
    const int upper = std::min(kImageRows - newest, shown);
    painter.drawImage(QRectF(0, 0, width, upper * pixelsPerRow), rows_, QRectF(0, newest, kImageColumns, upper));
    if (shown > upper) {
        painter.drawImage(QRectF(0, upper * pixelsPerRow, width, (shown - upper) * pixelsPerRow), rows_,
                          QRectF(0, 0, kImageColumns, shown - upper));
    }

    // Turns a time into a height below the newest row. With rows 0.125 s apart, one second ago is
    // 8 rows down, or 8 pixels in a picture 480 high.
    auto yOf = [&](double seconds) { return (newestSeconds_ - seconds) / rowSeconds_ * pixelsPerRow; };

    // The tone the decoder follows.
    if (track_.size() > 1) {
        QPainterPath path;
        bool started = false;
        double previous = 0;
        for (const TrackPoint& point : track_) {
            const QPointF at(XOf(point.Hz, width), yOf(point.AtSeconds));
            // A gap in the lock breaks the line.
            if (!started || point.AtSeconds - previous > 1.0)
                path.moveTo(at);
            else
                path.lineTo(at);
            started = true;
            previous = point.AtSeconds;
        }
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(kTrackedToneColour, 2.0, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        painter.setRenderHint(QPainter::Antialiasing, false);
    }

    // Each transmission heard: a bar beside the picture, green when every
    // character was sure, amber when doubtful.
    QFont small = font();
    small.setPointSizeF(font().pointSizeF() * 0.9);
    painter.setFont(small);
    const int labelHeight = QFontMetrics(small).height();
    for (const Mark& mark : marks_) {
        // A transmission may reach beyond either end of the picture, so its bar is cut to the
        // visible part; one wholly outside is skipped below.
        const double top = std::max(0.0, yOf(mark.EndSeconds));
        const double bottom = std::min<double>(height, yOf(mark.StartSeconds));
        if (bottom <= top)
            continue;
        const QColor colour = mark.Certain ? kSureColour : kDoubtfulColour;
        painter.fillRect(QRectF(width + 1, top, markWidth - 2, bottom - top), colour);
        painter.setPen(QPen(colour, 1, Qt::DotLine));
        painter.drawLine(QPointF(0, top), QPointF(width, top));
        painter.setPen(colour);
        painter.drawText(QRectF(4, top + 1, width - 8, labelHeight), Qt::AlignLeft | Qt::AlignTop, mark.Label);
    }
    // The scales measure and draw with the painter's font, so the smaller label font must be
    // undone first.
    painter.setFont(font());

    // The full ring covers kImageRows * rowSeconds_ seconds: at 0.125 s a row that is 60 s, or 8
    // pixels a second at a height of 480.
    DrawTimeScale(painter, QRect(0, 0, width, height), height / (kImageRows * rowSeconds_));
    DrawFrequencyScale(painter, QRect(0, 0, width, height));
}

// Seconds ago down the left edge, "now" at the top.
void WaterfallView::DrawTimeScale(QPainter& painter, const QRect& picture, double pixelsPerSecond) const
{
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics = painter.fontMetrics();
    const int span = static_cast<int>(std::lround(kImageRows * rowSeconds_));
    for (int ago = 0; ago <= span; ago += kTimeTickSeconds) {
        // The tick for the full span falls on the height itself, one pixel past the last row, so
        // it is pulled back inside.
        const int y = std::min(picture.bottom(), static_cast<int>(std::lround(ago * pixelsPerSecond)));
        painter.drawLine(-3, y, -1, y);
        const QString text = TimeText(ago);
        // Inside the picture's height: the top label hangs below its tick, the bottom one stands above it.
        const int baseline = std::clamp(y + metrics.ascent() / 2, metrics.ascent(), picture.bottom());
        painter.drawText(-5 - metrics.horizontalAdvance(text), baseline, text);
    }
}

// Hertz along the bottom.
void WaterfallView::DrawFrequencyScale(QPainter& painter, const QRect& picture) const
{
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics = painter.fontMetrics();
    const QLocale plain = [this] {
        QLocale locale = this->locale();
        // Leaves out the group separator, so the label reads 1000 and not 1,000.
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale;
    }();
    const int bottom = picture.bottom() + 1;
    for (int hz = 0; hz <= static_cast<int>(kTopHz); hz += 500) {
        const int x = XOf(hz, picture.width());
        painter.drawLine(x, bottom, x, bottom + 3);
        const QString text = hz == 0 ? tr("0 Hz") : plain.toString(hz);
        const int textWidth = metrics.horizontalAdvance(text);
        // Labels are centred on their ticks but held within the limits, so "0 Hz" starts at the
        // picture's left edge and does not run into the margin.
        painter.drawText(std::clamp(x - textWidth / 2, 0, picture.width() + kMarkWidth - textWidth),
                         bottom + 2 + metrics.ascent(), text);
    }
}

} // namespace vornak::window
