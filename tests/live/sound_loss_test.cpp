// Listening that ends on its own or is stopped mid-pass: the device fails,
// the sound server goes away, the user stops. Nothing heard is lost, a
// transmission under way included, and listening can start again.

#include "live/sample_input.h"
#include "live/mono_samples.h"
#include "lost_sound.h"
#include "stand_in_listening.h"
#include "../window/form1_probe.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

using namespace stand_in;
using vornak::live::SampleInput;
using vornak::live::StandInSound;
using vornak::window::Form1;

namespace {

enum class Loss { ReadFails, DeviceGoneFirst, SaidWhileRead, StopPressed, WindowClosed };

// The sound of `bytes` up to byte `at`, ended the way `loss` says; for the
// user's own stops the device then just goes quiet.
SourceMaker Losing(Loss loss, const QByteArray& bytes, qint64 at)
{
    return [loss, bytes, at]() -> std::unique_ptr<vornak::live::SoundSource> {
        switch (loss) {
        case Loss::ReadFails: {
            SampleInput::Options pulled;
            pulled.FailAtByte = at;
            return std::make_unique<StandInSound>(std::make_unique<SampleInput>(bytes, StereoInt16(), pulled), StereoInt16());
        }
        case Loss::DeviceGoneFirst:
            return std::make_unique<LostSound>(bytes.left(at), StereoInt16(), LostSound::Way::DeviceGoneFirst);
        case Loss::SaidWhileRead:
            return std::make_unique<LostSound>(bytes.left(at), StereoInt16(), LostSound::Way::SaidWhileRead);
        case Loss::StopPressed:
        case Loss::WindowClosed:
            break;
        }
        return std::make_unique<StandInSound>(std::make_unique<SampleInput>(bytes.left(at), StereoInt16(), SampleInput::Options{}),
                                              StereoInt16());
    };
}

qint64 ByteAt(double seconds)
{
    return static_cast<qint64>(seconds * kRate) * StereoInt16().bytesPerFrame();
}

} // namespace

class SoundLossTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        pass_ = rendered::Pass(3, kRate);
        bytes_ = SampleInput::Int16Bytes(pass_.Samples, 2);
        // A tenth of a second after the first transmission: too soon for the
        // decoder to know it ended, so only the end of the input reports it.
        firstUnended_ = ByteAt(pass_.Lines[0].EndSeconds + 0.1);
        vornak::live::MonoSamples mono(StereoInt16());
        std::vector<float> samples;
        mono.Convert(bytes_.left(firstUnended_), samples);
        int reported = 0;
        vornak::listening::Listener listener(kRate, {}, [&](const vornak::listening::Transmission&) { ++reported; });
        listener.Feed(samples);
        QCOMPARE(reported, 0);
        listener.Finish();
        QCOMPARE(reported, 1);
    }

    void losingTheSoundStopsWithAMessageKeepsWhatWasHeardAndCanRestart_data()
    {
        QTest::addColumn<Loss>("loss");
        QTest::addColumn<QString>("message");
        QTest::newRow("a read fails") << Loss::ReadFails << QStringLiteral("Listening stopped: the cable was pulled.");
        const QString serverGone = QStringLiteral("Listening stopped: the sound server went away.");
        QTest::newRow("the device is deleted before the source says so") << Loss::DeviceGoneFirst << serverGone;
        QTest::newRow("the source says so from inside a read") << Loss::SaidWhileRead << serverGone;
    }

    void losingTheSoundStopsWithAMessageKeepsWhatWasHeardAndCanRestart()
    {
        QFETCH(Loss, loss);
        QFETCH(QString, message);
        QTemporaryDir logs;
        Form1 form;
        Form1Probe probe(form);
        // Lost half-way through the second transmission.
        const auto& second = pass_.Lines[1];
        auto* window = ListenTo(form, logs.path(), Losing(loss, bytes_, ByteAt((second.StartSeconds + second.EndSeconds) / 2)));

        QTRY_VERIFY_WITH_TIMEOUT(!window->Listening(), 60000);
        QTRY_COMPARE(probe.LoadMessage()->text(), message);
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("ListenStatus"))->text(), message);
        const QStringList heard = Lines(probe.Text8()->toPlainText());
        // The first transmission, whole; the cut one is kept only as doubtful, never as a frame.
        QVERIFY(!heard.isEmpty());
        CompareHeard(heard.mid(0, 1), pass_, 1);
        for (qsizetype i = 1; i < heard.size(); ++i)
            QVERIFY2(heard[i].mid(9).startsWith(QLatin1Char('?')), qPrintable(heard[i]));
        QCOMPARE(DayLog(logs.path()), heard.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));

        QVERIFY(window->findChild<QPushButton*>(QStringLiteral("Start"))->isEnabled());
        const Listening again = Listen(form, logs.path(), bytes_);
        QVERIFY(again.Window->Listening());
        QTRY_VERIFY_WITH_TIMEOUT(again.Input->Drained, 60000);
        again.Window->StopListening();
        QTRY_COMPARE_WITH_TIMEOUT(Lines(probe.Text8()->toPlainText()).size(), heard.size() + 3, 10000);
    }

    // However listening stops, the decoder is told the input ended and the
    // transmission it then reports reaches the input box and the day log.
    void aTransmissionUnderWayWhenListeningStopsIsKept_data()
    {
        QTest::addColumn<Loss>("loss");
        QTest::newRow("Stop") << Loss::StopPressed;
        QTest::newRow("the Listen window closed") << Loss::WindowClosed;
        QTest::newRow("a read fails") << Loss::ReadFails;
        QTest::newRow("the sound server goes away") << Loss::DeviceGoneFirst;
    }

    void aTransmissionUnderWayWhenListeningStopsIsKept()
    {
        QFETCH(Loss, loss);
        QTemporaryDir logs;
        Form1 form;
        Form1Probe probe(form);
        auto* window = ListenTo(form, logs.path(), Losing(loss, bytes_, firstUnended_));
        if (loss == Loss::StopPressed || loss == Loss::WindowClosed) {
            // All of it read and nothing heard yet: the end of the input is still to come.
            QTest::qWait(500);
            QVERIFY(window->Listening());
            QCOMPARE(probe.Text8()->toPlainText(), QString());
            if (loss == Loss::StopPressed)
                QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("Stop")), Qt::LeftButton);
            else
                window->close();
        }
        QTRY_VERIFY_WITH_TIMEOUT(!window->Listening(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(Lines(probe.Text8()->toPlainText()).size(), 1, 10000);
        const QStringList heard = Lines(probe.Text8()->toPlainText());
        CompareHeard(heard, pass_, 1);
        QCOMPARE(DayLog(logs.path()), heard[0] + QStringLiteral("\r\n"));
    }

private:
    vornak::beacon_audio::Rendering pass_;
    QByteArray bytes_;
    qint64 firstUnended_ = 0;
};

QTEST_MAIN(SoundLossTest)
#include "sound_loss_test.moc"
