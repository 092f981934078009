/*
 * Checks that Form1 can be worked from the keyboard: moving the focus, choosing channels, stepping
 * through records and opening menus. Tests that send keys use ShownForm, put the focus on a
 * control, send the key there and read the result through the probe. Tests that only look at
 * properties or call a command use a plain Form1 that is never shown. The tables hold keys and
 * modifiers as int, and the tests cast them back.
 */
#include "form1_probe.h"
#include "sample_frames.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

using vornak::window::Form1;

namespace {

// A shown, active window: keys reach only the focused control of an active one.
struct ShownForm {
    Form1 form;
    // Has to stay below `form`: members are initialised in the order they are declared, and the
    // probe binds to the form.
    Form1Probe probe{form};

    ShownForm()
    {
        form.show();
        QApplication::setActiveWindow(&form);
        // Ends the program instead of using QVERIFY, whose return would only leave this
        // constructor and let the test send keys to an inactive window.
        if (!QTest::qWaitForWindowActive(&form))
            qFatal("the window did not become active");
    }
};

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void tabInTheInputBoxMovesOnInsteadOfTyping()
    {
        ShownForm shown;
        Form1Probe& probe = shown.probe;
        probe.Text8()->setFocus();
        QTest::keyClicks(probe.Text8(), QStringLiteral("T5"));
        QTest::keyClick(probe.Text8(), Qt::Key_Tab);
        QCOMPARE(probe.Text8()->toPlainText(), QStringLiteral("T5"));
        QVERIFY(!probe.Text8()->hasFocus());
        // Unchanged text shows only that Tab was not typed; this shows that the focus went on to
        // the first channel button.
        QVERIFY(QApplication::focusWidget() == probe.Option1(0));
    }

    void optionButtonsAndTheScrollBarTakeFocus()
    {
        Form1 form;
        Form1Probe probe(form);
        for (int i = 0; i < 18; ++i)
            QVERIFY(probe.Option1(i)->focusPolicy() & Qt::TabFocus);
        QVERIFY(probe.HScroll1()->focusPolicy() & Qt::TabFocus);
    }

