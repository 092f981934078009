#include "window/form1.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// Qt aborts with a terse message when there is no screen to open; say what
// to do instead. A platform chosen explicitly (offscreen, wayland...) is left
// to Qt.
bool HasDisplay()
{
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char* argv[])
{
    if (!HasDisplay()) {
        std::fputs("vornak-decoder: no display found (DISPLAY and WAYLAND_DISPLAY are not set).\n"
                   "To run it without a screen, start it under a virtual one: xvfb-run vornak-decoder\n",
                   stderr);
        return EXIT_FAILURE;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vornak-decoder"));
    QApplication::setDesktopFileName(QStringLiteral("vornak-decoder"));

    // The window fits itself to its screen and centres there when first shown.
    vornak::window::Form1 window;
    window.show();
    return QApplication::exec();
}
