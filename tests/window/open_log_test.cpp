/*
 * Opens log files in the main window by menu, by command and by drop, and checks the records
 * shown, the companion .info file and the message in the status strip. A chooser function handed
 * to the form takes the place of the file dialog, so a test decides which path is picked, and an
 * empty path means the user cancelled. Logs are written to a temporary folder, loaded, and read
 * back through the probe and from disk. Long logs add a second stage: the load returns with a
 * hundred records, and a count of the remaining lines ends later, so those tests must wait for it
 * or stop it.
 */
#include "form1_probe.h"
#include "sample_frames.h"

#include "window/message_fit.h"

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

// QVERIFY returns from the function it stands in. A file that cannot be opened therefore marks the
// test as failed and leaves this helper, but the calling test runs on.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened reads as empty, so a missing companion fails a comparison with
// expected text instead of needing its own check.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Compared byte for byte with the companion file, so the spaces, the CR LF line ends and the blank
// last line all count.
const QByteArray kCompanionText =
    "Vornak-1 CW Telemetry Decoder   by QF2HV\r\n"
    "==========================================================\r\n"
    "\r\n";

} // namespace

// Tests that open a log call SetLogPathChooser before they start the load, which keeps a real
// dialog from blocking the run.
class OpenLogTest : public QObject {
    Q_OBJECT

private slots:
    void fileOpenReadsTheChosenLogAndWritesItsCompanion()
    {
        QTemporaryDir folder;
        const QString log = folder.filePath(QStringLiteral("beacon.txt"));
        // The final line break adds no record when a file is read: two frames give "#1 / 2". The
        // same break at the end of pasted text does add an empty record.
        WriteFile(log, (sample::kFrame1 + QStringLiteral("\r\n") + sample::kFrame2 + QStringLiteral("\r\n")).toUtf8());

        Form1 form;
        Form1Probe probe(form);
        form.SetLogPathChooser([&](QWidget*, const QString&) { return log; });
        // Triggered through the menu action, so the link from the menu to the command is tested
        // too. Other tests here call OpenLogCommand directly.
        probe.Named<QAction>(QStringLiteral("MenuFileOpen"))->trigger();

        QCOMPARE(probe.Text7()->text(), log);
        QCOMPARE(probe.Text2()->text(), QStringLiteral("#1 / 2"));
        QCOMPARE(probe.Text1(5)->text(), QStringLiteral("165"));
        QCOMPARE(probe.Frame1()->title(), QStringLiteral("Error Code 2 [V]"));
        QCOMPARE(probe.ChartRecords(), (QList<double>{1, 2}));
        // The companion lies beside the log under the same base name, with .info in place of .txt.
        QCOMPARE(ReadFile(folder.filePath(QStringLiteral("beacon.info"))), kCompanionText);
        QCOMPARE(probe.LoadMessage()->text(), QString());
        // Any override cursor set during the load must be gone again, or the whole application
        // would keep showing it.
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
        // The stored frames are compared as well as the 18 boxes, because rounding to two decimals
        // could hide a difference in the boxes.
        QCOMPARE(opened.Store().Frames(1), pasted.Store().Frames(1));
        for (int i = 0; i < 18; ++i)
            QCOMPARE(Form1Probe(opened).Text1(i)->text(), Form1Probe(pasted).Text1(i)->text());
    }

    void cancelEmptiesThePathAndTheFirstFourValueBoxesOnly()
    {
        Form1 form;
        Form1Probe probe(form);
        probe.Paste(sample::kFrame2);
        // Stands in for the path of an earlier log, so the test can see that cancelling clears it.
        probe.Text7()->setText(QStringLiteral("/earlier/log.txt"));
        // An empty path is what the command takes as a cancelled dialog.
        form.SetLogPathChooser([](QWidget*, const QString&) { return QString(); });
        form.OpenLogCommand();

        QCOMPARE(probe.Text7()->text(), QString());
        for (int i = 0; i < 4; ++i)
            QCOMPARE(probe.Text1(i)->text(), QString());
        // From box 4 on the values of the pasted frame stay, as do the labels and the counter.
        // Cancelling clears the path and boxes 0 to 3 and leaves the loaded record in place.
        QCOMPARE(probe.Text1(4)->text(), QStringLiteral("3.58"));
        QCOMPARE(probe.Text1(17)->text(), QStringLiteral("153.00"));
        QCOMPARE(probe.Label1(17)->text(), QStringLiteral("RX signal strength"));
        QCOMPARE(probe.Text2()->text(), QStringLiteral("#1 / 1"));
    }

