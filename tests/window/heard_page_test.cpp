// Lines heard live go on past the store's hundred records: the records
// follow the newest, and the box loses nothing.
#include "form1_probe.h"
#include "sample_frames.h"

#include <QTest>

using vornak::window::Form1;

namespace {

// A heard line as the Listen window hands it over: a clock time, then the
// frame; the Error Code 1 field (positions 9-10 after normalisation) carries
// `n` so that each record tells which line it came from.
QString HeardFrame(int n)
{
    const QString errorCode = QStringLiteral("%1").arg(n % 256, 2, 16, QLatin1Char('0')).toUpper();
    return QStringLiteral("12:00:00 QZ9K/B T5A3B2C1 %1 TT TT TTTT AE A5 0F F0 ZN ZN 5H 5H TT W W TT TT TT TT").arg(errorCode);
}

int ShownErrorCode(const Form1Probe& probe)
{
    return probe.Text1(0)->text().toInt();
}

} // namespace

class HeardPageTest : public QObject {
    Q_OBJECT

private slots:
    void theRecordsFollowHeardLinesPastAHundred()
    {
        Form1 form;
        Form1Probe probe(form);
        probe.Paste(sample::kFrame1); // a line of the user's own, first in the box
        for (int n = 2; n <= 130; ++n) {
            form.AppendHeardLine(HeardFrame(n));
            // The newest heard frame is on show, in the records and the chart.
            QCOMPARE(ShownErrorCode(probe), n % 256);
            QCOMPARE(probe.ChartRecords().size(), static_cast<qsizetype>(form.Store().FrameCount()));
        }
        QCOMPARE(form.RecordsFromParagraph(), 100);
        QCOMPARE(probe.Text2()->text(), QStringLiteral("#30 / 30"));
        QCOMPARE(probe.LoadMessage()->text(),
                 QStringLiteral("The records show lines 101 to 130 of the input box, the newest heard; "
                                "every line heard is in the day log."));
        // Nothing left the box.
        const QStringList box = probe.Text8()->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(box.size(), 130);
        QCOMPARE(box.first(), sample::kFrame1);
        QCOMPARE(box.last(), HeardFrame(130));
    }

    void aRecordTheUserBrowsesToStaysUntilThePageTurns()
    {
        Form1 form;
        Form1Probe probe(form);
        for (int n = 1; n <= 98; ++n)
            form.AppendHeardLine(HeardFrame(n));
        probe.HScroll1()->setValue(40);
        form.AppendHeardLine(HeardFrame(99));
        form.AppendHeardLine(HeardFrame(100));
        QCOMPARE(probe.HScroll1()->value(), 40);
        QCOMPARE(ShownErrorCode(probe), 40);
        // Line 101 is on the next page: the record on show is gone from the
        // store, so the newest is shown.
        form.AppendHeardLine(HeardFrame(101));
        QCOMPARE(probe.Text2()->text(), QStringLiteral("#1 / 1"));
        QCOMPARE(ShownErrorCode(probe), 101);
    }

    void anEditOrAPasteShowsTheFirstHundredAgain()
    {
        Form1 form;
        Form1Probe probe(form);
        for (int n = 1; n <= 120; ++n)
            form.AppendHeardLine(HeardFrame(n));
        QCOMPARE(form.RecordsFromParagraph(), 100);
        // A keystroke of the user's: the box is read as a paste is.
        QTest::keyClick(probe.Text8(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(probe.Text8(), Qt::Key_Space);
        QCOMPARE(form.RecordsFromParagraph(), 0);
        QCOMPARE(form.Store().FrameCount(), 100);
        QCOMPARE(probe.LoadMessage()->text(), QStringLiteral("Only the first 100 of 120 lines are shown."));
        // The next line heard turns to the newest page again.
        form.AppendHeardLine(HeardFrame(121));
        QCOMPARE(form.RecordsFromParagraph(), 100);
        QCOMPARE(ShownErrorCode(probe), 121);
    }
};

QTEST_MAIN(HeardPageTest)
#include "heard_page_test.moc"
