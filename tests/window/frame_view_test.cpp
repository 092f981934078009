/*
 * Checks what Form1 shows as the scroll bar moves from record to record: the counter in Text2, the
 * value boxes, the raw text, the time, the flags and the chart. Each test pastes text into a new
 * form, moves HScroll1 and compares right away. No events are processed in between, so the
 * controls have to be updated within the call that moves the bar.
 */
#include "form1_probe.h"
#include "sample_frames.h"

#include <QTest>

using vornak::window::Form1;

class FrameViewTest : public QObject {
    Q_OBJECT

private slots:
    void scrollBarIsDisabledUntilTheFirstLoad()
    {
        Form1 form;
        Form1Probe probe(form);
        QVERIFY(!probe.HScroll1()->isEnabled());
        QCOMPARE(probe.HScroll1()->value(), 1);
        QCOMPARE(probe.HScroll1()->minimum(), 1);
        // Before the first load the bar has the wide range 1 to 32767. Loading enables it, and
        // pasting an empty text later does not disable it again.
        QCOMPARE(probe.HScroll1()->maximum(), 32767);
        probe.Paste(sample::kFrame1);
        QVERIFY(probe.HScroll1()->isEnabled());
        probe.Paste(QString());
        QVERIFY(probe.HScroll1()->isEnabled());
    }

    void movingTheScrollBarShowsTheCounterAndThatRecord_data()
    {
        QTest::addColumn<int>("record");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<QString>("errorCode1");
        QTest::addColumn<QString>("time");
        QTest::newRow("first") << 1 << "#1 / 3" << "1" << "2015-07-13 12:44:49";
        QTest::newRow("second") << 2 << "#2 / 3" << "2" << "2015-07-13 12:45:05";
        QTest::newRow("third") << 3 << "#3 / 3" << "3" << "2015-07-13 12:45:21";
    }
    void movingTheScrollBarShowsTheCounterAndThatRecord()
    {
        QFETCH(int, record);
        QFETCH(QString, counter);
        QFETCH(QString, errorCode1);
        QFETCH(QString, time);
        Form1 form;
        Form1Probe probe(form);
        probe.Paste(sample::kThreeFrames);
        // A slider reports a change only when its value differs. Record 1 is therefore reached
        // from 2, and records 2 and 3 from 1.
        probe.HScroll1()->setValue(record == 1 ? 2 : 1); // a real move to the record
        probe.HScroll1()->setValue(record);
        QCOMPARE(probe.Text2()->text(), counter);
        QCOMPARE(probe.Text1(0)->text(), errorCode1);
        QCOMPARE(probe.Label5()->text(), time);
    }

    void scrollBarStopsAtTheLastRecord()
    {
        Form1 form;
        Form1Probe probe(form);
        probe.Paste(sample::kThreeFrames);
        QCOMPARE(probe.HScroll1()->maximum(), 3);
        // The slider limits a value to its range, so with three records 7 becomes 3 and the
        // counter follows the limited value.
        probe.HScroll1()->setValue(7);
        QCOMPARE(probe.HScroll1()->value(), 3);
        QCOMPARE(probe.Text2()->text(), QStringLiteral("#3 / 3"));
    }

    void arrowClickStepsOneRecord()
    {
        Form1 form;
        Form1Probe probe(form);
        probe.Paste(sample::kThreeFrames);
        // Takes the slider's own path for a click on its arrow: one single step, from record 1 to
        // 2.
        probe.HScroll1()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(probe.Text2()->text(), QStringLiteral("#2 / 3"));
        QCOMPARE(probe.Text1(0)->text(), QStringLiteral("2"));
    }

    // Only a T frame carries readings: zeros for any other record would read
    // as a measurement.
    void aRecordWithoutATFrameShowsNoValuesAndNoFlags_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("time");
        QTest::newRow("other text") << "qz9k/b hello world" << "HELLOWORLD" << "";
        // As long as a full T frame, 46 characters, so the length alone must not make a record a
        // reading.
        QTest::newRow("46 characters opened by E") << "E" + QString(45, QLatin1Char('T')) << "E" + QString(45, QLatin1Char('T')) << "";
        // After normalisation E5A3B2F and the 30 digits make 37 characters. The time label shows
        // the seven that follow the E: 5A3B2F1.
        QTest::newRow("E frame, 37 characters") << "QZ9K/B E5A3B2F 123456789012345678901234567890"
                                                << "E5A3B2F123456789012345678901234567890" << "5A3B2F1";
        QTest::newRow("empty line") << "" << "" << "";
    }
    void aRecordWithoutATFrameShowsNoValuesAndNoFlags()
    {
        QFETCH(QString, line);
        QFETCH(QString, raw);
        QFETCH(QString, time);
        Form1 form;
        Form1Probe probe(form);
        probe.Paste(sample::kFrame1);
        probe.Option1(5)->click(); // Status 1: its flags would show for a reading
        // The good frame is record 1 and the line under test record 2. Values left over from
        // record 1 would fail the checks for empty boxes.
        probe.Paste(sample::kFrame1 + QStringLiteral("\r\n") + line);
        probe.Option1(5)->click();
        probe.HScroll1()->setValue(2);
        QCOMPARE(probe.Label4()->text(), raw);
        QCOMPARE(probe.Label5()->text(), time);
        for (int i = 0; i < 18; ++i)
            QCOMPARE(probe.Text1(i)->text(), QString());
        QCOMPARE(probe.FlagTexts(), QStringList(8, QString()));
        // The chart leaves the record out: a gap, not a point at zero.
        QCOMPARE(probe.ChartRecords(), QList<double>{1});
        // The record still counts although it has no point: two records, one of them drawn.
        QCOMPARE(probe.Chart()->RecordCount(), 2);
    }
};

QTEST_MAIN(FrameViewTest)
#include "frame_view_test.moc"
