// File / Listen on screens from 1024 x 768 to 1280 x 1024 at twice the scale
// (screens_table.json, one virtual screen each): both windows lie wholly on
// the screen with room for the title bar and borders a window manager draws,
// side by side where they fit, and overlapping as little as the screen
// allows where they do not.
#include "form1_probe.h"
#include "window/listen_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

using vornak::window::Form1;
using vornak::window::ListenWindow;

namespace {

// A window manager's title bar of 32 and borders of 4 pixels.
const QMargins kFrame(4, 32, 4, 4);

QScreen* ScreenNamed(const QString& name)
{
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == name)
            return screen;
    }
    qFatal("no screen %s in the screen configuration", qPrintable(name));
}

QString Text(const QRect& rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

} // namespace

class ListenPlacementTest : public QObject {
    Q_OBJECT

private slots:
    void bothWindowsLieOnTheScreenBesideEachOtherWhereTheyFit_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("beside");
        // Beside: the main window as drawn (689 x 731 with its frame) and the
        // Listen window at its narrowest still fit across the screen.
        QTest::newRow("1024x768") << "1024x768" << false;
        QTest::newRow("1280x800") << "1280x800" << true;
        QTest::newRow("1280x1024") << "1280x1024" << true;
        QTest::newRow("1920x1080") << "1920x1080" << true;
        QTest::newRow("1280x1024 at 2x") << "1280x1024 at 2x" << false;
        QTest::newRow("1920x1080 at 2x") << "1920x1080 at 2x" << true;
        QTest::newRow("2560x1440 at 1.5x") << "2560x1440 at 1.5x" << true;
    }

    void bothWindowsLieOnTheScreenBesideEachOtherWhereTheyFit()
    {
        QFETCH(QString, screen);
        QFETCH(bool, beside);
        Form1 form;
        form.setScreen(ScreenNamed(screen));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        ListenWindow* listen = form.ShowListen();
        QVERIFY(QTest::qWaitForWindowExposed(listen));

        const QRect available = form.screen()->availableGeometry();
        // Each window from its frame's corner, where a manager draws the
        // title bar, with room for the frame.
        const QRect main(form.frameGeometry().topLeft(), form.size().grownBy(kFrame));
        const QRect second(listen->frameGeometry().topLeft(), listen->size().grownBy(kFrame));
        QVERIFY2(listen->screen() == form.screen(), qPrintable(listen->screen()->name()));
        QVERIFY2(available.contains(main), qPrintable(Text(main) + QStringLiteral(" on ") + Text(available)));
        QVERIFY2(available.contains(second), qPrintable(Text(second) + QStringLiteral(" on ") + Text(available)));

        // The Listen window's fonts shrink as the main window's do.
        const double listenScale = listen->font().pointSizeF() / 8.25;
        QVERIFY2(std::abs(listenScale - form.LayoutScale()) < 0.01,
                 qPrintable(QStringLiteral("%1 against %2").arg(listenScale).arg(form.LayoutScale())));

        const QRect shared = main.intersected(second);
        if (beside) {
            QVERIFY2(shared.isEmpty(), qPrintable(Text(main) + QStringLiteral(" and ") + Text(second)));
            // Not made narrower than the screen needs: it keeps its preferred width where there is room.
            const int room = available.width() - main.width() - kFrame.left() - kFrame.right();
            QVERIFY(listen->width() >= std::min(room, listen->sizeHint().width()) - 1);
        } else {
            // As little as the screen allows: the main window and the Listen
            // window at its narrowest, at opposite edges.
            const int least = main.width() + listen->minimumSizeHint().grownBy(kFrame).width() - available.width();
            QVERIFY2(shared.width() <= least, qPrintable(QStringLiteral("%1 pixels over, %2 needed").arg(shared.width()).arg(least)));
        }
    }
};

QTEST_MAIN(ListenPlacementTest)
#include "listen_placement_test.moc"
