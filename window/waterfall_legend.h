#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

#include <vector>

namespace vornak::window {

// A line under the waterfall saying what its marks mean, in their colours;
// two or three lines where the window is narrow.
class WaterfallLegend : public QWidget {
    Q_OBJECT

public:
    explicit WaterfallLegend(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    enum class Swatch { Dashes, Bar };
    struct Entry {
        Swatch Kind;
        QColor Colour;
        QString Text;
    };
    int SwatchWidth() const;
    int EntryWidth(const Entry& entry) const;
    // Where each entry goes within `width`, a new line when the next does not fit.
    std::vector<QPoint> Places(int width) const;

    std::vector<Entry> entries_;
};

} // namespace vornak::window
