// The live road through the window: a rendered pass read from a stand-in for
// the sound device, into the Listen window, the day log and the input box.

#include "stand_in_listening.h"
#include "../window/form1_probe.h"
#include "../window/sample_frames.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTextBlock>

using namespace stand_in;
using vornak::live::SampleInput;
using vornak::window::Form1;

class LiveRoadTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        pass_ = rendered::Pass(3, kRate);
        bytes_ = SampleInput::Int16Bytes(pass_.Samples, 2);
    }

    void framesAppearInOrderWithTimesAndTheRecordOnShowStays()
    {
        QTemporaryDir logs;
        Form1 form;
        Form1Probe probe(form);
        probe.Paste(sample::kThreeFrames);
        probe.HScroll1()->setValue(2);
        QTextCursor caret = probe.Text8()->textCursor();
        caret.setPosition(20);
        probe.Text8()->setTextCursor(caret);
        const QString shownRaw = probe.Label4()->text();
        const QString shownValue = probe.Text1(0)->text();

        const Listening listening = Listen(form, logs.path(), bytes_);
        QTRY_VERIFY_WITH_TIMEOUT(listening.Input->Drained, 60000);
        // The decoder holds nothing back once the input has ended.
        listening.Window->StopListening();
        QTRY_COMPARE_WITH_TIMEOUT(probe.Text8()->document()->blockCount(), 3 + 3, 10000);

        const QStringList box = Lines(probe.Text8()->toPlainText());
        QCOMPARE(box.mid(0, 3), Lines(QString(sample::kThreeFrames).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))));
        CompareHeard(box.mid(3), pass_, 3);

        // The heard lines are decoded like pasted ones...
        QCOMPARE(probe.Text2()->text(), QStringLiteral("#2 / 6"));
        QCOMPARE(form.Store().FrameCount(), 6);
        QCOMPARE(form.Store().Frames(4).Kind, vornak::LineKind::TFrame);
        // ...while the record, the caret and the view stay where the user left them.
        QCOMPARE(probe.HScroll1()->value(), 2);
        QCOMPARE(probe.Label4()->text(), shownRaw);
        QCOMPARE(probe.Text1(0)->text(), shownValue);
        QCOMPARE(probe.Text8()->textCursor().position(), 20);

        // Every line is in the day log, as the box has it.
        QCOMPARE(DayLog(logs.path()), box.mid(3).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        QCOMPARE(listening.Window->findChild<QLabel*>(QStringLiteral("DayLogPath"))->text(),
                 QDir(logs.path()).filePath(QStringLiteral("2026-12-13.txt")));
    }

    void closingTheListenWindowStopsListening()
    {
        QTemporaryDir logs;
        Form1 form;
        SampleInput::Options paced;
        paced.RealTime = true;
        const Listening listening = Listen(form, logs.path(), bytes_, paced);
        QVERIFY(listening.Window->Listening());
        QTest::qWait(300);
        listening.Window->close();
        QVERIFY(!listening.Window->Listening());
        QVERIFY(listening.Input->BytesOut < bytes_.size());
    }

    // Lines arrive while the user types on the last line: the heard line goes
    // below it and the next keystroke still lands where the user was typing.
    void aLineHeardWhileTypingLeavesTheTypingWhereItWas()
    {
        Form1 form;
        Form1Probe probe(form);
        probe.Text8()->setFocus();
        QTest::keyClicks(probe.Text8(), QStringLiteral("QZ9K/B T5A"));
        form.AppendInputLines({QStringLiteral("12:00:00 ") + sample::kFrame2});
        QTest::keyClicks(probe.Text8(), QStringLiteral("3B"));
        QCOMPARE(Lines(probe.Text8()->toPlainText()),
                 (QStringList{QStringLiteral("QZ9K/B T5A3B"), QStringLiteral("12:00:00 ") + sample::kFrame2}));
    }

    void theBoxKeepsTheLinesOnShowWhenLinesArrive()
    {
        Form1 form;
        Form1Probe probe(form);
        QStringList many;
        for (int i = 0; i < 300; ++i)
            many << sample::kFrame1;
        probe.Paste(many.join(QStringLiteral("\r\n")));
        QScrollBar* vertical = probe.Text8()->verticalScrollBar();
        vertical->setValue(vertical->maximum() / 2);
        const int shown = vertical->value();
        QVERIFY(shown > 0);
        form.AppendInputLines({QStringLiteral("12:00:00 ") + sample::kFrame2, QStringLiteral("12:00:30 ") + sample::kFrame3});
        QCOMPARE(vertical->value(), shown);
        QCOMPARE(probe.Text8()->document()->blockCount(), 302);
    }

    // A doubtful transmission shows with its '?' and is never taken for a
    // frame, whatever its length; a sure one is decoded behind its clock time.
    void doubtfulLinesAreShownButNeverFrames_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("frame");
        QTest::addColumn<QString>("raw");
        QTest::newRow("sure T frame") << QStringLiteral("12:00:00 ") + sample::kFrame1 << true
                                      << QStringLiteral("T5A3B2C1TWTTTTTTTTAEA50FF0ZNZN5H5HTTWWTTTTTTTT");
        QTest::newRow("doubtful T frame") << QStringLiteral("12:00:00 ?QZ9K/B ?T5A3B2C1 TW TT TT TTTT AE A5 0F F0 ZN ZN 5H 5H TT W W TT TT TT T?")
                                          << false << QStringLiteral("?T5A3B2C1TWTTTTTTTTAEA50FF0ZNZN5H5HTTWWTTTTTTT?");
        QTest::newRow("doubtful call sign") << QStringLiteral("12:00:00 ?QZ9?/B T5A3B2C1 TW TT TT TTTT AE A5 0F F0 ZN ZN 5H 5H TT W W TT TT TT TT")
                                            << false << QStringLiteral("12:00:00?QZ9?/BT5A3B2C1TWTTTTTTTTAEA50FF0ZNZN5H5HTTWWTTTTTTTT");
    }

    void doubtfulLinesAreShownButNeverFrames()
    {
        QFETCH(QString, line);
        QFETCH(bool, frame);
        QFETCH(QString, raw);
        Form1 form;
        form.AppendInputLines({line});
        const vornak::FrameRecord& record = form.Store().Frames(1);
        QCOMPARE(QString::fromStdString(record.Raw), raw);
        QCOMPARE(record.Kind != vornak::LineKind::Other, frame);
    }

private:
    vornak::beacon_audio::Rendering pass_;
    QByteArray bytes_;
};

QTEST_MAIN(LiveRoadTest)
#include "live_road_test.moc"
