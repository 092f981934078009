/*
 * Runs the export command of Form1 from the menu action to the finished file. A chooser callback
 * answers in place of the save dialog, so it has to be set before MenuFileExport is triggered. The
 * export then runs in the background: the tests wait until IsWorking() is false before they read
 * the file or the final text of LoadMessage. What is exported comes either from the input box,
 * filled by Paste, or from the log last opened. The cases check which of the two is used, what the
 * message says and what is left in the folder.
 */
#include "form1_probe.h"
#include "sample_frames.h"
#include "window/export_target.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using vornak::exporter::Format;
using vornak::window::ExportTarget;
using vornak::window::Form1;

namespace {

QByteArray ReadFile(const QString& path)
{
    // A file that cannot be opened reads as empty, so a missing export shows up in the caller's
    // comparison as a wrong prefix or a count of 0.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QString Lines(const QString& line, int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << line;
    // Breaks stand only between the lines: a count of 150 gives 149 of them and none at the end. A
    // caller that needs the last line ended appends its own.
    return lines.join(QStringLiteral("\r\n"));
}

// Exports to `target` through File / Export and waits for the writer thread.
void Export(Form1& form, const QString& target, Format format)
{
    // Captured by value, because the form holds the chooser until the action asks for it and may
    // keep it after this function has returned.
    form.SetExportTargetChooser([=](QWidget*, const QString&) { return ExportTarget{target, format}; });
    Form1Probe(form).Named<QAction>(QStringLiteral("MenuFileExport"))->trigger();
    // Processes events while it waits, so the end of the work can reach the window's thread. A
    // plain QVERIFY here would look while the export may still be running.
    QTRY_VERIFY(!form.IsWorking());
}

// The first Batt A Temp column of kFrame1 is -1.132400000000004 (raw 0x55):
// the CSV row carries the exporter's shortest round-trip text, not the box's.
const QByteArray kCsvHeadOfFrame1 = "line,kind,raw,time,Error Code 1,";

} // namespace

class ExportCommandTest : public QObject {
    Q_OBJECT

private slots:
    void theDialogsFilterChoosesTheFormat()
    {
        // ";;" is the separator QFileDialog uses between name filters, so the list can go to the
        // dialog as it is. The order matters below: filter 0 is CSV, filter 1 JSON Lines.
        const QStringList filters = vornak::window::ExportFilters().split(QStringLiteral(";;"));
        QCOMPARE(filters, (QStringList{QStringLiteral("CSV (*.csv)"), QStringLiteral("JSON Lines (*.jsonl)")}));
        QCOMPARE(vornak::window::FormatOfFilter(filters[0]), Format::Csv);
        QCOMPARE(vornak::window::FormatOfFilter(filters[1]), Format::JsonLines);
    }

