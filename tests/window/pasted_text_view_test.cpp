/*
 * Types or pastes text into the main window and checks how it is split into records, decoded and
 * shown. Text goes in through the probe's Paste or as single key presses, and each change is
 * decoded at once, without a button. Line breaks separate records, of which at most a hundred are
 * kept; the status strip reports the rest. The value boxes, raw line, time and counter show the
 * record the scroll bar points to, and a line that is not a frame leaves the boxes empty.
 */
#include "form1_probe.h"
#include "sample_frames.h"

#include <QTest>

using vornak::window::Form1;

class PastedTextViewTest : public QObject {
    Q_OBJECT

private slots:
    void typingAFrameDecodesItWhenItsLastCharacterArrives()
    {
        Form1 form;
        Form1Probe probe(form);
        const QString line = sample::kFrame1;
        // One character short of a frame, nothing may be decoded yet: a partial line must leave
        // the boxes and the time empty.
        QTest::keyClicks(probe.Text8(), line.left(line.size() - 1));
        QCOMPARE(probe.Text1(5)->text(), QString());
        QCOMPARE(probe.Label5()->text(), QString());

        QTest::keyClicks(probe.Text8(), line.right(1));
        QCOMPARE(probe.Text1(5)->text(), QStringLiteral("165"));
        QCOMPARE(probe.Text1(4)->text(), QStringLiteral("3.46"));
        QCOMPARE(probe.Label5()->text(), QStringLiteral("2015-07-13 12:44:49"));
        QCOMPARE(probe.Text2()->text(), QStringLiteral("#1 / 1"));
    }

    void pastedFrameShowsEveryValueItsRawLineAndTime()
    {
        Form1 form;
        Form1Probe probe(form);
        probe.Paste(sample::kFrame2);
        // In the order of box indices 0 to 17. Whole numbers stand without decimals, and measured
        // values have exactly two, as in 26.00.
        const QStringList expected{"2", "0", "0", "1", "3.58", "15", "240", "165", "2.32",
                                   "2.34", "-61.10", "120.94", "2", "1", "3", "26.00", "1.00", "153.00"};
        for (int i = 0; i < 18; ++i)
            QCOMPARE(probe.Text1(i)->text(), expected[i]);
        QCOMPARE(probe.Label4()->text(), QStringLiteral("T5A3B2D1TUTTTTTTTWB40FF0A5ZSZHTTFFTUWS1ATWNNTT"));
        QCOMPARE(probe.Label5()->text(), QStringLiteral("2015-07-13 12:45:05"));
    }

    void pastedTextEndingInLineBreakAddsEmptyRecord()
    {
        Form1 form;
        Form1Probe probe(form);
        // The break splits the text into the frame and an empty line, and both become records.
        // Record 2 therefore exists but shows nothing.
        probe.Paste(sample::kFrame1 + QStringLiteral("\r\n"));
        QCOMPARE(probe.Text2()->text(), QStringLiteral("#1 / 2"));
        QCOMPARE(probe.Chart()->RecordCount(), 2);
        probe.HScroll1()->setValue(2);
        QCOMPARE(probe.Label4()->text(), QString());
        QCOMPARE(probe.Text1(5)->text(), QString());
    }

    void lineWithClockTimeIsCutAtTheCallSign()
    {
        Form1 form;
        Form1Probe probe(form);
        // Two changes at once: a clock time of nine characters with its space stands in front, and
        // the whole line is in lower case. Neither may keep the frame from being decoded.
        probe.Paste(QStringLiteral("12:34:56 ") + sample::kFrame1.toLower());
        QCOMPARE(probe.Text1(5)->text(), QStringLiteral("165"));
    }

    void emptyInputKeepsTheScrollMinimumAndASensibleCounter()
    {
        Form1 form;
        Form1Probe probe(form);
        probe.Paste(sample::kThreeFrames);
        probe.Paste(QString());
        QCOMPARE(probe.HScroll1()->minimum(), 1);
        QCOMPARE(probe.HScroll1()->value(), 1);
        // The scroll bar never goes below 1, so with no records the counter reads "#1 / 0" and not
        // "#0 / 0". Boxes, raw line and chart must be emptied of the earlier load.
        QCOMPARE(probe.Text2()->text(), QStringLiteral("#1 / 0"));
        QCOMPARE(probe.Label4()->text(), QString());
        QCOMPARE(probe.Text1(4)->text(), QString());
        QCOMPARE(probe.Chart()->DrawnPoints().size(), 0);
    }

