// The Listen window's pitch and speed hints: the lowest value reads "find"
// (the decoder finds it), and so does a box the user cleared or typed "find"
// into, however the edit ends.
#include "window/form1.h"
#include "window/listen_window.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

using vornak::window::Form1;

// Each row drives one hint box with real key presses, so the text handling, the end of the edit
// and the resulting value are tested together. The second test only reads the boxes' tool tips.
class ListenHintsTest : public QObject {
    Q_OBJECT

private slots:
    void aClearedBoxOrFindTypedMeansFind_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("from");  // the value before the edit
        QTest::addColumn<QString>("typed"); // over the whole text selected; empty: cleared
        QTest::addColumn<bool>("byTab"); // the edit ends by leaving the box, not by Return
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("find");
        QTest::newRow("pitch cleared") << "PitchHint" << 900 << "" << false << "find" << true;
        QTest::newRow("pitch cleared, left by Tab") << "PitchHint" << 900 << "" << true << "find" << true;
        QTest::newRow("find typed over a pitch") << "PitchHint" << 900 << "find" << false << "find" << true;
        QTest::newRow("FIND typed") << "PitchHint" << 900 << "FIND" << true << "find" << true;
        QTest::newRow("half-way to find") << "PitchHint" << 900 << "fi" << false << "find" << true;
        QTest::newRow("a pitch typed over find") << "PitchHint" << 290 << "1200" << false << "1200 Hz" << false;
        QTest::newRow("speed cleared") << "SpeedHint" << 25 << "" << false << "find" << true;
        QTest::newRow("find typed over a speed") << "SpeedHint" << 25 << "find" << true << "find" << true;
        QTest::newRow("a speed typed") << "SpeedHint" << 7 << "22" << false << "22 WPM" << false;
    }

    void aClearedBoxOrFindTypedMeansFind()
    {
        QFETCH(QString, box);
        QFETCH(int, from);
        QFETCH(QString, typed);
        QFETCH(bool, byTab);
        QFETCH(QString, shown);
        QFETCH(bool, find);
        // The hint needs keyboard focus before the edit can end by leaving it, so the window must
        // be active first; without that the focus check below would time out.
        Form1 form;
        form.show();
        QWidget* listen = form.ShowListen();
        QVERIFY(QTest::qWaitForWindowActive(listen));
        auto* hint = listen->findChild<QSpinBox*>(box);
        QVERIFY(hint != nullptr);
        hint->setValue(from);
        hint->setFocus();
        QTRY_VERIFY(hint->hasFocus());
        hint->selectAll();
        // With the whole text selected, one Backspace empties the box. An empty string given to
        // keyClicks would press no key and leave the old value in place.
        if (typed.isEmpty())
            QTest::keyClick(hint, Qt::Key_Backspace);
        else
            QTest::keyClicks(hint, typed);
        // Tab goes to the window, which moves the focus on, while Return goes to the box itself.
        // Both ways must settle the text before it is compared.
        if (byTab)
            QTest::keyClick(listen, Qt::Key_Tab);
        else
            QTest::keyClick(hint, Qt::Key_Return);
        QCOMPARE(hint->text(), shown);
        // The text alone is not enough: a box reading "find" while still holding 900 would fail
        // here. Typing 1200 must give a value above the minimum, so the row expects false.
        QCOMPARE(hint->value() == hint->minimum(), find);
    }

    void theHintsSayWhatTheyDo()
    {
        Form1 form;
        QWidget* listen = form.ShowListen();
        for (const char* name : {"PitchHint", "SpeedHint"}) {
            const QString tip = listen->findChild<QSpinBox*>(QLatin1String(name))->toolTip();
            // The box's name is the failure message, since both boxes share this check.
            QVERIFY2(tip.contains(QLatin1String("\"find\"")), name);
        }
    }
};

QTEST_MAIN(ListenHintsTest)
#include "listen_hints_test.moc"
