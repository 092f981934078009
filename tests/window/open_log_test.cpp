#include "form1_probe.h"
#include "sample_frames.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using vornak::window::Form1;

namespace {

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QByteArray kCompanionText =
    "Vornak-1 CW Telemetry Decoder   by QF2HV\r\n"
    "==========================================================\r\n"
    "\r\n";

} // namespace

class OpenLogTest : public QObject {
    Q_OBJECT

private slots:
    void fileOpenReadsTheChosenLogAndWritesItsCompanion()
    {
        QTemporaryDir folder;
        const QString log = folder.filePath(QStringLiteral("beacon.txt"));
        WriteFile(log, (sample::kFrame1 + QStringLiteral("\r\n") + sample::kFrame2 + QStringLiteral("\r\n")).toUtf8());

        Form1 form;
        Form1Probe probe(form);
        form.SetLogPathChooser([&](QWidget*, const QString&) { return log; });
        probe.Named<QAction>(QStringLiteral("MenuFileOpen"))->trigger();

        QCOMPARE(probe.Text7()->text(), log);
        QCOMPARE(probe.Text2()->text(), QStringLiteral("#1 / 2"));
        QCOMPARE(probe.Text1(5)->text(), QStringLiteral("165"));
        QCOMPARE(probe.Frame1()->title(), QStringLiteral("Error Code 2 [V]"));
        QCOMPARE(probe.ChartRecords(), (QList<double>{1, 2}));
        QCOMPARE(ReadFile(folder.filePath(QStringLiteral("beacon.info"))), kCompanionText);
        QCOMPARE(probe.LoadMessage()->text(), QString());
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void aLoggedFrameShowsLikeThePastedOne()
    {
        QTemporaryDir folder;
        const QString log = folder.filePath(QStringLiteral("pass.txt"));
        WriteFile(log, sample::kFrame2.toUtf8());
        Form1 pasted;
        Form1Probe(pasted).Paste(sample::kFrame2);
        Form1 opened;
        opened.SetLogPathChooser([&](QWidget*, const QString&) { return log; });
        opened.OpenLogCommand();
        QCOMPARE(opened.Store().Frames(1), pasted.Store().Frames(1));
        for (int i = 0; i < 18; ++i)
            QCOMPARE(Form1Probe(opened).Text1(i)->text(), Form1Probe(pasted).Text1(i)->text());
    }

    void cancelEmptiesThePathAndTheFirstFourValueBoxesOnly()
    {
        Form1 form;
        Form1Probe probe(form);
        probe.Paste(sample::kFrame2);
        probe.Text7()->setText(QStringLiteral("/earlier/log.txt"));
        form.SetLogPathChooser([](QWidget*, const QString&) { return QString(); });
        form.OpenLogCommand();

        QCOMPARE(probe.Text7()->text(), QString());
        for (int i = 0; i < 4; ++i)
            QCOMPARE(probe.Text1(i)->text(), QString());
        QCOMPARE(probe.Text1(4)->text(), QStringLiteral("3.58"));
        QCOMPARE(probe.Text1(17)->text(), QStringLiteral("153.00"));
        QCOMPARE(probe.Label1(17)->text(), QStringLiteral("RX signal strength"));
        QCOMPARE(probe.Text2()->text(), QStringLiteral("#1 / 1"));
    }

    void aLogThatCannotBeOpenedIsNamedWithTheReason()
    {
        QTemporaryDir folder;
        const QString missing = folder.filePath(QStringLiteral("missing.txt"));
        Form1 form;
        Form1Probe probe(form);
        probe.Paste(sample::kFrame1);
        form.SetLogPathChooser([&](QWidget*, const QString&) { return missing; });
        form.OpenLogCommand();

        QCOMPARE(probe.LoadMessage()->text(),
                 QStringLiteral("Cannot open %1: No such file or directory.").arg(missing));
        QVERIFY(QApplication::overrideCursor() == nullptr);
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("missing.info"))));
        QCOMPARE(probe.Text1(5)->text(), QStringLiteral("165")); // the store is as it was

        probe.Paste(sample::kFrame2); // and the window goes on working
        QCOMPARE(probe.Text1(5)->text(), QStringLiteral("15"));
        QCOMPARE(probe.LoadMessage()->text(), QString());
    }

    void aCompanionThatCannotBeWrittenIsNamedAndTheLogStillRead()
    {
        QTemporaryDir folder;
        const QString log = folder.filePath(QStringLiteral("beacon.txt"));
        WriteFile(log, sample::kFrame1.toUtf8());
        const QString companion = folder.filePath(QStringLiteral("beacon.info"));
        QVERIFY(QDir().mkdir(companion)); // a folder in its place: cannot be written, even as root
        Form1 form;
        Form1Probe probe(form);
        form.SetLogPathChooser([&](QWidget*, const QString&) { return log; });
        form.OpenLogCommand();

        QVERIFY2(probe.LoadMessage()->text().startsWith(QStringLiteral("Cannot write %1: ").arg(companion)),
                 qPrintable(probe.LoadMessage()->text()));
        QCOMPARE(probe.Text1(5)->text(), QStringLiteral("165"));
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void aLongLogIsReadUpToTheHundredthLineAndSaysSo()
    {
        QTemporaryDir folder;
        const QString log = folder.filePath(QStringLiteral("long.txt"));
        QByteArray text;
        for (int i = 0; i < 120; ++i)
            text += sample::kFrame3.toUtf8() + "\r\n";
        WriteFile(log, text);
        Form1 form;
        Form1Probe probe(form);
        form.SetLogPathChooser([&](QWidget*, const QString&) { return log; });
        form.OpenLogCommand();
        QCOMPARE(probe.Text2()->text(), QStringLiteral("#1 / 100"));
        QCOMPARE(probe.LoadMessage()->text(), QStringLiteral("Only the first 100 of 120 lines are shown."));
    }

    void droppingALogFileOpensItAsFileOpenWould()
    {
        QTemporaryDir folder;
        const QString log = folder.filePath(QStringLiteral("dropped.txt"));
        WriteFile(log, sample::kThreeFrames.toUtf8());
        Form1 form;
        Form1Probe probe(form);
        probe.Paste(sample::kFrame2);
        form.SetLogPathChooser([](QWidget*, const QString&) -> QString {
            qFatal("a drop must not ask for a file");
            return {};
        });

        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(log)});
        for (QWidget* target : {static_cast<QWidget*>(&form), probe.Text8()->viewport()}) {
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &enter);
            QVERIFY(enter.isAccepted());
        }
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(probe.Text8()->viewport(), &drop);

        QCOMPARE(probe.Text7()->text(), log);
        QCOMPARE(probe.Text2()->text(), QStringLiteral("#1 / 3"));
        QCOMPARE(probe.Text8()->toPlainText(), sample::kFrame2); // the box did not take the file name
        QVERIFY(QFile::exists(folder.filePath(QStringLiteral("dropped.info"))));
    }

    void droppingOnTheChartOrThePathBoxOpensTheLogToo()
    {
        QTemporaryDir folder;
        const QString log = folder.filePath(QStringLiteral("dropped.txt"));
        WriteFile(log, sample::kThreeFrames.toUtf8());
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(log)});

        Form1 form;
        Form1Probe probe(form);
        for (QWidget* target : {probe.Chart()->viewport(), static_cast<QWidget*>(probe.Text7())}) {
            probe.Paste(sample::kFrame2);
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &enter);
            QVERIFY2(enter.isAccepted(), qPrintable(target->objectName()));
            QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &drop);
            QCOMPARE(probe.Text7()->text(), log); // the path, not the file's address pasted
            QCOMPARE(probe.Text2()->text(), QStringLiteral("#1 / 3"));
        }
    }

    void shortcutsOpenAndExit()
    {
        Form1 form;
        Form1Probe probe(form);
        QCOMPARE(probe.Named<QAction>(QStringLiteral("MenuFileOpen"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
        QCOMPARE(probe.Named<QAction>(QStringLiteral("MenuFileExit"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    }
};

QTEST_MAIN(OpenLogTest)
#include "open_log_test.moc"
