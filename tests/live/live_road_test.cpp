// The live road through the window: a rendered pass read from a stand-in for
// the sound device, into the Listen window, the day log and the input box.

#include "live/sample_input.h"
#include "live/stand_in_sound.h"
#include "rendered_pass.h"
#include "window/form1.h"
#include "window/listen_window.h"
#include "../window/form1_probe.h"
#include "../window/sample_frames.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

using vornak::live::SampleInput;
using vornak::live::StandInSound;
using vornak::window::Form1;
using vornak::window::ListenWindow;

namespace {

constexpr int kRate = 16000;

QAudioFormat StereoInt16()
{
    QAudioFormat format;
    format.setSampleRate(kRate);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

// Listens to `bytes` in the Listen window of `form`, with the first sample at
// noon UTC and the day log in `logFolder`.
struct Listening {
    ListenWindow* Window;
    std::shared_ptr<SampleInput::Progress> Input;
};

Listening Listen(Form1& form, const QString& logFolder, QByteArray bytes, SampleInput::Options options = {})
{
    ListenWindow* window = form.ShowListen();
    vornak::live::LiveSettings settings;
    settings.DayLogFolder = logFolder.toStdString();
    settings.StartUtc = rendered::kNoon;
    window->SetSettings(settings);
    auto progress = std::make_shared<std::shared_ptr<SampleInput::Progress>>();
    window->SetStandIn([bytes, options, progress] {
        auto input = std::make_unique<SampleInput>(bytes, StereoInt16(), options);
        *progress = input->Watch();
        return std::make_unique<StandInSound>(std::move(input), StereoInt16());
    });
    window->StartListening();
    return {window, *progress};
}

QStringList Lines(const QString& text)
{
    return text.split(QLatin1Char('\n'));
}

QString DayLog(const QString& folder)
{
    QFile file(folder + QStringLiteral("/2026-12-13.txt"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Each heard line is "HH:MM:SS " and the text keyed; the clock is the
// transmission's start, which the decoder may place a second either way.
void CompareHeard(const QStringList& heard, const vornak::beacon_audio::Rendering& pass, std::size_t count)
{
    QCOMPARE(heard.size(), static_cast<qsizetype>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const auto& line = pass.Lines[i];
        const QString& got = heard[static_cast<qsizetype>(i)];
        QCOMPARE(got.mid(9), QString::fromStdString(line.Text));
        QCOMPARE(got.at(8), QLatin1Char(' '));
        const QStringList near = {rendered::ClockAfterNoon(line.StartSeconds - 1), rendered::ClockAfterNoon(line.StartSeconds),
                                  rendered::ClockAfterNoon(line.StartSeconds + 1)};
        QVERIFY2(near.contains(got.left(8)), qPrintable(got.left(8) + QStringLiteral(" is not near ") + near[1]));
    }
}

} // namespace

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

    void aFailingDeviceStopsWithAMessageKeepsWhatWasHeardAndCanRestart()
    {
        QTemporaryDir logs;
        Form1 form;
        Form1Probe probe(form);
        // The cable is pulled half-way through the second transmission.
        const auto& second = pass_.Lines[1];
        const auto failAt = static_cast<qint64>((second.StartSeconds + second.EndSeconds) / 2 * kRate) * 4;
        SampleInput::Options pulled;
        pulled.FailAtByte = failAt;
        const Listening listening = Listen(form, logs.path(), bytes_, pulled);

        QTRY_VERIFY_WITH_TIMEOUT(!listening.Window->Listening(), 60000);
        QTRY_COMPARE(probe.LoadMessage()->text(), QStringLiteral("Listening stopped: the cable was pulled."));
        const QStringList heard = Lines(probe.Text8()->toPlainText());
        // The first transmission, whole; the cut one is kept only as doubtful, never as a frame.
        QVERIFY(!heard.isEmpty());
        CompareHeard(heard.mid(0, 1), pass_, 1);
        for (qsizetype i = 1; i < heard.size(); ++i)
            QVERIFY2(heard[i].mid(9).startsWith(QLatin1Char('?')), qPrintable(heard[i]));
        QCOMPARE(DayLog(logs.path()), heard.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));

        auto* start = listening.Window->findChild<QPushButton*>(QStringLiteral("Start"));
        QVERIFY(start->isEnabled());
        const Listening again = Listen(form, logs.path(), bytes_);
        QVERIFY(again.Window->Listening());
        QTRY_VERIFY_WITH_TIMEOUT(again.Input->Drained, 60000);
        again.Window->StopListening();
        QTRY_COMPARE_WITH_TIMEOUT(Lines(probe.Text8()->toPlainText()).size(), heard.size() + 3, 10000);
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