    // Every way a load can fail, each named with its reason; the window goes
    // on working, and a log that could not be opened leaves the store as it was.
    void aFailedLoadIsNamedWithItsReason_data()
    {
        QTest::addColumn<QString>("logName");
        QTest::addColumn<QString>("inCompanionsPlace"); // "", "folder" or "link"
        QTest::addColumn<QString>("message");           // %1 the log, %2 its companion
        QTest::addColumn<QString>("status1");           // the record shown after
        // The last column tells which data is on show. Status 165 comes from frame 1, pasted
        // before the load, so the log was never read; 15 comes from frame 2 in the log, so the log
        // was loaded and only its companion failed.
        QTest::newRow("missing log") << "missing.txt" << "" << "Cannot open %1: No such file or directory." << "165";
        QTest::newRow("folder as log") << "folder.txt" << "" << "Cannot open %1: Is a directory." << "165";
        QTest::newRow("folder in the companion's place")
            << "beacon.txt" << "folder" << "Cannot write %2: Is a directory." << "15";
        QTest::newRow("link in the companion's place")
            << "beacon.txt" << "link" << "%2 was not written: a link stands in its place." << "15";
        // The log already ends in .info, so the companion's path is the log's own path and writing
        // it would destroy the log.
        QTest::newRow("log named like its companion")
            << "beacon.info" << "" << "%2 was not written: it is the log itself." << "15";
    }
    void aFailedLoadIsNamedWithItsReason()
    {
        QFETCH(QString, logName);
        QFETCH(QString, inCompanionsPlace);
        QFETCH(QString, message);
        QFETCH(QString, status1);
        QTemporaryDir folder;
        const QString log = folder.filePath(logName);
        const QString companion = folder.filePath(QStringLiteral("beacon.info"));
        // The log's name decides the set-up: "folder.txt" becomes a directory, "missing.txt" is
        // not created, and any other name becomes a file holding frame 2.
        if (logName == QLatin1String("folder.txt"))
            QVERIFY(QDir().mkdir(log));
        else if (logName != QLatin1String("missing.txt"))
            WriteFile(log, sample::kFrame2.toUtf8());
        // The target of the link in the link row. Its contents are checked at the end of every
        // row, so a write that followed the link would show.
        const QString elsewhere = folder.filePath(QStringLiteral("elsewhere"));
        WriteFile(elsewhere, "keep me");
        if (inCompanionsPlace == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(companion)); // cannot be written, even as root
        else if (inCompanionsPlace == QLatin1String("link"))
            QVERIFY(QFile::link(elsewhere, companion));

        Form1 form;
        Form1Probe probe(form);
        // Gives the store a known record before the load, so a failed open can be told from one
        // that replaced the data.
        probe.Paste(sample::kFrame1);
        form.SetLogPathChooser([&](QWidget*, const QString&) { return log; });
        form.OpenLogCommand();

        // Filled in by name, not with arg(), which replaces the lowest numbered marker it finds.
        // In a message holding only %2, the first arg(log) would put the log's path where the
        // companion's belongs.
        const QString expected = QString(message).replace(QStringLiteral("%1"), log).replace(QStringLiteral("%2"), companion);
        QCOMPARE(probe.LoadMessage()->toolTip(), expected);
        // Label and tool tip are equal here, so the message must appear unshortened; the shortened
        // case has its own test below.
        QCOMPARE(probe.LoadMessage()->text(), expected);
        QCOMPARE(probe.Text1(5)->text(), status1);
        QVERIFY(QApplication::overrideCursor() == nullptr);
        QCOMPARE(ReadFile(elsewhere), QByteArray("keep me"));
        // A log that cannot be opened must not leave a companion behind.
        if (logName == QLatin1String("missing.txt"))
            QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("missing.info"))));

        probe.Paste(sample::kFrame3); // and the window goes on working
        QCOMPARE(probe.Text1(5)->text(), QStringLiteral("0"));
        QCOMPARE(probe.LoadMessage()->text(), QString());
    }

    // At every width the reason can fit in, it shows whole and the line fits.
    // At some widths the shortened line fitted by its measured width yet was
    // cut again at its end ("Is a directo…"), as the strip's width fell.
    void aFittedMessageKeepsItsReasonAtEveryWidth()
    {
        QString path = QStringLiteral("/home/someone");
        for (int i = 0; i < 12; ++i)
            path += QStringLiteral("/a-rather-long-folder-name-%1").arg(i);
        // The path is passed next to the full text, which lets the fitting tell the path from the
        // words around it.
        const vornak::window::StripMessage message{QStringLiteral("Cannot open %1: Is a directory.").arg(path), {path}};
        const QFontMetrics metrics(QApplication::font());
        // The width of the message with its path cut down to a lone ellipsis. Below this the
        // reason could not be shown whole.
        const int shortest = metrics.horizontalAdvance(QStringLiteral("Cannot open \u2026: Is a directory."));
        // Steps one pixel at a time, because a bad cut may appear at single widths only. The range
        // runs from 40 pixels above the shortest form to almost 20 above the full text, so it
        // covers shortened and whole messages.
        for (int width = shortest + 40; width < metrics.horizontalAdvance(message.Text) + 20; ++width) {
            const QString shown = vornak::window::FitMessage(message, metrics, width);
            QVERIFY2(shown.endsWith(QStringLiteral(": Is a directory.")), qPrintable(QStringLiteral("%1 px: %2").arg(width).arg(shown)));
            // The finished line is measured as one string, as adding up the widths of its parts
            // can give a different result.
            QVERIFY2(metrics.horizontalAdvance(shown) <= width, qPrintable(QStringLiteral("%1 px: %2").arg(width).arg(shown)));
        }
    }

    // A long path is shortened in its middle: the reason at the end of the
    // message must stay readable.
    void aLongPathInAMessageKeepsTheReasonInSight()
    {
        QTemporaryDir folder;
        QString log = folder.path();
        for (int i = 0; i < 12; ++i)
            log += QStringLiteral("/a-rather-long-folder-name-%1").arg(i);
        // The chosen path is an existing folder, so the open fails with a reason that stands at
        // the very end of a long message.
        QVERIFY(QDir().mkpath(log));
        Form1 form;
        Form1Probe probe(form);
        // Shown so that the status bar is laid out and the label gets a real width to fit the
        // message into.
        form.show();
        form.SetLogPathChooser([&](QWidget*, const QString&) { return log; });
        form.OpenLogCommand();

        // However the status bar lays the strip out after the load, the reason stays whole.
        QTRY_VERIFY2(probe.LoadMessage()->text().endsWith(QStringLiteral("a-rather-long-folder-name-11: Is a directory.")),
                     qPrintable(probe.LoadMessage()->text()));
        const QString shown = probe.LoadMessage()->text();
        // The tool tip keeps the full path, the only place where the user can read it once the
        // label is shortened.
        QCOMPARE(probe.LoadMessage()->toolTip(), QStringLiteral("Cannot open %1: Is a directory.").arg(log));
        // Eight characters of the path must survive at the front and the last folder name at the
        // back, so the ellipsis can only have replaced the middle.
        QVERIFY2(shown.startsWith(QStringLiteral("Cannot open %1").arg(log.left(8))), qPrintable(shown));
        QVERIFY2(shown.endsWith(QStringLiteral("a-rather-long-folder-name-11: Is a directory.")), qPrintable(shown));
        QVERIFY(shown.contains(QChar(0x2026)));
        QVERIFY(probe.LoadMessage()->fontMetrics().horizontalAdvance(shown) <= probe.LoadMessage()->contentsRect().width());
    }

    // The lines after the hundredth are counted on another thread: the
    // notice first says "more than 100", then the number.
    void aLongLogIsReadUpToTheHundredthLineAndCountedLater_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QString>("finally");
        QTest::newRow("120 lines") << 120 << "\r\n" << "Only the first 100 of 120 lines are shown.";
        QTest::newRow("101 lines, no final break") << 101 << "" << "Only the first 100 of 101 lines are shown.";
        QTest::newRow("100 lines and a final break") << 100 << "\r\n" << "";
    }
    void aLongLogIsReadUpToTheHundredthLineAndCountedLater()
    {
        QFETCH(int, lines);
        QFETCH(QString, ending);
        QFETCH(QString, finally);
        QTemporaryDir folder;
        const QString log = folder.filePath(QStringLiteral("long.txt"));
        QStringList text;
        for (int i = 0; i < lines; ++i)
            text << sample::kFrame3;
        WriteFile(log, (text.join(QStringLiteral("\r\n")) + ending).toUtf8());
        Form1 form;
        Form1Probe probe(form);
        form.SetLogPathChooser([&](QWidget*, const QString&) { return log; });
        form.OpenLogCommand();
        // The counter is right as soon as the command returns: the first hundred records do not
        // wait for the count.
        QCOMPARE(probe.Text2()->text(), QStringLiteral("#1 / 100"));
        // Read straight after the command, with no events handled in between, so the provisional
        // wording is still there. At exactly 100 lines this first text is not checked, only the
        // final one.
        if (lines > 100)
            QCOMPARE(probe.LoadMessage()->text(), QStringLiteral("Only the first 100 of more than 100 lines are shown."));
        // Handles events until the count has ended. The text is then waited for separately, as the
        // notice may change a little after the work stops.
        QTRY_VERIFY(!form.IsWorking());
        QTRY_COMPARE(probe.LoadMessage()->text(), finally);
    }

    void aNewLoadStopsTheCountOfTheLastLog()
    {
        QTemporaryDir folder;
        const QString log = folder.filePath(QStringLiteral("huge.txt"));
        {
            // The inner block closes the file before the form opens it, so all the data is written
            // out by then.
            QFile file(log);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Two bytes repeated 1,048,576 times make 2 MiB. Eight such blocks give 16 MiB and
            // 8,388,608 lines, enough to keep the count busy while the next load arrives.
            const QByteArray block = QByteArray("x\n").repeated(1 << 20);
            for (int i = 0; i < 8; ++i)
                file.write(block);
        }
        Form1 form;
        Form1Probe probe(form);
        form.SetLogPathChooser([&](QWidget*, const QString&) { return log; });
        form.OpenLogCommand();
        probe.Paste(sample::kFrame1);
        // Checked with no wait, so the paste itself must end the count before it returns.
        QVERIFY(!form.IsWorking());
        // Lets events run for a while: a late result from the stopped count would put its notice
        // over the new load, and the next check would see it.
        QTest::qWait(50);
        QCOMPARE(probe.LoadMessage()->text(), QString());
        QCOMPARE(probe.Text2()->text(), QStringLiteral("#1 / 1"));
    }

    void droppingALogFileOpensItAsFileOpenWould()
    {
        QTemporaryDir folder;
        const QString log = folder.filePath(QStringLiteral("dropped.txt"));
        WriteFile(log, sample::kThreeFrames.toUtf8());
        Form1 form;
        Form1Probe probe(form);
        probe.Paste(sample::kFrame2);
        // Ends the test run at once if the drop goes through the dialog path.
        form.SetLogPathChooser([](QWidget*, const QString&) -> QString {
            qFatal("a drop must not ask for a file");
            return {};
        });

        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(log)});
        // A text box receives drags on its viewport, not on itself, so both the form and that
        // viewport are tried. Qt delivers a drop only where the drag was accepted on entering.
        for (QWidget* target : {static_cast<QWidget*>(&form), probe.Text8()->viewport()}) {
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &enter);
            QVERIFY(enter.isAccepted());
        }
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(probe.Text8()->viewport(), &drop);

        QCOMPARE(probe.Text7()->text(), log);
        QCOMPARE(probe.Text2()->text(), QStringLiteral("#1 / 3"));
        // The text pasted at the start is still there, which proves the box's own drop handling
        // did not run.
        QCOMPARE(probe.Text8()->toPlainText(), sample::kFrame2); // the box did not take the file name
        // The companion is written for a dropped log too.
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
        // The chart takes its drag events on its viewport, while the path box, a plain line edit,
        // takes them directly.
        for (QWidget* target : {probe.Chart()->viewport(), static_cast<QWidget*>(probe.Text7())}) {
            // Brings the counter back to one record before each drop, so "#1 / 3" proves that this
            // drop loaded the log and not the one before.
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

    // Only the key assignments are read; the actions are not run, as Exit and Export would act on
    // the running test.
    void shortcutsOpenExportAndExit()
    {
        Form1 form;
        Form1Probe probe(form);
        QCOMPARE(probe.Named<QAction>(QStringLiteral("MenuFileOpen"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
        QCOMPARE(probe.Named<QAction>(QStringLiteral("MenuFileExport"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
        QCOMPARE(probe.Named<QAction>(QStringLiteral("MenuFileExit"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    }
};

QTEST_MAIN(OpenLogTest)
#include "open_log_test.moc"
