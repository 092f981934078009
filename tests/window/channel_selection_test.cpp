/*
 * Checks what the window does when a channel's option button is clicked. Form1Probe pastes frames
 * and reaches the widgets, and the tests then compare the highlight, the caption and the charted
 * values. The last test makes sure that a click leaves the record's own display alone.
 */
#include "form1_probe.h"
#include "sample_frames.h"

#include <QTest>

using vornak::window::Form1;

class ChannelSelectionTest : public QObject {
    Q_OBJECT

private slots:
    // Rows for the slot of the same name without _data, which Qt Test runs once per row. Each row
    // gives a channel index, its caption with the unit if it has one, and one value per pasted
    // record.
    void choosingAChannelHighlightsItCaptionsAndChartsIt_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QList<double>>("values");
        QTest::newRow("error code 1, own values") << 0 << "Error Code 1" << QList<double>{1, 2, 3};
        QTest::newRow("error code 2 has a unit") << 1 << "Error Code 2 [V]" << QList<double>{0, 0, 0};
        QTest::newRow("main bus voltage")
            << 4 << "Main Bus Voltage [V]" << QList<double>{3.4626, 3.582, 3.0646};
        QTest::newRow("status 1") << 5 << "Status 1" << QList<double>{0xA5, 0x0F, 0};
        QTest::newRow("power balance, no unit") << 12 << "Power Balance" << QList<double>{0, 2, 3};
        QTest::newRow("rx signal strength") << 17 << "RX signal strength [dBm]" << QList<double>{0, 153, 138};
    }
    void choosingAChannelHighlightsItCaptionsAndChartsIt()
    {
        QFETCH(int, channel);
        QFETCH(QString, caption);
        QFETCH(QList<double>, values);
        Form1 form;
        Form1Probe probe(form);
        probe.Paste(sample::kThreeFrames);
        // Clicks channel 7 first, or 6 if the row tests 7 itself, so that the second click is a
        // real change.
        probe.Option1(channel == 7 ? 6 : 7)->click(); // start from another channel
        probe.Option1(channel)->click();

        QCOMPARE(form.SelectedChannel(), channel);
        QCOMPARE(probe.HighlightedValueBoxes(), QList<int>{channel});
        QCOMPARE(probe.Text1(channel)->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xC0));
        QCOMPARE(probe.Frame1()->title(), caption);
        QCOMPARE(probe.ChartRecords(), (QList<double>{1, 2, 3}));
        const QList<double> drawn = probe.ChartValues();
        // The sizes must match before the loop, which indexes both lists. The absolute tolerance
        // allows for rounding in scaled values such as 3.582 and also works where a value is 0.
        QCOMPARE(drawn.size(), values.size());
        for (qsizetype r = 0; r < drawn.size(); ++r)
            QVERIFY2(qAbs(drawn[r] - values[r]) < 1e-9, qPrintable(QString::number(drawn[r])));
    }

    void onlyOneOptionButtonIsOn()
    {
        Form1 form;
        Form1Probe probe(form);
        probe.Option1(3)->click();
        probe.Option1(14)->click();
        for (int i = 0; i < 18; ++i)
            QCOMPARE(probe.Option1(i)->isChecked(), i == 14);
    }

    // Index 0 is a real choice: returning to it must replace channel 4's caption and values.
    void choosingChannelZeroAfterFourChartsChannelZero()
    {
        Form1 form;
        Form1Probe probe(form);
        probe.Paste(sample::kThreeFrames);
        probe.Option1(4)->click();
        probe.Option1(0)->click();
        QCOMPARE(probe.Frame1()->title(), QStringLiteral("Error Code 1"));
        QCOMPARE(probe.ChartValues(), (QList<double>{1, 2, 3}));
    }

    // With nothing pasted, the caption and highlight still follow the click, while the chart has
    // no records or points.
    void choosingAChannelWithoutRecordsCaptionsAndLeavesTheChartEmpty()
    {
        Form1 form;
        Form1Probe probe(form);
        probe.Option1(4)->click();
        QCOMPARE(probe.Frame1()->title(), QStringLiteral("Main Bus Voltage [V]"));
        QCOMPARE(probe.HighlightedValueBoxes(), QList<int>{4});
        QCOMPARE(probe.Chart()->RecordCount(), 0);
        QVERIFY(probe.Chart()->DrawnPoints().isEmpty());
    }

    void choosingAChannelDoesNotRedrawTheRecord()
    {
        Form1 form;
        Form1Probe probe(form);
        probe.Paste(sample::kFrame1);
        // With signals blocked, the form is not told of the new text. Box and view now differ, so
        // a click that read the box again would replace the first record's value, and the check
        // for "1" would catch it.
        probe.Text8()->blockSignals(true);
        probe.Text8()->setPlainText(sample::kFrame2); // the view still shows the old record
        probe.Text8()->blockSignals(false);
        probe.Option1(6)->click();
        QCOMPARE(probe.Text1(0)->text(), QStringLiteral("1"));
    }
};

// Supplies main() with a Qt application. The moc include after it is needed because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(ChannelSelectionTest)
#include "channel_selection_test.moc"
