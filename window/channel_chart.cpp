#include "channel_chart.h"

#include "window_fonts.h"

#include <QChart>
#include <QCursor>
#include <QLineSeries>
#include <QLocale>
#include <QScatterSeries>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace vornak::window {
namespace {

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

// The record number a row label names; row labels are record numbers in plain decimal.
double RecordNumber(const QString& label, int row)
{
    bool ok = false;
    const int number = label.toInt(&ok);
    return ok ? number : row;
}

} // namespace

ChannelChart::ChannelChart(QWidget* parent)
    : QChartView(parent)
    , chart_(new QChart)
    , line_(new QLineSeries(chart_))
    , markers_(new QScatterSeries(chart_))
    , recordAxis_(new QValueAxis(chart_))
    , valueAxis_(new QValueAxis(chart_))
{
    chart_->legend()->hide();
    chart_->setMargins(QMargins(2, 2, 6, 2));
    chart_->setBackgroundRoundness(0);
    chart_->setAnimationOptions(QChart::NoAnimation);

    const QFont axisFont = SansFont(8.0);
    recordAxis_->setLabelFormat(QStringLiteral("%d"));
    recordAxis_->setTickType(QValueAxis::TicksDynamic);
    recordAxis_->setTickAnchor(1.0);
    recordAxis_->setTitleText(tr("Record"));
    recordAxis_->setTitleFont(axisFont);
    recordAxis_->setLabelsFont(axisFont);
    valueAxis_->setLabelsFont(axisFont);
    valueAxis_->setLabelFormat(QStringLiteral("%.6g"));
    valueAxis_->setTitleFont(axisFont);

    QPen linePen(QColor(0x1f, 0x5f, 0xb0));
    linePen.setWidth(2);
    line_->setPen(linePen);
    markers_->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    markers_->setMarkerSize(7.0);
    markers_->setColor(QColor(0x1f, 0x5f, 0xb0));
    markers_->setBorderColor(Qt::white);

    chart_->addSeries(line_);
    chart_->addSeries(markers_);
    chart_->addAxis(recordAxis_, Qt::AlignBottom);
    chart_->addAxis(valueAxis_, Qt::AlignLeft);
    for (QXYSeries* series : {static_cast<QXYSeries*>(line_), static_cast<QXYSeries*>(markers_)}) {
        series->attachAxis(recordAxis_);
        series->attachAxis(valueAxis_);
    }
    connect(markers_, &QScatterSeries::hovered, this, &ChannelChart::ShowMarkerText);

    setChart(chart_);
    setRenderHint(QPainter::Antialiasing);
    Clear();
}

void ChannelChart::SetRowCount(int rows)
{
    rows_.resize(static_cast<std::size_t>(std::max(rows, 0)));
}

void ChannelChart::SetCurrentRow(int row)
{
    currentRow_ = row;
}

void ChannelChart::SetCurrentColumn(int column)
{
    currentColumn_ = column;
}

ChannelChart::Row* ChannelChart::CurrentCell()
{
    if (currentRow_ < 1 || currentRow_ > RowCount())
        return nullptr;
    return &rows_[static_cast<std::size_t>(currentRow_ - 1)];
}

void ChannelChart::SetCellValue(double value)
{
    // One series: other columns have nowhere to be drawn.
    if (currentColumn_ != 1)
        return;
    if (Row* row = CurrentCell())
        row->Value = value;
}

void ChannelChart::SetRowLabel(const QString& label)
{
    if (Row* row = CurrentCell())
        row->Label = label;
}

void ChannelChart::SetUnit(const QString& unit)
{
    unit_ = unit;
    valueAxis_->setTitleText(unit);
}

double ChannelChart::CellValue(int row) const
{
    return rows_.at(static_cast<std::size_t>(row - 1)).Value;
}

QString ChannelChart::RowLabel(int row) const
{
    return rows_.at(static_cast<std::size_t>(row - 1)).Label;
}

QList<QPointF> ChannelChart::DrawnPoints() const
{
    return line_->points();
}

void ChannelChart::Commit()
{
    QList<QPointF> points;
    points.reserve(RowCount());
    for (int row = 1; row <= RowCount(); ++row) {
        const Row& cell = rows_[static_cast<std::size_t>(row - 1)];
        points.append(QPointF(RecordNumber(cell.Label, row), cell.Value));
    }
    // Replacing the points keeps the series and axes; rebuilding them on every
    // keystroke would cost more than the whole decode.
    line_->replace(points);
    markers_->replace(points);
    FitAxes(points);
}

void ChannelChart::Clear()
{
    rows_.clear();
    line_->clear();
    markers_->clear();
    FitAxes({});
}

void ChannelChart::FitAxes(const QList<QPointF>& points)
{
    if (points.isEmpty()) {
        recordAxis_->setRange(1.0, 10.0);
        recordAxis_->setTickInterval(1.0);
        valueAxis_->setRange(0.0, 1.0);
        return;
    }
    double firstRecord = points.front().x();
    double lastRecord = firstRecord;
    double low = points.front().y();
    double high = low;
    for (const QPointF& p : points) {
        firstRecord = std::min(firstRecord, p.x());
        lastRecord = std::max(lastRecord, p.x());
        low = std::min(low, p.y());
        high = std::max(high, p.y());
    }
    // Half a record of room each side keeps the end markers off the frame.
    recordAxis_->setRange(firstRecord - 0.5, lastRecord + 0.5);
    recordAxis_->setTickInterval(RecordTickInterval(static_cast<int>(lastRecord - firstRecord) + 1));
    if (high - low < 1e-9) {
        // A flat line sits in the middle of a small band, not on the frame.
        const double pad = std::max(1.0, std::abs(high) * 0.1);
        low -= pad;
        high += pad;
    }
    valueAxis_->setRange(low, high);
    valueAxis_->applyNiceNumbers();
}

QString ChannelChart::MarkerText(const QPointF& point) const
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString value = locale.toString(point.y(), 'g', 10);
    if (!unit_.isEmpty())
        value += QLatin1Char(' ') + unit_;
    return tr("Record %1: %2").arg(static_cast<qlonglong>(point.x())).arg(value);
}

void ChannelChart::ShowMarkerText(const QPointF& point, bool entered)
{
    if (entered)
        QToolTip::showText(QCursor::pos(), MarkerText(point), this);
    else
        QToolTip::hideText();
}

} // namespace vornak::window
