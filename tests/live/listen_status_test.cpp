// What the Listen window says while it listens: the tone and speed as soon
// as they are known, "locked" only while the tone is heard and when it was
// last heard once it is gone, no tone drawn through silence, the status
// line after Stop, and numbers in the user's locale.

#include "stand_in_listening.h"

#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

using namespace stand_in;
using vornak::live::SampleInput;
using vornak::window::Form1;
using vornak::window::ListenWindow;

namespace {

QString TextOf(QWidget* window, const char* name)
{
    auto* label = window->findChild<QLabel*>(QLatin1String(name));
    return label != nullptr ? label->text() : QStringLiteral("(no %1)").arg(QLatin1String(name));
}

// Listens to `bytes` with the day log in `logs`; a device that then falls
// quiet is not taken for a failed one within the test.
Listening ListenQuietly(Form1& form, const QString& logs, QByteArray bytes, SampleInput::Options options = {})
{
    auto progress = std::make_shared<std::shared_ptr<SampleInput::Progress>>();
    ListenWindow* window = form.ShowListen();
    vornak::live::LiveSettings settings;
    settings.DayLogFolder = logs.toStdString();
    settings.StartUtc = rendered::kNoon;
    settings.SilenceLimit = std::chrono::minutes(5);
    window->SetSettings(settings);
    window->SetStandIn([bytes, options, progress] {
        auto input = std::make_unique<SampleInput>(bytes, StereoInt16(), options);
        *progress = input->Watch();
        return std::make_unique<vornak::live::StandInSound>(std::move(input), StereoInt16());
    });
    window->StartListening();
    return {window, *progress};
}

// Pixels of the dashed line drawn along the tone the decoder follows.
int TrackPixels(const QImage& image, int fromRow, int toRow)
{
    int count = 0;
    for (int y = fromRow; y < toRow; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (colour.red() > 200 && colour.green() < 90 && colour.blue() > 150)
                ++count;
        }
    }
    return count;
}

} // namespace

class ListenStatusTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        pass_ = rendered::Pass(2, kRate);
        bytes_ = SampleInput::Int16Bytes(pass_.Samples, 2);
    }

    // Half-way through the first transmission nothing has been decoded yet,
    // but the tone is there to see.
    void theToneShowsDuringTheFirstTransmission()
    {
        QTemporaryDir logs;
        Form1 form;
        const auto& first = pass_.Lines[0];
        const qint64 middle = static_cast<qint64>((first.StartSeconds + first.EndSeconds) / 2 * kRate) * 4;
        const Listening listening = ListenQuietly(form, logs.path(), bytes_.left(middle));
        QTRY_VERIFY_WITH_TIMEOUT(listening.Input->Drained, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(TextOf(listening.Window, "Lock"), QStringLiteral("locked"), 10000);
        const QRegularExpressionMatch tone = QRegularExpression(QStringLiteral("^(\\d+) Hz$")).match(TextOf(listening.Window, "Tone"));
        QVERIFY2(tone.hasMatch(), qPrintable(TextOf(listening.Window, "Tone")));
        QVERIFY2(std::abs(tone.captured(1).toInt() - 800) <= 15, qPrintable(tone.captured(0)));
        QCOMPARE(TextOf(listening.Window, "Speed"), QStringLiteral("measuring…"));
        listening.Window->StopListening();
    }

    // Half a minute of a quiet band after the pass: the decoder's lock
    // coasts on, but the tone is no longer heard, and the window says so.
    void aBandGoneQuietSaysWhenTheToneWasLastHeard()
    {
        QTemporaryDir logs;
        Form1 form;
        std::vector<float> samples = pass_.Samples;
        constexpr double kQuietSeconds = 30;
        // -70 dB RMS: a receiver turned down, not digital silence.
        QRandomGenerator noise(3);
        const double peak = std::pow(10.0, -70.0 / 20) * std::sqrt(3.0);
        for (int i = 0; i < static_cast<int>(kQuietSeconds * kRate); ++i)
            samples.push_back(static_cast<float>(peak * (noise.generateDouble() * 2 - 1)));
        const Listening listening = ListenQuietly(form, logs.path(), SampleInput::Int16Bytes(samples, 2));
        QTRY_VERIFY_WITH_TIMEOUT(listening.Input->Drained, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(TextOf(listening.Window, "Lock").startsWith(QLatin1String("tone last heard")), 10000);

        // The tone stopped with the last transmission's keying. The input
        // drains faster than real time, and the label follows the
        // waterfall's rows a refresh behind: under load it may still show
        // an earlier row's count for a moment.
        const double quietFor = kQuietSeconds + static_cast<double>(pass_.Samples.size()) / kRate - pass_.Lines.back().EndSeconds;
        const auto agoSeconds = [&] {
            const QRegularExpressionMatch ago =
                QRegularExpression(QStringLiteral("^tone last heard (\\d+) s ago$")).match(TextOf(listening.Window, "Lock"));
            return ago.hasMatch() ? ago.captured(1).toInt() : -1;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(std::abs(agoSeconds() - quietFor) <= 2.5,
                                  qPrintable(QStringLiteral("%1 against %2").arg(TextOf(listening.Window, "Lock")).arg(quietFor)), 10000);
        // What was known stays on show: the tone last heard and the speed measured.
        QVERIFY(QRegularExpression(QStringLiteral("^(79\\d|80\\d|81\\d) Hz$")).match(TextOf(listening.Window, "Tone")).hasMatch());
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d WPM$")).match(TextOf(listening.Window, "Speed")).hasMatch(),
                 qPrintable(TextOf(listening.Window, "Speed")));

        // The waterfall's newest rows (the top) are the quiet: no tone is
        // drawn through them, while the pass further down has it.
        auto* waterfall = listening.Window->findChild<QWidget*>(QStringLiteral("Waterfall"));
        const QImage picture = waterfall->grab().toImage();
        const int minute = picture.height();
        const int quietRows = static_cast<int>(minute * (kQuietSeconds - 3) / 60);
        QCOMPARE(TrackPixels(picture, 0, quietRows), 0);
        QVERIFY(TrackPixels(picture, quietRows + minute / 10, minute) > 0);
        listening.Window->StopListening();
    }

    // Stop leaves no "Listening to ..." behind, and the keyboard on Start.
    void afterStopTheStatusSaysListeningStopped()
    {
        QTemporaryDir logs;
        Form1 form;
        SampleInput::Options paced;
        paced.RealTime = true;
        const Listening listening = ListenQuietly(form, logs.path(), bytes_, paced);
        QTRY_COMPARE(TextOf(listening.Window, "ListenStatus"), QStringLiteral("Listening to test input at 16000 Hz."));
        auto* stop = listening.Window->findChild<QPushButton*>(QStringLiteral("Stop"));
        stop->setFocus();
        stop->click();
        QVERIFY(!listening.Window->Listening());
        QCOMPARE(TextOf(listening.Window, "Lock"), QStringLiteral("not listening"));
        QCOMPARE(TextOf(listening.Window, "ListenStatus"), QStringLiteral("Stopped listening to test input."));
        QCOMPARE(listening.Window->focusWidget(), listening.Window->findChild<QWidget*>(QStringLiteral("Start")));
    }

    // German writes 20,0 WPM, as the main window writes 1,79.
    void numbersFollowTheLocale()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
        QTemporaryDir logs;
        Form1 form;
        ListenWindow* window = form.ShowListen();
        window->findChild<QSpinBox*>(QStringLiteral("SpeedHint"))->setValue(20);
        const Listening listening = ListenQuietly(form, logs.path(), bytes_.left(5 * kRate * 4));
        QTRY_VERIFY_WITH_TIMEOUT(listening.Input->Drained, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(TextOf(listening.Window, "Speed"), QStringLiteral("20,0 WPM"), 10000);
        listening.Window->StopListening();
    }

private:
    vornak::beacon_audio::Rendering pass_;
    QByteArray bytes_;
};

QTEST_MAIN(ListenStatusTest)
#include "listen_status_test.moc"
