#pragma once

#include <QImage>
#include <QPainter>
#include <QString>
#include <QVector>
#include <QWidget>

#include <deque>

namespace vornak::window {

// The audio band over the last minute: newest row on top, frequency across,
// seconds ago down the left and hertz along the bottom, the tone the decoder
// follows drawn over it where it is heard, and each transmission heard
// marked at the right-hand edge. It only shows what it is given.
class WaterfallView : public QWidget {
    Q_OBJECT

public:
    static constexpr double kTopHz = 3200;
    static constexpr double kSpanSeconds = 60;

    explicit WaterfallView(QWidget* parent = nullptr);

    // One row of power in dB full scale from 0 Hz up, bins binHz apart, taken
    // atSeconds from the start; trackedHz 0 when the decoder is not locked.
    void AddRow(double atSeconds, double binHz, const QVector<float>& powerDb, double trackedHz);
    void MarkTransmission(double startSeconds, double endSeconds, bool certain, const QString& label);
    void Clear();
    // Room shrinks with the window's fonts on a small screen.
    void SetLayoutScale(double scale);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct TrackPoint {
        double AtSeconds;
        double Hz;
    };
    struct Mark {
        double StartSeconds;
        double EndSeconds;
        bool Certain;
        QString Label;
    };

    int XOf(double hz, int width) const;
    void DrawTimeScale(QPainter& painter, const QRect& picture, double pixelsPerSecond) const;
    void DrawFrequencyScale(QPainter& painter, const QRect& picture) const;

    QImage rows_; // a ring of rows, written from the bottom up
    long long rowsWritten_ = 0;
    double newestSeconds_ = 0;
    double rowSeconds_ = 0.125;
    float floorDb_ = -100;
    double scale_ = 1.0;
    std::deque<TrackPoint> track_;
    std::deque<Mark> marks_;
};

} // namespace vornak::window
