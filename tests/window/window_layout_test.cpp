/*
 * Pins down how the main window looks before any data arrives: caption, fixed size, control
 * positions, row texts, menus and whether texts fit their boxes. Each test builds its own Form1
 * and reaches the controls by name or index through Form1Probe. The pixel figures hold for a
 * layout scale of 1.0, so the screen must be large enough for the unshrunk window. Two helpers
 * measure the room for text, one for line edits and one for labels, and the clipping test at the
 * end uses both.
 */
#include "form1_probe.h"
#include "window/info_dialog.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStyleOptionFrame>
#include <QTest>

using vornak::window::Form1;

namespace {

// Room for text inside a line edit: its contents rect less the fixed inner margins.
int LineEditTextWidth(QLineEdit* box)
{
    // Asks the style for the contents rect with the same kind of option a line edit uses to draw
    // itself, so that the frame and padding of the current style are taken off.
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->rect();
    option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    const QMargins margins = box->textMargins();
    // The last term takes off 2 pixels on each side, which a line edit keeps free beside its text
    // and which textMargins() does not report.
    return contents.width() - margins.left() - margins.right() - 2 * 2;
}

// Width must fit exactly, but the font's line height may exceed the label by 2 pixels: a label 17
// high accepts a height of up to 19.
bool Fits(QLabel* label, const QString& text)
{
    const QFontMetrics metrics(label->font());
    return metrics.horizontalAdvance(text) <= label->contentsRect().width() &&
           metrics.height() <= label->contentsRect().height() + 2;
}

} // namespace

class WindowLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void mainWindowHasItsCaptionAndAFixedClientArea()
    {
        Form1 form;
        form.show();
        QCOMPARE(form.objectName(), QStringLiteral("Form1"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Vornak-1 CW Telemetry Decoder (QF2HV)"));
        QCOMPARE(form.LayoutScale(), 1.0); // the screen has room for the layout as drawn
        QCOMPARE(form.centralWidget()->size(), QSize(681, 651));
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QVERIFY(!(form.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!form.windowIcon().isNull());
    }

    // Places are relative to each control's parent, not to the window. MSChart1 at (8, 16) with
    // size 649 x 265 ends at (657, 281), inside the 665 x 289 of Frame1.
    void controlsSitAtTheirPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::newRow("Text8") << "Text8" << QRect(8, 0, 665, 89);
        QTest::newRow("Frame2") << "Frame2" << QRect(8, 96, 665, 209);
        QTest::newRow("Option1(0)") << "Option1(0)" << QRect(8, 24, 17, 17);
        QTest::newRow("Label1(8)") << "Label1(8)" << QRect(32, 152, 97, 17);
        QTest::newRow("Option1(9)") << "Option1(9)" << QRect(232, 24, 17, 17);
        QTest::newRow("Label1(17)") << "Label1(17)" << QRect(256, 152, 97, 17);
        QTest::newRow("Label3(0)") << "Label3(0)" << QRect(456, 24, 193, 17);
        QTest::newRow("Label3(7)") << "Label3(7)" << QRect(456, 136, 193, 17);
        QTest::newRow("Label4") << "Label4" << QRect(8, 184, 385, 17);
        QTest::newRow("Label5") << "Label5" << QRect(456, 176, 185, 17);
        QTest::newRow("Frame1") << "Frame1" << QRect(8, 312, 665, 289);
        QTest::newRow("MSChart1") << "MSChart1" << QRect(8, 16, 649, 265);
        QTest::newRow("Text7") << "Text7" << QRect(8, 616, 505, 17);
        QTest::newRow("HScroll1") << "HScroll1" << QRect(592, 616, 81, 25);
    }
    void controlsSitAtTheirPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        Form1 form;
        // The form is never shown here, so the places must already be set once it is constructed.
        QCOMPARE(Form1Probe(form).Named<QWidget>(name)->geometry(), place);
    }

    void channelRowsCarryNamesAndUnits()
    {
        Form1 form;
        Form1Probe probe(form);
        // The trailing spaces belong to the expected text; the clipping test trims them before
        // measuring.
        QCOMPARE(probe.Label1(0)->text(), QStringLiteral("Error Code 1     "));
        QCOMPARE(probe.Label2(1)->text(), QStringLiteral("V"));
        QCOMPARE(probe.Label2(0)->text(), QString());
        QCOMPARE(probe.Label1(17)->text(), QStringLiteral("RX signal strength"));
        QCOMPARE(probe.Label2(17)->text(), QStringLiteral("dBm"));
        for (int i = 0; i < 18; ++i) {
            QVERIFY(!probe.Option1(i)->isChecked());
            QCOMPARE(probe.Text1(i)->text(), QString());
            QVERIFY(probe.Text1(i)->isReadOnly());
            // Each row lines up: the option button, name, value and unit share a top.
            QCOMPARE(probe.Label1(i)->y(), probe.Option1(i)->y());
            QCOMPARE(probe.Text1(i)->y(), probe.Option1(i)->y());
            QCOMPARE(probe.Label2(i)->y(), probe.Option1(i)->y());
        }
        // Channel 0 is reported although no option button is checked, so a result of 0 does not
        // prove that the first row was chosen.
        QCOMPARE(form.SelectedChannel(), 0);
    }

    void menusCarryMnemonicsAndEllipses()
    {
        Form1 form;
        const QList<QAction*> bar = form.menuBar()->actions();
        QCOMPARE(bar.size(), 2);
        // The first entry opens a menu, so the name is on the QMenu; the second is a plain action
        // and carries the name itself.
        QCOMPARE(bar[0]->menu()->objectName(), QStringLiteral("MnuFile"));
        QCOMPARE(bar[0]->text(), QStringLiteral("&File"));
        QCOMPARE(bar[1]->objectName(), QStringLiteral("MnuInfo"));
        QCOMPARE(bar[1]->text(), QStringLiteral("&Info"));
        QStringList items;
        for (const QAction* item : bar[0]->menu()->actions()) {
            if (!item->isSeparator())
                items << item->objectName() + QLatin1Char('=') + item->text();
        }
        // Joining name and text into one string checks the order, the names and the captions in a
        // single comparison, with separators left out.
        QCOMPARE(items, (QStringList{QStringLiteral("MenuFileOpen=&Open\u2026"),
                                     QStringLiteral("MenuFileOpenRecording=Open &Recording\u2026"),
                                     QStringLiteral("MenuFileListen=&Listen\u2026"), QStringLiteral("MenuFileExport=&Export\u2026"),
                                     QStringLiteral("MenuFileExit=E&xit")}));
    }

    void noTextIsClippedAtItsSize()
    {
        Form1 form;
        form.show();
        Form1Probe probe(form);
        for (int i = 0; i < 18; ++i)
            QVERIFY2(Fits(probe.Label1(i), probe.Label1(i)->text().trimmed()), qPrintable(probe.Label1(i)->text()));
        for (int i = 0; i < 18; ++i)
            QVERIFY(Fits(probe.Label2(i), probe.Label2(i)->text()));
        // The widest texts each box can receive from a decoded frame.
        const QFontMetrics valueMetrics(probe.Text1(0)->font());
        // Text1(10) stands in for all 18 value boxes, while the font is taken from Text1(0).
        for (const QString& value : QStringList{"-61.10", "120.94", "65535", "-32768", "255", "153.00"})
            QVERIFY2(valueMetrics.horizontalAdvance(value) <= LineEditTextWidth(probe.Text1(10)), qPrintable(value));
        QVERIFY(QFontMetrics(probe.Text2()->font()).horizontalAdvance(QStringLiteral("#100 / 100")) <=
                LineEditTextWidth(probe.Text2()));
        for (const QString& flag : QStringList{"Batt A discharging = FAULT", "CDHS BSW state = FAULT", "3V3 B regulator = FAULT"})
            QVERIFY2(Fits(probe.Label3(0), flag), qPrintable(flag));
        QVERIFY(Fits(probe.Label5(), QStringLiteral("2015-07-13 12:45:21")));
        // This is the second sample frame without its prefix and spaces, 46 characters that must
        // fit uncut.
        QVERIFY(Fits(probe.Label4(), QStringLiteral("T5A3B2D1TUTTTTTTTWB40FF0A5ZSZHTTFFTUWS1ATWNNTT")));

        form.ShowInfo();
        QWidget* info = nullptr;
        // ShowInfo hands back no pointer, so the dialog is looked up by object name among the
        // top-level widgets. This needs ShowInfo to return while the dialog still exists.
        for (QWidget* widget : QApplication::topLevelWidgets())
            info = widget->objectName() == QLatin1String("Info") ? widget : info;
        QVERIFY(info != nullptr);
        QCOMPARE(info->size(), QSize(579, 221));
        for (QLabel* label : info->findChildren<QLabel*>()) {
            // A label without text has nothing that could be clipped.
            if (!label->text().isEmpty())
                QVERIFY2(Fits(label, label->text()), qPrintable(label->text()));
        }
    }
};

QTEST_MAIN(WindowLayoutTest)
#include "window_layout_test.moc"
