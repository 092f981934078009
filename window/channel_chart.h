#pragma once

#include "value_axis_scale.h"

#include <QChartView>
#include <QList>
#include <QPointF>
#include <QString>

#include <optional>
#include <vector>

class QChart;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace vornak::window {

// One value per record, by record number: element r - 1 belongs to record r.
// A record without a reading has no value and leaves a gap in the line.
using RecordSeries = std::vector<std::optional<double>>;

// The chart below the channel rows: one channel over all records, the x axis
// carrying the record numbers. It knows values and their unit only; it never
// reads the records. Clicking near a point asks for that record, and the
// record on show is marked.
class ChannelChart : public QChartView {
    Q_OBJECT

public:
    explicit ChannelChart(QWidget* parent = nullptr);

    // Draws `values` in record order. `fixedScale`, when given, is the value
    // axis for a channel whose every value has one known range (a status
    // byte), so that the axis does not jump with the data.
    void ShowSeries(const RecordSeries& values, const QString& unit,
                    std::optional<ValueAxisScale> fixedScale = std::nullopt);
    // No records at all: nothing drawn, and axes without odd tick labels.
    void Clear();

    // The record on show, marked by a line across the chart; 0 for none.
    void MarkRecord(int record);
    int MarkedRecord() const { return markedRecord_; }

    // Fonts and marker sizes follow the window's layout scale.
    void SetLayoutScale(double scale);

    int RecordCount() const { return static_cast<int>(values_.size()); }
    // What is drawn: x is the record number, y the value; records without a
    // value have no point.
    QList<QPointF> DrawnPoints() const;
    // The pieces of line between gaps, each a run of consecutive records.
    int LineSegmentCount() const;
    ValueAxisScale ValueScale() const { return valueScale_; }

    // The text for a point: "Record 2: 3.582 V".
    QString PointText(const QPointF& point) const;
    // Where a drawn point sits in the view's viewport, and the point drawn
    // nearest to a viewport position if it lies within reach of the pointer.
    QPoint ViewportPosition(const QPointF& point) const;
    std::optional<QPointF> PointNear(QPoint viewportPosition) const;
    // The tool tip at a viewport position: the nearby point's text, or the
    // chart's own tool tip where no point is near.
    QString ToolTipAt(QPoint viewportPosition) const;

signals:
    void RecordClicked(int record);

protected:
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QLineSeries* SegmentSeries(std::size_t index);
    void RaiseOverlays();
    void DrawMark();
    void FitAxes();

    RecordSeries values_;
    QString unit_;
    std::optional<ValueAxisScale> fixedScale_;
    int markedRecord_ = 0;
    double scale_ = 1.0;
    ValueAxisScale valueScale_{};

    QChart* chart_ = nullptr;
    std::vector<QLineSeries*> segments_;
    QScatterSeries* markers_ = nullptr;
    QLineSeries* mark_ = nullptr;
    QScatterSeries* markedPoint_ = nullptr;
    QValueAxis* recordAxis_ = nullptr;
    QValueAxis* valueAxis_ = nullptr;
};

} // namespace vornak::window
