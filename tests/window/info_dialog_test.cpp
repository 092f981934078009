/*
 * Checks the Info window that MnuInfo opens: its labels and picture, that there is only one of it,
 * that it does not block the main window, and that MenuFileExit closes it too. It is looked up
 * among the application's top-level widgets by object name, so the tests do not depend on which
 * object owns it.
 */
#include "form1_probe.h"
#include "window/info_dialog.h"

#include <QAction>
#include <QMenu>
#include <QApplication>
#include <QTest>

using vornak::window::Form1;

namespace {

// Returns the first match, visible or not, or null when no such window exists. Callers check
// visibility themselves.
QWidget* InfoWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("Info"))
            return widget;
    }
    return nullptr;
}

} // namespace

class InfoDialogTest : public QObject {
    Q_OBJECT

private slots:
    void infoMenuOpensOneNonModalInfoWindowWithTheVersionLine()
    {
        Form1 form;
        form.show();
        Form1Probe probe(form);
        QVERIFY(InfoWindow() == nullptr);
        probe.Named<QAction>(QStringLiteral("MnuInfo"))->trigger();
        QWidget* info = InfoWindow();
        QVERIFY(info != nullptr);
        QVERIFY(info->isVisible());
        QVERIFY(!info->isModal());
        QCOMPARE(info->windowTitle(), QStringLiteral("Info"));
        QCOMPARE(info->findChild<QLabel*>(QStringLiteral("Label2"))->text(),
                 QStringLiteral("Version 0.1    (May 08, 2013)"));
        QCOMPARE(info->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
                 QStringLiteral("Vornak-1 CW Telemetry Decoder"));
        QCOMPARE(info->findChild<QLabel*>(QStringLiteral("BETA"))->text(), QStringLiteral("BETA (only Safemode)"));
        // Checked before the size, so that a picture that failed to load is reported as such and
        // not as a wrong size.
        QVERIFY(!info->findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().isNull());
        QCOMPARE(info->findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().size(), QSize(200, 200));

        // Info is still open here. The count includes hidden windows, so a second one would be
        // found even if it were not shown.
        probe.Named<QAction>(QStringLiteral("MnuInfo"))->trigger();
        int infos = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            infos += widget->objectName() == QLatin1String("Info") ? 1 : 0;
        QCOMPARE(infos, 1);

        // The main window stays usable while Info is open.
        probe.Paste(QStringLiteral("x"));
        QCOMPARE(probe.Text2()->text(), QStringLiteral("#1 / 1"));
    }

    void infoIsAnItemOfTheMenuBarItself()
    {
        Form1 form;
        QAction* info = Form1Probe(form).Named<QAction>(QStringLiteral("MnuInfo"));
        QVERIFY(info->menu() == nullptr);
        QCOMPARE(info->text(), QStringLiteral("&Info"));
    }

    void exitClosesEveryWindow()
    {
        Form1 form;
        form.show();
        form.ShowInfo();
        QVERIFY(InfoWindow()->isVisible());
        Form1Probe(form).Named<QAction>(QStringLiteral("MenuFileExit"))->trigger();
        QVERIFY(!form.isVisible());
        // Looked up again after the exit and used directly: closing has to hide Info, not destroy
        // it.
        QVERIFY(!InfoWindow()->isVisible());
    }
};

QTEST_MAIN(InfoDialogTest)
#include "info_dialog_test.moc"
