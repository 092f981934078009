// How long File / Open holds the window with a huge log: the window reads only
// up to the store's room and counts the rest on another thread. Prints the
// time the window is held, the time until the count is shown, and a whole
// read of the same log on the window's thread for comparison. Runs offscreen.
//
//   bench_open_log [megabytes]    (default 200; the log is made in /tmp)

#include "input/log_file.h"
#include "window/form1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const long megabytes = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 200;

    const QString log = QDir::temp().filePath(QStringLiteral("vornak-open-benchmark.txt"));
    {
        QFile file(log);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        const QByteArray line = "QZ9K/B T5A3B2C1 TW TT TT TTTT AE A5 0F F0 ZN ZN 5H 5H TT W W TT TT TT TT\r\n";
        const QByteArray block = line.repeated((1 << 20) / line.size());
        for (long written = 0; written < megabytes << 20; written += block.size())
            file.write(block);
    }

    vornak::window::Form1 form;
    form.SetLogPathChooser([&](QWidget*, const QString&) { return log; });
    form.OpenLogCommand(); // warm the page cache
    while (form.IsWorking())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);

    const auto start = Clock::now();
    form.OpenLogCommand();
    const double held = MillisecondsSince(start);
    while (form.IsWorking())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    const double counted = MillisecondsSince(start);

    vornak::FrameStore store;
    const auto whole = Clock::now();
    vornak::LoadLogFile(store, QFile::encodeName(log).toStdString());
    const double wholeRead = MillisecondsSince(whole);

    std::printf("open a %ld MB log from cache: window held %.1f ms (goal under 100 ms)\n", megabytes, held);
    std::printf("  line count shown after %.1f ms; a whole read on the window's thread: %.1f ms\n", counted,
                wholeRead);
    std::printf("  notice: %s\n", qPrintable(form.findChild<QLabel*>(QStringLiteral("LoadMessage"))->toolTip()));
    QFile::remove(log);
    QFile::remove(QDir::temp().filePath(QStringLiteral("vornak-open-benchmark.info")));
    return 0;
}
