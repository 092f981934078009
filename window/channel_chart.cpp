#include "channel_chart.h"

#include "window_fonts.h"

#include <QChart>
#include <QHelpEvent>
#include <QLineSeries>
#include <QLocale>
#include <QMouseEvent>
#include <QScatterSeries>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace vornak::window {
namespace {

const QColor kLineColour(0x1f, 0x5f, 0xb0);
const QColor kMarkColour(0xd0, 0x40, 0x20);
constexpr double kAxisPoints = 8.0;
constexpr double kMarkerPixels = 7.0;
// How far from a point, in pixels, the pointer still means that point.
constexpr double kReachPixels = 14.0;

// Tick spacing 1, 2, 5, 10, 20, 50... so that about ten record numbers fit.
double RecordTickInterval(int rows)
{
    double step = 1.0;
    for (;;) {
        for (const double factor : {1.0, 2.0, 5.0}) {
            if (rows / (step * factor) <= 10.0)
                return step * factor;
        }
        step *= 10.0;
    }
}

// An axis lays its ticks out anew on every change of its range or its tick
// interval, a label for each tick. Set one after the other in the wrong
// order, the new range is laid out on the old interval for a moment: 0 to
// 65535 on ticks of 0.5 is over a hundred thousand labels, minutes of work.
// A coarser interval goes in before the range, a finer one after it, so the
// ticks in between never outnumber those before or after. Each change also
// lays the chart out anew, which costs more than the rest of a keystroke's
// refresh: only what differs is set.
void SetTicks(QValueAxis* axis, double min, double max, double interval)
{
    const bool coarser = interval > axis->tickInterval();
    if (coarser && axis->tickInterval() != interval)
        axis->setTickInterval(interval);
    if (axis->min() != min || axis->max() != max)
        axis->setRange(min, max);
    if (!coarser && axis->tickInterval() != interval)
        axis->setTickInterval(interval);
}

// A series' points are replaced only when they differ: every replacement
// repaints the chart.
void ReplacePoints(QXYSeries* series, const QList<QPointF>& points)
{
    if (series->points() != points)
        series->replace(points);
}

} // namespace

ChannelChart::ChannelChart(QWidget* parent)
    // Handed to the view as it is made: a chart set later would leave the
    // view's own default chart behind, never deleted.
    : QChartView(new QChart, parent)
    , chart_(QChartView::chart())
    , markers_(new QScatterSeries(chart_))
    , mark_(new QLineSeries(chart_))
    , markedPoint_(new QScatterSeries(chart_))
    , recordAxis_(new QValueAxis(chart_))
    , valueAxis_(new QValueAxis(chart_))
{
    chart_->legend()->hide();
    chart_->setBackgroundRoundness(0);
    chart_->setAnimationOptions(QChart::NoAnimation);
    // Axis labels in the locale's digits, as the value boxes: 1,80 in German.
    QLocale labels;
    labels.setNumberOptions(QLocale::OmitGroupSeparator);
    chart_->setLocale(labels);
    chart_->setLocalizeNumbers(true);

    // "%d" writes nothing once numbers are localised; whole records as "%.0f".
    recordAxis_->setLabelFormat(QStringLiteral("%.0f"));
    recordAxis_->setTickType(QValueAxis::TicksDynamic);
    recordAxis_->setTickAnchor(1.0);
    recordAxis_->setTitleText(tr("Record"));
    valueAxis_->setTickType(QValueAxis::TicksDynamic);
    valueAxis_->setTickAnchor(0.0);
    chart_->addAxis(recordAxis_, Qt::AlignBottom);
    chart_->addAxis(valueAxis_, Qt::AlignLeft);

    QPen markPen(kMarkColour);
    markPen.setStyle(Qt::DashLine);
    mark_->setPen(markPen);
    markers_->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    markers_->setColor(kLineColour);
    markers_->setBorderColor(Qt::white);
    markedPoint_->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    markedPoint_->setColor(kMarkColour);
    markedPoint_->setBorderColor(Qt::white);
    for (QXYSeries* series : {static_cast<QXYSeries*>(mark_), static_cast<QXYSeries*>(markers_),
                              static_cast<QXYSeries*>(markedPoint_)}) {
        chart_->addSeries(series);
        series->attachAxis(recordAxis_);
        series->attachAxis(valueAxis_);
    }

    SegmentSeries(0);
    setRenderHint(QPainter::Antialiasing);
    setMouseTracking(true);
    SetLayoutScale(1.0);
    Clear();
}

