/*
 * Checks how the chart is used and scaled: clicking and hovering near points, marking the record
 * on show, breaking the line at gaps and choosing round axis ends. Most tests paste frames into a
 * Form1 through Form1Probe and pick a channel before asking the chart. The axis arithmetic is
 * tested directly on NiceValueScale, without a window. TickLabels turns a scale into the texts of
 * its ticks, so the tests can compare what a reader would see.
 */
#include "form1_probe.h"
#include "sample_frames.h"
#include "window/value_axis_scale.h"

#include <QApplication>
#include <QTest>

#include <cmath>

using vornak::window::Form1;
using vornak::window::NiceValueScale;
using vornak::window::ValueAxisScale;

namespace {

// The tick labels an axis shows, written with its own label format.
QStringList TickLabels(const ValueAxisScale& scale)
{
    QStringList labels;
    // Walks from the anchor in whole steps. Repeated adding of a step such as 0.1 gathers rounding
    // errors, so a millionth of a step is allowed at the top; otherwise the last label, 3.7 for
    // instance, could be lost.
    for (double tick = scale.Anchor; tick <= scale.Max + scale.Interval * 1e-6; tick += scale.Interval) {
        // The anchor may lie below the visible range, so ticks under Min are passed over, with the
        // same allowance.
        if (tick >= scale.Min - scale.Interval * 1e-6)
            labels << QString::asprintf(qPrintable(scale.LabelFormat()), tick);
    }
    return labels;
}

} // namespace

