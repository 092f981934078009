/*
 * Loads pasted text over an earlier load and checks what the main window carries across and what
 * it resets. Each test pastes once, moves the scroll bar or picks a channel, then pastes again and
 * reads the widgets through the probe. The record number survives if the new load is long enough,
 * while the channel goes back to 1. The last two tests fix the order of the refresh: counter,
 * scroll bar and record come before the choice of channel.
 */
#include "form1_probe.h"
#include "sample_frames.h"

#include <QTest>

using vornak::window::Form1;

class LoadRefreshTest : public QObject {
    Q_OBJECT

private slots:
    // Four records shrink to three with record 2 shown, so the number still fits and must not jump
    // back to 1.
    void aLoadKeepsTheRecordNumberThatStillFits()
    {
        Form1 form;
        Form1Probe probe(form);
        probe.Paste(sample::kThreeFrames + QStringLiteral("\r\n") + sample::kFrame1);
        probe.HScroll1()->setValue(2);
        probe.Paste(sample::kThreeFrames);
        QCOMPARE(probe.HScroll1()->value(), 2);
        QCOMPARE(probe.Text2()->text(), QStringLiteral("#2 / 3"));
        QCOMPARE(probe.Text1(0)->text(), QStringLiteral("2"));
        QCOMPARE(form.SelectedChannel(), 1);
        QCOMPARE(probe.Chart()->RecordCount(), 3);
    }

    void aShorterLoadPullsTheRecordDownToTheNewLast()
    {
        Form1 form;
        Form1Probe probe(form);
        probe.Paste(sample::kThreeFrames);
        probe.HScroll1()->setValue(3);
        // The frames are pasted in reverse, so record 2 holds frame 1. The counter must then read
        // 2 while the first value box reads 1, which shows that the box was redrawn from the new
        // data.
        probe.Paste(sample::kFrame2 + QStringLiteral("\r\n") + sample::kFrame1);
        QCOMPARE(probe.HScroll1()->value(), 2);
        QCOMPARE(probe.Text2()->text(), QStringLiteral("#2 / 2"));
        QCOMPARE(probe.Text1(0)->text(), QStringLiteral("1"));
    }

    void afterAnyLoadChannelOneIsSelectedAndCharted()
    {
        Form1 form;
        Form1Probe probe(form);
        probe.Option1(4)->click();
        probe.Paste(sample::kThreeFrames);
        QCOMPARE(form.SelectedChannel(), 1);
        QVERIFY(probe.Option1(1)->isChecked());
        QVERIFY(!probe.Option1(4)->isChecked());
        QCOMPARE(probe.HighlightedValueBoxes(), QList<int>{1});
        QCOMPARE(probe.Frame1()->title(), QStringLiteral("Error Code 2 [V]"));
        QCOMPARE(probe.ChartRecords(), (QList<double>{1, 2, 3}));
    }

    // The record is drawn before channel 1 is chosen, so a status channel's
    // flags from before the load show for the new record until it changes.
    void recordIsDrawnWithTheSelectionFromBeforeTheLoad()
    {
        Form1 form;
        Form1Probe probe(form);
        probe.Paste(sample::kThreeFrames);
        probe.Option1(5)->click();
        probe.Paste(sample::kFrame2);
        QCOMPARE(probe.Label3(3)->text(), QStringLiteral("PL 3V3 state = FAULT"));
        QCOMPARE(form.SelectedChannel(), 1);

        // Channel 1 is now selected from the load before, so moving to record 2 draws no flags:
        // all eight texts are empty.
        probe.Paste(sample::kFrame2 + QStringLiteral("\r\n") + sample::kFrame1);
        probe.HScroll1()->setValue(2);
        QCOMPARE(probe.FlagTexts(), QStringList(8, QString()));
    }

    void counterIsWrittenBeforeTheScrollBarMoves()
    {
        // With the value pulled down by the new maximum the counter is written
        // twice; what stays is the final one.
        Form1 form;
        Form1Probe probe(form);
        probe.Paste(sample::kThreeFrames);
        probe.HScroll1()->setValue(3);
        QStringList counters;
        // Connected only after the set-up, so the list holds just the changes made by the last
        // load. The old value 3 against the new count 1 gives "#3 / 1"; the new maximum then pulls
        // the value to 1, which gives "#1 / 1".
        connect(probe.Text2(), &QLineEdit::textChanged, this, [&](const QString& text) { counters << text; });
        probe.Paste(sample::kFrame1);
        QCOMPARE(counters, (QStringList{"#3 / 1", "#1 / 1"}));
    }
};

QTEST_MAIN(LoadRefreshTest)
#include "load_refresh_test.moc"