void ChannelChart::SetLayoutScale(double scale)
{
    scale_ = scale;
    const QFont axisFont = SansFont(kAxisPoints * scale);
    for (QValueAxis* axis : {recordAxis_, valueAxis_}) {
        axis->setLabelsFont(axisFont);
        axis->setTitleFont(axisFont);
    }
    const int margin = std::max(1, static_cast<int>(std::lround(4 * scale)));
    chart_->setMargins(QMargins(margin / 2, margin / 2, margin, margin / 2));
    markers_->setMarkerSize(kMarkerPixels * scale);
    markedPoint_->setMarkerSize((kMarkerPixels + 4.0) * scale);
    QPen linePen(kLineColour);
    linePen.setWidthF(std::max(1.0, 2.0 * scale));
    for (QLineSeries* segment : segments_)
        segment->setPen(linePen);
}

QLineSeries* ChannelChart::SegmentSeries(std::size_t index)
{
    // Pieces of line are kept once made: rebuilding series on every keystroke
    // would cost more than the whole decode.
    while (segments_.size() <= index) {
        auto* segment = new QLineSeries(chart_);
        QPen pen(kLineColour);
        pen.setWidthF(std::max(1.0, 2.0 * scale_));
        segment->setPen(pen);
        chart_->addSeries(segment);
        segment->attachAxis(recordAxis_);
        segment->attachAxis(valueAxis_);
        segments_.push_back(segment);
        RaiseOverlays();
    }
    return segments_[index];
}

void ChannelChart::RaiseOverlays()
{
    // Series are drawn in the order they were added: the markers and the mark
    // go back on top of a newly made piece of line.
    for (QXYSeries* series : {static_cast<QXYSeries*>(mark_), static_cast<QXYSeries*>(markers_),
                              static_cast<QXYSeries*>(markedPoint_)}) {
        chart_->removeSeries(series);
        chart_->addSeries(series);
        series->attachAxis(recordAxis_);
        series->attachAxis(valueAxis_);
    }
}

void ChannelChart::ShowSeries(const RecordSeries& values, const QString& unit,
                              std::optional<ValueAxisScale> fixedScale)
{
    values_ = values;
    unit_ = unit;
    fixedScale_ = fixedScale;
    if (valueAxis_->titleText() != unit)
        valueAxis_->setTitleText(unit);

    QList<QPointF> points;
    std::vector<QList<QPointF>> runs;
    bool inRun = false;
    for (std::size_t i = 0; i < values_.size(); ++i) {
        const std::optional<double>& value = values_[i];
        if (!value) {
            inRun = false;
            continue;
        }
        const QPointF point(static_cast<double>(i + 1), *value);
        points.append(point);
        if (!inRun)
            runs.emplace_back();
        runs.back().append(point);
        inRun = true;
    }
    for (std::size_t k = 0; k < runs.size(); ++k)
        ReplacePoints(SegmentSeries(k), runs[k]);
    for (std::size_t k = runs.size(); k < segments_.size(); ++k)
        ReplacePoints(segments_[k], {});
    ReplacePoints(markers_, points);
    FitAxes();
    DrawMark();
}

void ChannelChart::Clear()
{
    ShowSeries({}, unit_, std::nullopt);
}

void ChannelChart::MarkRecord(int record)
{
    markedRecord_ = record;
    DrawMark();
}

