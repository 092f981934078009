#include "form1_probe.h"

#include <QChart>
#include <QTest>
#include <QValueAxis>

#include <algorithm>

using vornak::window::Form1;

namespace {

// Every channel field at its highest raw value (F...F), and every one at 0:
// together they reach from a temperature of -61.1 C to a Time in Safe Mode of
// 65535 and give each channel the widest span it can have.
const QString kAllHigh = QStringLiteral("QZ9K/B T0000000 FF FF FF FFFF FF FF FF FF FF FF FF FF FF F F FF FF FF TT");
const QString kAllZero = QString(46, QLatin1Char('T'));
const QString kNotAFrame = QStringLiteral("no frame here");

// An axis laid out with far more ticks than a chart can show: each tick is
// drawn and labelled, so a range of 65535 on ticks of 0.2 keeps the window
// busy for minutes.
constexpr double kMostTicks = 50;

double TickCount(const QValueAxis* axis)
{
    return (axis->max() - axis->min()) / axis->tickInterval();
}

} // namespace

class ChartExtremesTest : public QObject {
    Q_OBJECT

private slots:
    void everyChannelChartsOnFewTicksWhateverCameBefore_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("shownRecord");
        QTest::newRow("highest, then zero") << QStringList{kAllHigh, kAllZero} << 2;
        QTest::newRow("zero, then highest") << QStringList{kAllZero, kAllHigh} << 1;
        QTest::newRow("a single record at the highest") << QStringList{kAllHigh} << 1;
        QTest::newRow("all records equal") << QStringList{kAllHigh, kAllHigh, kAllHigh} << 3;
        QTest::newRow("gaps between") << QStringList{kNotAFrame, kAllHigh, kNotAFrame, kAllZero, kNotAFrame} << 4;
    }
    // Whichever channel was charted before, and whatever the values, the
    // value axis never holds a tick spacing meant for another range: every
    // step of charting a channel keeps to a readable number of ticks.
    void everyChannelChartsOnFewTicksWhateverCameBefore()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, shownRecord);
        Form1 form;
        Form1Probe probe(form);
        probe.Paste(lines.join(QStringLiteral("\r\n")));
        probe.HScroll1()->setValue(shownRecord);

        double mostTicks = 0;
        QString worst;
        for (QAbstractAxis* axis : probe.Chart()->chart()->axes()) {
            auto* valueAxis = qobject_cast<QValueAxis*>(axis);
            QVERIFY(valueAxis != nullptr);
            const auto check = [&, valueAxis] {
                if (const double ticks = TickCount(valueAxis); ticks > mostTicks) {
                    mostTicks = ticks;
                    worst = QStringLiteral("%1 to %2 every %3").arg(valueAxis->min()).arg(valueAxis->max()).arg(valueAxis->tickInterval());
                }
            };
            connect(valueAxis, &QValueAxis::rangeChanged, this, check);
            connect(valueAxis, &QValueAxis::tickIntervalChanged, this, check);
        }

        for (int before = 0; before < 18; ++before) {
            for (int channel = 0; channel < 18; ++channel) {
                if (channel == before)
                    continue;
                probe.Option1(before)->click();
                probe.Option1(channel)->click();
                QVERIFY2(mostTicks <= kMostTicks,
                         qPrintable(QStringLiteral("channel %1 after %2: %3").arg(channel).arg(before).arg(worst)));

                // The axis holds every value drawn.
                const QList<double> values = probe.ChartValues();
                QVERIFY(!values.isEmpty());
                const auto* valueAxis = qobject_cast<QValueAxis*>(probe.Chart()->chart()->axes(Qt::Vertical).first());
                const auto [low, high] = std::minmax_element(values.begin(), values.end());
                QVERIFY2(valueAxis->min() <= *low && *high <= valueAxis->max(),
                         qPrintable(QStringLiteral("channel %1: %2 to %3 outside %4 to %5")
                                        .arg(channel).arg(*low).arg(*high).arg(valueAxis->min()).arg(valueAxis->max())));
            }
        }
    }
};

QTEST_MAIN(ChartExtremesTest)
#include "chart_extremes_test.moc"
