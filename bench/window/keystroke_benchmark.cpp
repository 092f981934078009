// Times what one keystroke in the input box costs: every edit re-decodes the
// whole box and refreshes the view and the chart. Runs offscreen.

#include "window/form1.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextCursor>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds per call of the measured work, taken from the sorted samples of one Measure call.
struct Figures {
    double Median;
    double P90;
    double Worst;
};

// Calls work runs + 1 times, the first one untimed. runs must be at least 1, since an empty sample
// list has no element to pick.
Figures Measure(int runs, const std::function<void()>& work)
{
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(runs));
    work(); // warm-up
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    // Integer indexes into the sorted samples: 400 runs pick elements 200 and 360, 40 runs pick 20
    // and 36. For an even count the median is the upper of the two middle samples.
    return {ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.back()};
}

// Frames with changing time, values and status bytes, so the chart has a shape.
QString BeaconText(int lines)
{
    static const char* const kBodies[] = {
        "TW TT TT TTTT AE A5 0F F0 ZN ZN 5H 5H TT W W TT TT TT TT",
        "TU TT TT TTTW B4 0F F0 A5 ZS ZH TT FF TU W S 1A TW NN TT",
        "TS TT TT TTTU 9A TT TT TT ZN ZN 7H 6H TS W H 2A TU 8A TT",
    };
    QStringList text;
    text.reserve(lines);
    for (int i = 0; i < lines; ++i) {
        // The counter wraps after 4096 lines, so the field stays four hex digits, B000 to BFFF.
        // toUpper runs while %2 is still open, as the number comes out in lower case.
        text << QStringLiteral("QZ9K/B T5A3%1 %2")
                    .arg(0xB000 + i % 0x1000, 4, 16, QLatin1Char('0'))
                    .toUpper()
                    .arg(QLatin1String(kBodies[i % 3]));
    }
    // No line break follows the last frame, so text typed at the end of the box extends that
    // frame.
    return text.join(QStringLiteral("\r\n"));
}

void Report(const char* what, const Figures& f, double goal)
{
    // A goal of 0 or less prints no verdict. Otherwise the median alone decides, and it must be
    // strictly below the goal.
    std::printf("  %-44s median %7.3f ms   p90 %7.3f ms   worst %7.3f ms   %s\n", what, f.Median, f.P90, f.Worst,
                goal <= 0 ? "" : (f.Median < goal ? "(goal met)" : "(GOAL MISSED)"));
}

void Run(vornak::window::Form1& form, QPlainTextEdit* box, int lines, int runs, double goal)
{
    const QString text = BeaconText(lines);
    const auto filled = Clock::now();
    box->setPlainText(text);
    const double fillMs = std::chrono::duration<double, std::milli>(Clock::now() - filled).count();
    std::printf("%d lines in the box (%lld characters; filling the box once took %.1f ms):\n", lines,
                static_cast<long long>(text.size()), fillMs);

    Report("refresh (convert, parse, view, chart)", Measure(runs, [&] { form.InputBoxChanged(); }), goal);

    // A real edit: a character typed at the end and taken away again, each a
    // keystroke with the box's own work included. Halved per keystroke.
    QTextCursor cursor(box->document());
    // Each run leaves the text as it found it, so all samples edit a box of the same size. A
    // halved figure is the mean of an insertion and a deletion, not the slower of the two.
    const Figures typed = Measure(runs, [&] {
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("x"));
        cursor.deletePreviousChar();
    });
    Report("keystroke (edit + refresh)", {typed.Median / 2, typed.P90 / 2, typed.Worst / 2}, goal);

    const Figures painted = Measure(runs, [&] {
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("x"));
        // Events are handled after each edit, inside the timed work, so that queued repaints count
        // and the two edits cannot share one.
        QCoreApplication::processEvents();
        cursor.deletePreviousChar();
        QCoreApplication::processEvents();
    });
    Report("keystroke (edit + refresh + repaint)", {painted.Median / 2, painted.P90 / 2, painted.Worst / 2}, 0);
}

} // namespace

int main(int argc, char* argv[])
{
    // Must come before QApplication, which picks its platform plugin on construction. A platform
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    vornak::window::Form1 form;
    form.show();
    // Handles the events of the first show here, to keep them out of the samples.
    QCoreApplication::processEvents();
    auto* box = form.findChild<QPlainTextEdit*>(QStringLiteral("Text8"));

    std::printf("One keystroke in Text8 (goals: 4 ms with 100 frames, 16.7 ms with 100,000 lines)\n");
    Run(form, box, 100, 400, 4.0);
    Run(form, box, 100000, 40, 16.7);
    return 0;
}
