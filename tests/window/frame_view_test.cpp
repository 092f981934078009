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
        probe.HScroll1()->setValue(7);
        QCOMPARE(probe.HScroll1()->value(), 3);
        QCOMPARE(probe.Text2()->text(), QStringLiteral("#3 / 3"));
    }

    void arrowClickStepsOneRecord()
    {
        Form1 form;
        Form1Probe probe(form);
        probe.Paste(sample::kThreeFrames);
        probe.HScroll1()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(probe.Text2()->text(), QStringLiteral("#2 / 3"));
        QCOMPARE(probe.Text1(0)->text(), QStringLiteral("2"));
    }

    void aLineThatIsNoFrameShowsItsRawTextAndNoValues()
    {
        Form1 form;
        Form1Probe probe(form);
        probe.Paste(sample::kFrame1 + QStringLiteral("\r\nqz9k/b hello world"));
        probe.HScroll1()->setValue(2);
        QCOMPARE(probe.Label4()->text(), QStringLiteral("HELLOWORLD"));
        QCOMPARE(probe.Label5()->text(), QString());
        QCOMPARE(probe.Text1(0)->text(), QStringLiteral("0"));
        QCOMPARE(probe.Text1(10)->text(), QStringLiteral("0.00"));
    }
};

QTEST_MAIN(FrameViewTest)
#include "frame_view_test.moc"
