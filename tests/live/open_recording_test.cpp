// File / Open Recording: a rendered recording decoded off the window's
// thread into the input box, with progress, cancel and errors.

#include "live/recording_decode.h"
#include "rendered_pass.h"
#include "window/form1.h"
#include "../window/form1_probe.h"
#include "../window/sample_frames.h"

#include <sndfile.h>

#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <random>

using vornak::window::Form1;

namespace {

// Writes a mono file through libsndfile in the container and encoding that `format` combines, and
// returns true only if every sample was accepted. With one channel a frame is one sample, so the
// vector's size can be compared directly with the frame count.
bool WriteSound(const QString& path, const std::vector<float>& samples, int rate, int format)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = format;
    SNDFILE* file = sf_open(path.toLocal8Bit().constData(), SFM_WRITE, &info);
    if (file == nullptr)
        return false;
    const sf_count_t written = sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
    return written == static_cast<sf_count_t>(samples.size());
}

bool WriteWav(const QString& path, const std::vector<float>& samples, int rate)
{
    return WriteSound(path, samples, rate, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
}

// Answers the form's question for a path, so no file dialog waits for a user. It must run before
// OpenRecordingCommand; the chooser holds its own copy of the path, so the caller's string may go
// away.
QString Chosen(Form1& form, const QString& path)
{
    form.SetRecordingPathChooser([path](QWidget*, const QString&) { return path; });
    return path;
}

} // namespace

class OpenRecordingTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the tests. The rendering stays in memory as well as in
    // pass.wav, so tests can compare with its lines and encode its samples again.
    void initTestCase()
    {
        QVERIFY(folder_.isValid());
        pass_ = rendered::Pass(2, 16000, 11);
        QVERIFY(WriteWav(folder_.filePath(QStringLiteral("pass.wav")), pass_.Samples, 16000));
    }

    // Starts with one pasted frame so that appending can be told from replacing. The waiting macro
    // keeps the event loop turning, which lets results from the decoding thread reach the window.
    void theLinesHeardAreAppendedWithTheirTimeFromTheStart()
    {
        Form1 form;
        Form1Probe probe(form);
        probe.Paste(sample::kFrame1);
        Chosen(form, folder_.filePath(QStringLiteral("pass.wav")));
        form.OpenRecordingCommand();
        auto* job = form.findChild<vornak::live::RecordingDecode*>();
        QVERIFY(job != nullptr);
        QSignalSpy progress(job, &vornak::live::RecordingDecode::Progress);
        QTRY_VERIFY_WITH_TIMEOUT(!job->Running(), 60000);

        QCOMPARE(probe.LoadMessage()->text(), QStringLiteral("2 transmissions heard in pass.wav."));
        const QStringList box = probe.Text8()->toPlainText().split(QLatin1Char('\n'));
        // The pasted frame comes first, so transmission i is expected at box[i + 1]; mid(9) there
        // skips the eight characters of the clock and the space.
        QCOMPARE(box.size(), 3);
        QCOMPARE(box[0], sample::kFrame1);
        for (int i = 0; i < 2; ++i) {
            const auto& line = pass_.Lines[static_cast<std::size_t>(i)];
            QCOMPARE(box[i + 1].mid(9), QString::fromStdString(line.Text));
            // Hours from the recording's start: "00:00:03" for 3.2 s; the decoder may place it a second either way.
            const int seconds = QTime::fromString(box[i + 1].left(8), QStringLiteral("HH:mm:ss")).msecsSinceStartOfDay() / 1000;
            // A start of 3.2 s is cut to 3, so clocks from 00:00:02 to 00:00:04 pass.
            QVERIFY2(std::abs(seconds - static_cast<int>(line.StartSeconds)) <= 1, qPrintable(box[i + 1]));
        }
        QCOMPARE(form.Store().FrameCount(), 3);
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.last().at(0).toInt(), 1000);
        QVERIFY(!form.findChild<QProgressDialog*>(QStringLiteral("RecordingProgress"))->isVisible());
    }

    void aCancelledDecodeLeavesTheBoxAsItWas()
    {
        // Ten minutes of noise: far longer than the moment it takes to cancel.
        std::vector<float> noise(8000 * 600);
        std::mt19937 rng(3);
        std::normal_distribution<float> gauss(0.0F, 0.05F);
        for (float& sample : noise)
            sample = gauss(rng);
        const QString path = folder_.filePath(QStringLiteral("long.wav"));
        QVERIFY(WriteWav(path, noise, 8000));

        Form1 form;
        Form1Probe probe(form);
        probe.Paste(sample::kThreeFrames);
        // Taken after the paste and before the decode starts, so the comparison at the end catches
        // both heard lines that slipped in and pasted ones that were lost.
        const QString before = probe.Text8()->toPlainText();
        Chosen(form, path);
        form.OpenRecordingCommand();
        auto* dialog = form.findChild<QProgressDialog*>(QStringLiteral("RecordingProgress"));
        QVERIFY(dialog->isVisible());
        auto* cancel = dialog->findChild<QPushButton*>();
        QVERIFY(cancel != nullptr);
        cancel->click();
        auto* job = form.findChild<vornak::live::RecordingDecode*>();
        QTRY_VERIFY_WITH_TIMEOUT(!job->Running(), 10000);
        // Running() may turn false before the window has handled the end of the job, so the
        // message is waited for and not compared at once.
        QTRY_COMPARE(probe.LoadMessage()->text(), QStringLiteral("Decoding long.wav was cancelled; the input box is as it was."));
        QCOMPARE(probe.Text8()->toPlainText(), before);
        QVERIFY(!dialog->isVisible());
    }

    // A FLAC file cut off part way, as a copy or a download that stopped:
    // libsndfile fails there, and what was heard before stays.
    void aRecordingThatBreaksOffKeepsWhatWasHeardBeforeTheBreak()
    {
        const QString whole = folder_.filePath(QStringLiteral("whole.flac"));
        QVERIFY(WriteSound(whole, pass_.Samples, 16000, SF_FORMAT_FLAC | SF_FORMAT_PCM_16));
        QFile wholeFile(whole);
        QVERIFY(wholeFile.open(QIODevice::ReadOnly));
        const QByteArray bytes = wholeFile.readAll();
        // Cut in the gap after the first transmission, counted by time over
        // the whole: noise and keying pack about evenly.
        const double cutSeconds = pass_.Lines[0].EndSeconds + 1.5;
        // The gap is 3 s, so the 1.5 s above aims at its middle and leaves room on both sides for
        // an uneven byte rate. The length in seconds turns that time into a share of the file.
        const double total = static_cast<double>(pass_.Samples.size()) / 16000.0;
        const QString path = folder_.filePath(QStringLiteral("cut.flac"));
        QFile cut(path);
        QVERIFY(cut.open(QIODevice::WriteOnly));
        // Keeps the same share of bytes as of time: a cut at 12 s in a 48 s recording would keep
        // the first quarter of the file.
        cut.write(bytes.left(static_cast<qsizetype>(static_cast<double>(bytes.size()) * cutSeconds / total)));
        cut.close();

        Form1 form;
        Form1Probe probe(form);
        probe.Paste(sample::kFrame1);
        Chosen(form, path);
        form.OpenRecordingCommand();
        auto* job = form.findChild<vornak::live::RecordingDecode*>();
        QTRY_VERIFY_WITH_TIMEOUT(!job->Running(), 60000);

        const QString message = probe.LoadMessage()->text();
        // Anchored at both ends, so the whole message is fixed except for the seconds. They are
        // captured as two digits behind 00:00, which needs the break to fall in the first minute.
        const QRegularExpression said(QStringLiteral(
            "^cut\\.flac breaks off at 00:00:(\\d\\d): The FLAC data are damaged or cut off here\\. "
            "1 transmission heard before it\\.$"));
        const QRegularExpressionMatch match = said.match(message);
        QVERIFY2(match.hasMatch(), qPrintable(message));
        // Bytes only approximate time, and FLAC is decoded a block at a time, so the reported
        // second may differ from the intended one by less than 3.
        QVERIFY2(std::abs(match.captured(1).toDouble() - cutSeconds) < 3, qPrintable(message));
        const QStringList box = probe.Text8()->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(box.size(), 2);
        QCOMPARE(box[0], sample::kFrame1);
        QCOMPARE(box[1].mid(9), QString::fromStdString(pass_.Lines[0].Text));
    }

    void recordingsThatCannotBeReadSayWhyInTheStrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("content"); // empty: no such file
        QTest::newRow("missing") << QStringLiteral("missing.wav") << QString();
        QTest::newRow("not audio") << QStringLiteral("notes.wav") << QStringLiteral("QZ9K/B T5A3 written by hand\n");
        QTest::newRow("empty") << QStringLiteral("empty.wav") << QString();
    }

    void recordingsThatCannotBeReadSayWhyInTheStrip()
    {
        QFETCH(QString, name);
        QFETCH(QString, content);
        const QString path = folder_.filePath(name);
        // The missing and the empty file both have no content, so the name decides: notes.wav and
        // empty.wav are created, missing.wav is not. Leaving the block closes the file, so its
        // content is written out before the form reads it.
        if (!content.isEmpty() || name.startsWith(QStringLiteral("empty"))) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content.toUtf8());
        }
        Form1 form;
        Form1Probe probe(form);
        probe.Paste(sample::kFrame2);
        Chosen(form, path);
        form.OpenRecordingCommand();
        const QString prefix = QStringLiteral("Cannot read the recording ") + path + QStringLiteral(": ");
        QTRY_VERIFY_WITH_TIMEOUT(probe.LoadMessage()->text().startsWith(prefix), 10000);
        const QString message = probe.LoadMessage()->text();
        // More than one character must follow the prefix, so a lone full stop does not count as a
        // reason.
        QVERIFY(message.size() > prefix.size() + 1);
        // The reason reads as the program's own: one full stop, no library's "Error :".
        QVERIFY2(message.endsWith(QLatin1Char('.')) && !message.endsWith(QStringLiteral("..")), qPrintable(message));
        QVERIFY2(!message.contains(QStringLiteral("Error :")), qPrintable(message));
        if (name.startsWith(QStringLiteral("empty")))
            QCOMPARE(message, prefix + QStringLiteral("The file is empty."));
        QCOMPARE(probe.Text8()->toPlainText(), sample::kFrame2);
    }

private:
    QTemporaryDir folder_;
    // Filled once in initTestCase and only read afterwards; its Lines hold the expected texts and
    // times.
    vornak::beacon_audio::Rendering pass_;
};

QTEST_MAIN(OpenRecordingTest)
#include "open_recording_test.moc"