void ChannelChart::DrawMark()
{
    const bool shown = markedRecord_ >= 1 && markedRecord_ <= RecordCount();
    if (!shown) {
        ReplacePoints(mark_, {});
        ReplacePoints(markedPoint_, {});
        return;
    }
    const double x = markedRecord_;
    ReplacePoints(mark_, {QPointF(x, valueScale_.Min), QPointF(x, valueScale_.Max)});
    const std::optional<double>& value = values_[static_cast<std::size_t>(markedRecord_ - 1)];
    ReplacePoints(markedPoint_, value ? QList<QPointF>{QPointF(x, *value)} : QList<QPointF>{});
}

QList<QPointF> ChannelChart::DrawnPoints() const
{
    return markers_->points();
}

int ChannelChart::LineSegmentCount() const
{
    return static_cast<int>(std::count_if(segments_.begin(), segments_.end(),
                                          [](const QLineSeries* s) { return s->count() > 0; }));
}

void ChannelChart::FitAxes()
{
    const int records = RecordCount();
    // Half a record of room each side keeps the end markers off the frame;
    // with no records the axis shows 1 to 10.
    const double lastRecord = records == 0 ? 10.0 : records;
    SetTicks(recordAxis_, 0.5, lastRecord + 0.5, RecordTickInterval(static_cast<int>(lastRecord)));

    std::optional<ValueRange> range;
    for (const std::optional<double>& value : values_) {
        if (!value || !std::isfinite(*value))
            continue;
        if (!range)
            range = ValueRange{*value, *value};
        range->Low = std::min(range->Low, *value);
        range->High = std::max(range->High, *value);
    }
    if (fixedScale_)
        valueScale_ = *fixedScale_;
    else
        valueScale_ = range ? NiceValueScale(range->Low, range->High) : ValueAxisScale{};
    if (valueAxis_->tickAnchor() != valueScale_.Anchor)
        valueAxis_->setTickAnchor(valueScale_.Anchor);
    SetTicks(valueAxis_, valueScale_.Min, valueScale_.Max, valueScale_.Interval);
    if (const QString format = valueScale_.LabelFormat(); valueAxis_->labelFormat() != format)
        valueAxis_->setLabelFormat(format);
}

QString ChannelChart::PointText(const QPointF& point) const
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString value = locale.toString(point.y(), 'g', 10);
    if (!unit_.isEmpty())
        value += QLatin1Char(' ') + unit_;
    return tr("Record %1: %2").arg(static_cast<qlonglong>(std::lround(point.x()))).arg(value);
}

QPoint ChannelChart::ViewportPosition(const QPointF& point) const
{
    return mapFromScene(chart_->mapToPosition(point, markers_));
}

std::optional<QPointF> ChannelChart::PointNear(QPoint viewportPosition) const
{
    std::optional<QPointF> nearest;
    double best = kReachPixels * std::max(scale_, 0.75);
    for (const QPointF& point : markers_->points()) {
        const QPointF offset = QPointF(ViewportPosition(point) - viewportPosition);
        const double distance = std::hypot(offset.x(), offset.y());
        if (distance <= best) {
            best = distance;
            nearest = point;
        }
    }
    return nearest;
}

QString ChannelChart::ToolTipAt(QPoint viewportPosition) const
{
    if (const std::optional<QPointF> point = PointNear(viewportPosition))
        return PointText(*point);
    return toolTip();
}

bool ChannelChart::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), ToolTipAt(help->pos()), this);
        return true;
    }
    return QChartView::viewportEvent(event);
}

void ChannelChart::mouseMoveEvent(QMouseEvent* event)
{
    // A tip already open follows the pointer from point to point.
    if (QToolTip::isVisible())
        QToolTip::showText(event->globalPosition().toPoint(), ToolTipAt(event->position().toPoint()), this);
    QChartView::mouseMoveEvent(event);
}

void ChannelChart::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        if (const std::optional<QPointF> point = PointNear(event->position().toPoint())) {
            emit RecordClicked(static_cast<int>(std::lround(point->x())));
            event->accept();
            return;
        }
    }
    QChartView::mousePressEvent(event);
}

} // namespace vornak::window
