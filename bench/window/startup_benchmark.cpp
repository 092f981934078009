// Start-up to the first painted window: the decoder's Form1 against a bare Qt
// window holding one empty chart. Each sample is a fresh process (exec,
// library loading, fonts, first paint), timed by the parent from spawn to the
// child's exit, which the child makes right after its first paint.
//
//   xvfb-run -a build-bench/bench/window/bench_startup [runs]
#include "window/form1.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

// Ends the application once the window has painted for the first time. A
// window's widgets paint in one pass, and the quit is queued behind it.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(const QWidget* window) : window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto* widget = qobject_cast<const QWidget*>(watched);
        if (event->type() == QEvent::Paint && !seen_ && widget != nullptr && widget->window() == window_) {
            seen_ = true;
            // After this paint has finished, not in the middle of it.
            QTimer::singleShot(0, qApp, &QApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const QWidget* window_;
    bool seen_ = false;
};

int RunChild(int argc, char** argv, bool decoder)
{
    QApplication app(argc, argv);
    std::unique_ptr<QWidget> window;
    if (decoder) {
        window = std::make_unique<vornak::window::Form1>();
    } else {
        auto bare = std::make_unique<QMainWindow>();
        bare->setCentralWidget(new QChartView(new QChart(), bare.get()));
        bare->resize(681, 671);
        window = std::move(bare);
    }
    // A window that never paints fails the run instead of hanging it.
    QTimer::singleShot(20000, qApp, [] { QApplication::exit(3); });
    FirstPaint watcher(window.get());
    app.installEventFilter(&watcher);
    window->show();
    return QApplication::exec();
}

double SpawnSeconds(const char* self, const char* mode)
{
    char* args[] = {const_cast<char*>(self), const_cast<char*>(mode), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, self, nullptr, nullptr, args, environ) != 0) {
        std::perror("bench_startup: spawn");
        std::exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench_startup: the %s window did not start\n", mode);
        std::exit(1);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--decoder") == 0)
        return RunChild(argc, argv, true);
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0)
        return RunChild(argc, argv, false);

    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 15;
    std::vector<double> decoder, bare;
    SpawnSeconds(argv[0], "--bare"); // warm the file cache for both
    for (int i = 0; i < runs; ++i) {
        // Interleaved, so that any drift in the machine's load hits both alike.
        bare.push_back(SpawnSeconds(argv[0], "--bare"));
        decoder.push_back(SpawnSeconds(argv[0], "--decoder"));
    }
    const double d = Median(decoder), b = Median(bare);
    std::printf("start-up to first paint (median of %d runs)\n", runs);
    std::printf("%-28s %8.1f ms\n", "bare window, empty chart", b * 1e3);
    std::printf("%-28s %8.1f ms  %5.2fx bare\n", "decoder window (Form1)", d * 1e3, d / b);
    return 0;
}