    // Every line, not only the hundred the window shows.
    void pastedTextIsExportedWhole_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QByteArray>("firstLine");
        QTest::addColumn<int>("fileLines");
        // CSV has a header row: 1 + 150 records = 151 breaks. JSON Lines has none, so 150. Both
        // counts include a break after the last record.
        QTest::newRow("CSV") << int(Format::Csv) << kCsvHeadOfFrame1 << 151;
        QTest::newRow("JSON Lines") << int(Format::JsonLines) << QByteArray("{\"line\":1,\"kind\":\"T\"") << 150;
    }
    void pastedTextIsExportedWhole()
    {
        QFETCH(int, format);
        QFETCH(QByteArray, firstLine);
        QFETCH(int, fileLines);
        QTemporaryDir folder;
        const QString target = folder.filePath(QStringLiteral("pass.out"));
        Form1 form;
        Form1Probe probe(form);
        probe.Paste(Lines(sample::kFrame1, 150));
        Export(form, target, static_cast<Format>(format));

        const QByteArray written = ReadFile(target);
        QVERIFY2(written.startsWith(firstLine), written.left(80).constData());
        QCOMPARE(written.count('\n'), fileLines);
        // Looked for anywhere in the file, so that one check serves the CSV row and the JSON
        // object alike.
        QVERIFY(written.contains("T5A3B2C1TWTTTTTTTTAEA50FF0ZNZN5H5HTTWWTTTTTTTT"));
        QCOMPARE(probe.LoadMessage()->toolTip(), QStringLiteral("Exported to %1.").arg(target));
        // Hidden files are listed too: a working file left beside the target would appear as a
        // second name and fail the comparison.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("pass.out")});
    }

    void theLogLastOpenedIsExportedUntilTheBoxIsEdited()
    {
        QTemporaryDir folder;
        const QString log = folder.filePath(QStringLiteral("long.txt"));
        // 120 lines have 119 breaks between them; the one added here ends the last line and must
        // not count as a 121st record.
        WriteFile(log, (Lines(sample::kFrame2, 120) + QStringLiteral("\r\n")).toUtf8());
        const QString target = folder.filePath(QStringLiteral("out.csv"));
        Form1 form;
        Form1Probe probe(form);
        // An export of this one line would have 2 lines, header included, so the 121 expected
        // further down can only come from the log.
        probe.Paste(sample::kFrame1);
        form.SetLogPathChooser([&](QWidget*, const QString&) { return log; });
        form.OpenLogCommand();
        QTRY_VERIFY(!form.IsWorking());

        QStringList folders;
        form.SetExportTargetChooser([&](QWidget*, const QString& start) {
            folders << start;
            return ExportTarget{target, Format::Csv};
        });
        probe.Named<QAction>(QStringLiteral("MenuFileExport"))->trigger();
        QTRY_VERIFY(!form.IsWorking());
        QCOMPARE(folders, QStringList{folder.path()}); // the save dialog starts beside the log
        QCOMPARE(ReadFile(target).count('\n'), 1 + 120); // a log's final break ends its last line

        // The edit makes the box the source again. The same target is written a second time and
        // shrinks from 121 lines to 2, so the old content has to be replaced, not added to.
        probe.Paste(sample::kFrame3);
        probe.Named<QAction>(QStringLiteral("MenuFileExport"))->trigger();
        QTRY_VERIFY(!form.IsWorking());
        QCOMPARE(ReadFile(target).count('\n'), 1 + 1);
    }

    void exportingAgainWhileOneRunsSaysSoAndAsksForNoFile()
    {
        QTemporaryDir folder;
        const QString log = folder.filePath(QStringLiteral("pass.txt"));
        WriteFile(log, sample::kFrame1.toUtf8());
        const QString target = folder.filePath(QStringLiteral("out.csv"));
        Form1 form;
        Form1Probe probe(form);
        form.SetLogPathChooser([&](QWidget*, const QString&) { return log; });
        form.OpenLogCommand();
        // The load must be over before the path is removed and made a pipe, or the load itself
        // could be the reader that the test later feeds.
        QTRY_VERIFY(!form.IsWorking());
        // The log becomes a pipe: the export reads it until the test ends the
        // pipe, so it is surely still running when asked again.
        QVERIFY(QFile::remove(log));
        // Opening a pipe for reading blocks until someone opens it for writing, which holds the
        // export back for as long as the test needs. 0600 lets the owner read and write.
        QCOMPARE(::mkfifo(QFile::encodeName(log).constData(), 0600), 0);
        int asked = 0;
        form.SetExportTargetChooser([&](QWidget*, const QString&) {
            ++asked;
            return ExportTarget{target, Format::Csv};
        });
        auto* exportAction = probe.Named<QAction>(QStringLiteral("MenuFileExport"));
        exportAction->trigger();
        QVERIFY(form.IsWorking());
        exportAction->trigger();
        // The second trigger is turned down before the chooser is called, and the message names
        // the target of the export already running.
        QCOMPARE(asked, 1);
        QCOMPARE(probe.LoadMessage()->toolTip(),
                 QStringLiteral("Still exporting to %1: export again once it is done.").arg(target));

        QFile pipe(log);
        QVERIFY(pipe.open(QIODevice::WriteOnly)); // waits for the export to open it
        pipe.write((sample::kFrame2 + QStringLiteral("\r\n")).toUtf8());
        // Closing the only writing end gives the reader its end of file. While the pipe stays open
        // the export goes on waiting and IsWorking() stays true.
        pipe.close();
        QTRY_VERIFY(!form.IsWorking());
        QCOMPARE(probe.LoadMessage()->toolTip(), QStringLiteral("Exported to %1.").arg(target));
        QCOMPARE(ReadFile(target).count('\n'), 1 + 1);
    }

    void aFailedExportIsNamedAndLeavesNoFile_data()
    {
        QTest::addColumn<QString>("target"); // %1 the temporary folder
        QTest::addColumn<QString>("message");
        // The rows fail at different steps, as their messages show: one cannot write in a folder
        // that does not exist, the other cannot put its result where a folder already stands. The
        // %1 in both columns is filled in by the test.
        QTest::newRow("missing folder") << "%1/missing/out.csv" << "Cannot export to %1/missing/out.csv: No such file or directory.";
        QTest::newRow("a folder under the name") << "%1/taken" << "Cannot replace %1/taken: Is a directory.";
    }
    void aFailedExportIsNamedAndLeavesNoFile()
    {
        QFETCH(QString, target);
        QFETCH(QString, message);
        QTemporaryDir folder;
        // Made for both rows, so the expected listing is the same: "taken" and nothing else. In
        // the second row it is also the obstacle.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("taken")));
        Form1 form;
        Form1Probe probe(form);
        probe.Paste(sample::kThreeFrames);
        Export(form, target.arg(folder.path()), Format::Csv);
        QCOMPARE(probe.LoadMessage()->toolTip(), message.arg(folder.path()));
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("taken")});
        // Null only when each override cursor set has been restored, so a failed export may not
        // leave a wait cursor behind.
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void nothingLoadedAsksForNoFile()
    {
        Form1 form;
        form.SetExportTargetChooser([](QWidget*, const QString&) -> std::optional<ExportTarget> {
            // Ends the whole test program, so a chooser called by mistake cannot go unnoticed. The
            // return after it only satisfies the declared type.
            qFatal("nothing to export must not ask for a file");
            return std::nullopt;
        });
        Form1Probe(form).Named<QAction>(QStringLiteral("MenuFileExport"))->trigger();
        QVERIFY(Form1Probe(form).LoadMessage()->text().startsWith(QStringLiteral("Nothing to export")));
    }

    void cancelWritesNothingAndSaysNothing()
    {
        Form1 form;
        Form1Probe probe(form);
        probe.Paste(sample::kFrame1);
        // An empty optional is how a chooser reports that the dialog was cancelled.
        form.SetExportTargetChooser([](QWidget*, const QString&) { return std::optional<ExportTarget>(); });
        probe.Named<QAction>(QStringLiteral("MenuFileExport"))->trigger();
        // Checked at once, without waiting: a cancelled dialog must not start any work, not even
        // briefly.
        QVERIFY(!form.IsWorking());
        QCOMPARE(probe.LoadMessage()->text(), QString());
    }
};

// The macro's main creates the application object that widgets need and runs the private slots,
// each one with a _data partner once per row. The .moc include is needed because the Q_OBJECT
// class is declared in a .cpp file.
QTEST_MAIN(ExportCommandTest)
#include "export_command_test.moc"
