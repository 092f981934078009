// Runs on small screens only (see CMakeLists.txt): a 640 x 480 screen, and a
// 1280 x 1024 one at twice the scale, where the window as drawn does not fit.
#include "form1_probe.h"
#include "sample_frames.h"

#include <QScreen>
#include <QTest>

using vornak::window::Form1;

class ScreenFitTest : public QObject {
    Q_OBJECT

private slots:
    void theWholeWindowWithItsTitleBarLiesOnTheScreen()
    {
        Form1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QRect available = form.screen()->availableGeometry();
        QVERIFY2(form.LayoutScale() < 1.0, qPrintable(QString::number(form.LayoutScale())));
        // The window and room for a title bar of 32 and borders of 4 pixels,
        // as window managers draw them, fit the screen; without a manager
        // (as here) the window itself lies on it.
        const QSize outer = form.size().grownBy(QMargins(4, 32, 4, 4));
        QVERIFY2(outer.width() <= available.width() && outer.height() <= available.height(),
                 qPrintable(QStringLiteral("%1x%2").arg(outer.width()).arg(outer.height())));
        QVERIFY(available.contains(form.geometry()));
    }

    // Fonts and places shrink together: the layout keeps its proportions.
    void theLayoutKeepsItsProportions()
    {
        Form1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Form1Probe probe(form);
        const QSize client = form.centralWidget()->size();
        const auto near = [](double actual, double expected) { return std::abs(actual - expected) < 0.015; };
        // Ratios of the layout as drawn, in twips: 9975 / 10215 and 4680 / 9765.
        QVERIFY(near(double(probe.Text8()->width()) / client.width(), 0.9765));
        QVERIFY(near(double(probe.Frame1()->y()) / client.height(), 0.4793));
        QVERIFY(near(double(client.width()) / client.height(), 1.0461));
        // The time is in 12 points and the names in 8.25 as drawn.
        QVERIFY(near(probe.Label5()->font().pointSizeF() / probe.Label1(0)->font().pointSizeF(), 1.4545));
        QVERIFY(near(probe.Label1(0)->font().pointSizeF() / 8.25, form.LayoutScale()));
    }

    void theShrunkWindowStillWorks()
    {
        Form1 form;
        form.show();
        Form1Probe probe(form);
        probe.Paste(sample::kThreeFrames);
        probe.HScroll1()->setValue(2);
        QCOMPARE(probe.Text2()->text(), QStringLiteral("#2 / 3"));
        QCOMPARE(probe.Text1(4)->text(), QStringLiteral("3.58"));
        // The raw line is cut to the shrunk label, and marked as cut.
        QVERIFY(probe.Label4()->fontMetrics().horizontalAdvance(probe.Label4()->text()) <= probe.Label4()->width());
    }
};

QTEST_MAIN(ScreenFitTest)
#include "screen_fit_test.moc"