class ChartNavigationTest : public QObject {
    Q_OBJECT

private slots:
    // The window must be shown and exposed first, because the click goes to a pixel position taken
    // from the laid-out chart. The point at index 2 belongs to record 3, and the offset (4, -3)
    // lands 5 pixels away from it.
    void clickingNearAPointShowsThatRecord()
    {
        Form1 form;
        Form1Probe probe(form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        probe.Paste(sample::kThreeFrames);
        probe.Option1(4)->click();
        const QPointF third = probe.Chart()->DrawnPoints().at(2);
        // A few pixels off the point still counts as clicking it.
        const QPoint near = probe.Chart()->ViewportPosition(third) + QPoint(4, -3);
        QTest::mouseClick(probe.Chart()->viewport(), Qt::LeftButton, {}, near);
        // One click must move the scroll bar, the record counter and the value boxes together.
        QCOMPARE(probe.HScroll1()->value(), 3);
        QCOMPARE(probe.Text2()->text(), QStringLiteral("#3 / 3"));
        QCOMPARE(probe.Text1(0)->text(), QStringLiteral("3"));

        // Far from every point a click changes nothing.
        QTest::mouseClick(probe.Chart()->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(probe.HScroll1()->value(), 3);
    }

    // Pasting three frames marks record 1, and the mark then follows the scroll bar. Clearing the
    // text brings it to 0, which stands for no record.
    void theRecordOnShowIsMarked()
    {
        Form1 form;
        Form1Probe probe(form);
        probe.Paste(sample::kThreeFrames);
        QCOMPARE(probe.Chart()->MarkedRecord(), 1);
        probe.HScroll1()->setValue(2);
        QCOMPARE(probe.Chart()->MarkedRecord(), 2);
        probe.Option1(7)->click(); // another channel keeps the mark
        QCOMPARE(probe.Chart()->MarkedRecord(), 2);
        probe.Paste(QString());
        QCOMPARE(probe.Chart()->MarkedRecord(), 0);
    }

    // The point column counts from 0 and the tip from 1, so point 1 is record 2. The near offsets
    // are up to about 8 pixels long; the far one is 60 pixels, where the general text "graphical
    // value" must appear instead.
    void hoveringNearAPointNamesItsRecordAndValueWithUnit_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("point");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<QString>("tip");
        QTest::newRow("on the point") << 4 << 1 << QPoint(0, 0) << "Record 2: 3.582 V";
        QTest::newRow("near the point") << 4 << 1 << QPoint(-6, 5) << "Record 2: 3.582 V";
        QTest::newRow("no unit") << 12 << 2 << QPoint(3, 3) << "Record 3: 3";
        QTest::newRow("temperature") << 10 << 1 << QPoint(0, 4) << "Record 2: -61.1 C";
        QTest::newRow("far from every point") << 4 << 1 << QPoint(0, 60) << "graphical value";
    }
    void hoveringNearAPointNamesItsRecordAndValueWithUnit()
    {
        QFETCH(int, channel);
        QFETCH(int, point);
        QFETCH(QPoint, offset);
        QFETCH(QString, tip);
        Form1 form;
        Form1Probe probe(form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        probe.Paste(sample::kThreeFrames);
        probe.Option1(channel)->click();
        // The offset is added in viewport pixels after the conversion, so nearness does not depend
        // on the channel's value range.
        const QPoint at = probe.Chart()->ViewportPosition(probe.Chart()->DrawnPoints().at(point)) + offset;
        QCOMPARE(probe.Chart()->ToolTipAt(at), tip);
    }

    void recordsWithoutAFrameLeaveGapsInTheLine()
    {
        Form1 form;
        Form1Probe probe(form);
        const QString crlf = QStringLiteral("\r\n");
        // Five records come of this: two frames, a line of noise, a third frame and the empty line
        // after the last break. Only 1, 2 and 4 have values, but the others keep their places on
        // the record axis.
        probe.Paste(sample::kFrame1 + crlf + sample::kFrame2 + crlf + QStringLiteral("noise") + crlf + sample::kFrame3 +
                    crlf);
        QCOMPARE(probe.ChartRecords(), (QList<double>{1, 2, 4}));
        QCOMPARE(probe.Chart()->RecordCount(), 5);
        QCOMPARE(probe.Chart()->LineSegmentCount(), 2); // 1-2, then 4 alone
        // Pasting again without the gap must bring the count back to one, so no segment of the
        // earlier line may stay behind.
        probe.Paste(sample::kThreeFrames);
        QCOMPARE(probe.Chart()->LineSegmentCount(), 1);
    }

    // Axis ends and ticks worked out by hand: at most eight steps of 1, 2 or
    // 5 times a power of ten, the data clear of both ends by 4 % of their span
    // (a flat series by a band of 10 %, at least 1).
    void theValueAxisEndsOnRoundNumbers_data()
    {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("interval");
        QTest::addColumn<QStringList>("labels");
        // The span is 0.5174, and 4 % of it is about 0.02, so the axis must cover roughly 3.04 to
        // 3.60. Eight steps need at least 0.07 each, which rounds up to 0.1, and whole steps
        // outward give 3.0 and 3.7.
        QTest::newRow("bus voltages 3.06-3.58") << 3.0646 << 3.582 << 3.0 << 3.7 << 0.1
                                                << QStringList{"3.0", "3.1", "3.2", "3.3", "3.4", "3.5", "3.6", "3.7"};
        QTest::newRow("temperatures -61.1 to 120.94") << -61.1 << 120.9441 << -100.0 << 150.0 << 50.0
                                                      << QStringList{"-100", "-50", "0", "50", "100", "150"};
        // Without the margin 0 and 100 would sit on the edges. With 4 on either side the range is
        // -4 to 104, which needs steps of 20 and so ends at -20 and 120.
        QTest::newRow("a high end on a tick gets room") << 0.0 << 100.0 << -20.0 << 120.0 << 20.0
                                                        << QStringList{"-20", "0", "20", "40", "60", "80", "100", "120"};
        // A band of 10 % is 15.3 to each side, about 137.7 to 168.3, which widens to 135 and 170
        // in steps of 5.
        QTest::newRow("flat at 153") << 153.0 << 153.0 << 135.0 << 170.0 << 5.0
                                     << QStringList{"135", "140", "145", "150", "155", "160", "165", "170"};
        QTest::newRow("flat at zero") << 0.0 << 0.0 << -1.5 << 1.5 << 0.5
                                      << QStringList{"-1.5", "-1.0", "-0.5", "0.0", "0.5", "1.0", "1.5"};
    }
    void theValueAxisEndsOnRoundNumbers()
    {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(double, interval);
        QFETCH(QStringList, labels);
        // The scale is checked as numbers first, then as labels, which also tests the number of
        // decimals in its format.
        const ValueAxisScale scale = NiceValueScale(low, high);
        QCOMPARE(scale.Min, min);
        QCOMPARE(scale.Max, max);
        QCOMPARE(scale.Interval, interval);
        QCOMPARE(TickLabels(scale), labels);
    }

    // These channels keep one fixed scale whatever their values, so their charts can be compared.
    // The axis ends need not fall on ticks: Min is below 0, yet the first label is 0.
    void statusBytesFitInZeroTo255AndKeepTheirScale()
    {
        Form1 form;
        Form1Probe probe(form);
        probe.Paste(sample::kThreeFrames);
        for (int channel : {5, 6, 7}) {
            probe.Option1(channel)->click();
            const ValueAxisScale scale = probe.Chart()->ValueScale();
            QVERIFY(scale.Min < 0 && scale.Max > 255); // 0 and 255 clear of the edges
            QCOMPARE(TickLabels(scale), (QStringList{"0", "64", "128", "192", "256"}));
        }
    }

    // No text is pasted, so there are no values to scale by; the chart must fall back to 0 to 1 in
    // steps of 0.2 and keep its general tool tip.
    void anEmptyChartShowsNoOddTickLabels()
    {
        Form1 form;
        Form1Probe probe(form);
        probe.Option1(4)->click();
        QCOMPARE(TickLabels(probe.Chart()->ValueScale()), (QStringList{"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}));
        QCOMPARE(probe.Chart()->toolTip(), QStringLiteral("graphical value"));
    }
};

QTEST_MAIN(ChartNavigationTest)
#include "chart_navigation_test.moc"
