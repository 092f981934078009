#pragma once

#include <QChartView>
#include <QList>
#include <QPointF>
#include <QString>

#include <vector>

class QChart;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace vornak::window {

// The chart below the channel rows: one series, one row per record. It is
// filled cell by cell through the roles the window uses (row count, current
// row and column, cell value, row label) and draws the rows when the fill is
// committed. It knows values and labels only; it never reads the records.
class ChannelChart : public QChartView {
    Q_OBJECT

public:
    explicit ChannelChart(QWidget* parent = nullptr);

    // Roles of a fill. Rows and columns count from 1; only column 1 is charted.
    void SetRowCount(int rows);
    void SetCurrentRow(int row);
    void SetCurrentColumn(int column);
    void SetCellValue(double value);
    void SetRowLabel(const QString& label);

    // Draws the rows set so far. The x axis carries the row labels' numbers.
    void Commit();

    // No rows at all: nothing drawn.
    void Clear();

    // The unit shown beside a value when the pointer rests on a marker.
    void SetUnit(const QString& unit);

    int RowCount() const { return static_cast<int>(rows_.size()); }
    double CellValue(int row) const;
    QString RowLabel(int row) const;

    // What is drawn: x is the record number, y the value.
    QList<QPointF> DrawnPoints() const;

    // The text shown while the pointer rests on the marker at `point`.
    QString MarkerText(const QPointF& point) const;

private:
    struct Row {
        double Value = 0.0;
        QString Label;
    };

    Row* CurrentCell();
    void ShowMarkerText(const QPointF& point, bool entered);
    void FitAxes(const QList<QPointF>& points);

    std::vector<Row> rows_;
    int currentRow_ = 1;
    int currentColumn_ = 1;
    QString unit_;

    QChart* chart_ = nullptr;
    QLineSeries* line_ = nullptr;
    QScatterSeries* markers_ = nullptr;
    QValueAxis* recordAxis_ = nullptr;
    QValueAxis* valueAxis_ = nullptr;
};

} // namespace vornak::window