    // Only lines that hold something count beyond the hundredth record, so a
    // final line break adds nothing to the notice.
    void theNoticeCountsTheLinesBeyondTheHundredthThatHoldSomething_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QString>("notice");
        QTest::newRow("100 lines and a break") << 100 << "\r\n" << "";
        QTest::newRow("101 lines") << 101 << "" << "Only the first 100 of 101 lines are shown.";
        QTest::newRow("150 lines and a break") << 150 << "\r\n" << "Only the first 100 of 150 lines are shown.";
        QTest::newRow("150 lines and three breaks") << 150 << "\r\n\r\n\r\n" << "Only the first 100 of 150 lines are shown.";
    }
    void theNoticeCountsTheLinesBeyondTheHundredthThatHoldSomething()
    {
        QFETCH(int, lines);
        QFETCH(QString, ending);
        QFETCH(QString, notice);
        Form1 form;
        Form1Probe probe(form);
        QStringList text;
        for (int i = 0; i < lines; ++i)
            text << sample::kFrame1;
        probe.Paste(text.join(QStringLiteral("\r\n")) + ending);
        QCOMPARE(probe.LoadMessage()->text(), notice);
    }

    // Lengths count characters as the user sees them, not UTF-8 bytes.
    void aFrameIsRecognisedByItsLengthInCharacters_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("errorCode1");
        // The sharp s takes two bytes in UTF-8, so this line has 46 characters but 47 bytes and
        // must count as a frame. The next row is the reverse: 45 characters in 46 bytes, which a
        // count of bytes would wrongly accept.
        QTest::newRow("45 T and a sharp s: 46 characters") << QString(45, QLatin1Char('T')) + QChar(0xDF) << "0";
        QTest::newRow("44 T and an e acute: 45 characters") << QString(44, QLatin1Char('T')) + QChar(0xE9) << "";
        QTest::newRow("46 T") << QString(46, QLatin1Char('T')) << "0";
    }
    void aFrameIsRecognisedByItsLengthInCharacters()
    {
        QFETCH(QString, line);
        QFETCH(QString, errorCode1);
        Form1 form;
        Form1Probe probe(form);
        probe.Paste(line);
        // An empty box means the line was not taken for a frame; "0" means it was decoded.
        QCOMPARE(probe.Text1(0)->text(), errorCode1);
    }

    void moreThanAHundredLinesAreReportedWithoutABox()
    {
        Form1 form;
        Form1Probe probe(form);
        QStringList lines;
        for (int i = 0; i < 150; ++i)
            lines << sample::kFrame1;
        probe.Paste(lines.join(QStringLiteral("\r\n")));
        QCOMPARE(probe.LoadMessage()->text(), QStringLiteral("Only the first 100 of 150 lines are shown."));
        QCOMPARE(probe.Text2()->text(), QStringLiteral("#1 / 100"));
        QCOMPARE(probe.Chart()->RecordCount(), 100);

        // The notice belongs to one load, so a short paste afterwards must clear it.
        probe.Paste(sample::kFrame1);
        QCOMPARE(probe.LoadMessage()->text(), QString());
    }

    void aVeryLongLineShowsOnlyAMarkedHead()
    {
        Form1 form;
        Form1Probe probe(form);
        // A single line of 1,048,576 characters. The label must show less than 200 of them and end
        // in an ellipsis, so the user can see that it was cut.
        probe.Paste(QString(1 << 20, QLatin1Char('A')));
        const QString shown = probe.Label4()->text();
        QVERIFY(shown.size() < 200);
        QVERIFY(shown.startsWith(QStringLiteral("AAAA")));
        QVERIFY(shown.endsWith(QChar(0x2026)));
    }

    void receivedTextIsNeverTakenForMarkup()
    {
        Form1 form;
        Form1Probe probe(form);
        probe.Paste(QStringLiteral("<b>hello</b>"));
        // The tags appear as typed, only in capitals, since the line is shown in upper case.
        QCOMPARE(probe.Label4()->text(), QStringLiteral("<B>HELLO</B>"));
        // A label left on its default format would guess from the text whether it is rich text, so
        // the format must be fixed on each label that can show received text or file names.
        QCOMPARE(probe.Label4()->textFormat(), Qt::PlainText);
        QCOMPARE(probe.Label5()->textFormat(), Qt::PlainText);
        QCOMPARE(probe.LoadMessage()->textFormat(), Qt::PlainText);
    }

    void twoDecimalsFollowTheUserLocale()
    {
        // The default locale holds for the whole process. It is set before the form is built, and
        // the inner block destroys the form before the C locale comes back.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        {
            Form1 form;
            Form1Probe probe(form);
            probe.Paste(sample::kFrame2);
            QCOMPARE(probe.Text1(4)->text(), QStringLiteral("3,58"));
            QCOMPARE(probe.Text1(10)->text(), QStringLiteral("-61,10"));
            // A whole number gets no decimals in any locale, so only the measured values change.
            QCOMPARE(probe.Text1(5)->text(), QStringLiteral("15"));
        }
        QLocale::setDefault(QLocale::c());
    }
};

// Makes the application object the widgets need and runs the private slots as tests. The include
// after it brings in the meta-object code for a class declared in a .cpp file.
QTEST_MAIN(PastedTextViewTest)
#include "pasted_text_view_test.moc"