    void arrowKeysChooseTheNextChannel_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::newRow("down the left column") << 4 << int(Qt::Key_Down) << 5;
        QTest::newRow("up the left column") << 4 << int(Qt::Key_Up) << 3;
        // A step across changes the index by 9 (2 + 9 = 11) and a step down by 1 (4 + 1 = 5),
        // which fits eighteen buttons in two columns of nine.
        QTest::newRow("across to the right column") << 2 << int(Qt::Key_Right) << 11;
        QTest::newRow("back to the left column") << 11 << int(Qt::Key_Left) << 2;
    }
    void arrowKeysChooseTheNextChannel()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        ShownForm shown;
        Form1Probe& probe = shown.probe;
        probe.Paste(sample::kThreeFrames);
        probe.Option1(from)->click();
        // Set explicitly, so that the key press does not rely on click() moving the focus.
        probe.Option1(from)->setFocus();
        QTest::keyClick(probe.Option1(from), static_cast<Qt::Key>(key));
        QCOMPARE(shown.form.SelectedChannel(), to);
        QVERIFY(probe.Option1(to)->hasFocus());
        // Exactly one box: the highlight of the channel left behind must be gone.
        QCOMPARE(probe.HighlightedValueBoxes(), QList<int>{to});
    }

    void recordsStepFromTheKeyboard_data()
    {
        QTest::addColumn<QString>("where"); // the control holding the focus
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("record");
        // The test starts at record 2 of 4, so a step forward gives 3 and a step back 1, while End
        // gives 4. No key leaves the bar where it was, so an ignored key fails its row.
        QTest::newRow("scroll bar, right arrow") << "HScroll1" << int(Qt::Key_Right) << 0 << 3;
        QTest::newRow("scroll bar, left arrow") << "HScroll1" << int(Qt::Key_Left) << 0 << 1;
        QTest::newRow("scroll bar, End") << "HScroll1" << int(Qt::Key_End) << 0 << 4;
        QTest::newRow("scroll bar, Home") << "HScroll1" << int(Qt::Key_Home) << 0 << 1;
        QTest::newRow("input box, Ctrl+PgDown") << "Text8" << int(Qt::Key_PageDown) << int(Qt::ControlModifier) << 3;
        QTest::newRow("input box, Ctrl+PgUp") << "Text8" << int(Qt::Key_PageUp) << int(Qt::ControlModifier) << 1;
        QTest::newRow("channel button, Ctrl+PgDown") << "Option1(1)" << int(Qt::Key_PageDown) << int(Qt::ControlModifier) << 3;
    }
    void recordsStepFromTheKeyboard()
    {
        QFETCH(QString, where);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, record);
        ShownForm shown;
        Form1Probe& probe = shown.probe;
        probe.Paste(sample::kThreeFrames + QStringLiteral("\r\n") + sample::kFrame1);
        probe.HScroll1()->setValue(2);
        // Asked for as a plain QWidget, since the name may belong to a scroll bar, a text box or a
        // button.
        QWidget* control = probe.Named<QWidget>(where);
        control->setFocus();
        // Kept for the last check: a key that steps through the records must not alter the text,
        // even when the input box has the focus.
        const QString text = probe.Text8()->toPlainText();
        QTest::keyClick(control, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(probe.HScroll1()->value(), record);
        QCOMPARE(probe.Text2()->text(), QStringLiteral("#%1 / 4").arg(record));
        QCOMPARE(probe.Text8()->toPlainText(), text);
    }

    void f10AndAltReachTheMenuBar_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("F10") << int(Qt::Key_F10);
        QTest::newRow("Alt+F") << int(Qt::Key_F);
    }
    void f10AndAltReachTheMenuBar()
    {
        QFETCH(int, key);
        ShownForm shown;
        Form1Probe& probe = shown.probe;
        probe.Text8()->setFocus();
        // Qt::Key_F stands for the Alt+F row; F10 is sent without a modifier.
        const auto modifiers = key == Qt::Key_F ? Qt::AltModifier : Qt::NoModifier;
        QTest::keyClick(probe.Text8(), static_cast<Qt::Key>(key), modifiers);
        QMenu* file = probe.Named<QMenu>(QStringLiteral("MnuFile"));
        QTRY_VERIFY(file->isVisible());
        QCOMPARE(shown.form.menuBar()->activeAction(), file->menuAction());
        // An open menu takes the keyboard, so it is closed before the next row starts.
        file->close();
    }

    void altAloneHighlightsTheMenuBar()
    {
        ShownForm shown;
        Form1Probe& probe = shown.probe;
        probe.Text8()->setFocus();
        // Press and release are sent separately with no key between them, which is what makes it
        // Alt alone. The modifier is given while Alt is down and is gone at the release.
        QTest::keyPress(probe.Text8(), Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(probe.Text8(), Qt::Key_Alt, Qt::NoModifier);
        QMenuBar* bar = shown.form.menuBar();
        QTRY_VERIFY(bar->activeAction() != nullptr);
        // and Down opens the highlighted menu
        QTest::keyClick(bar, Qt::Key_Down);
        QTRY_VERIFY(probe.Named<QMenu>(QStringLiteral("MnuFile"))->isVisible());
        probe.Named<QMenu>(QStringLiteral("MnuFile"))->close();
    }

    void theOpenDialogStartsInTheFolderOfTheLastLog()
    {
        QTemporaryDir first;
        QTemporaryDir second;
        // Neither log is ever created, only the folders exist. Opening them fails, and the folder
        // must be remembered all the same.
        const QString firstLog = first.filePath(QStringLiteral("a.txt"));
        const QString secondLog = second.filePath(QStringLiteral("b.txt"));
        Form1 form;
        QStringList folders;
        // One answer for each of the four calls, an empty one meaning cancel. Call 1 starts with
        // no folder and names the first log; call 2 starts in `first` and is cancelled; call 3
        // starts in `first` again and names the second log; call 4 starts in `second`.
        QStringList answers{firstLog, QString(), secondLog, QString()};
        form.SetLogPathChooser([&](QWidget*, const QString& folder) {
            folders << folder;
            return answers.takeFirst();
        });
        for (int i = 0; i < 4; ++i)
            form.OpenLogCommand();
        // A cancelled dialog does not forget the folder; a log that could not
        // be read still names one.
        QCOMPARE(folders, (QStringList{QString(), first.path(), first.path(), second.path()}));
    }

    void theTimeLabelSaysItIsUtc()
    {
        Form1 form;
        QVERIFY(Form1Probe(form).Label5()->toolTip().contains(QStringLiteral("UTC")));
    }
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
