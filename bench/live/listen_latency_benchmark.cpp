// Listening live: how long after a transmission ends its line is in the input
// box, and how much of one core listening at 48 kHz takes. A rendered pass is
// handed out at the pace of real time by a stand-in for the sound device,
// into the real window (offscreen): capture thread, decoder, day log,
// waterfall and the input box's refresh all run as they do for a user.
// Also times appending a heard line to a box of 100 frames and of 100,000 lines.

#include "listening/listener.h"
#include "live/sample_input.h"
#include "live/stand_in_sound.h"
#include "tools/beacon_audio/beacon_audio_renderer.h"
#include "tools/beacon_audio/sample_beacon_lines.h"
#include "window/form1.h"
#include "window/listen_window.h"

#include <CLI/CLI.hpp>

#include <QApplication>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextBlock>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// User plus system time of the whole process, all threads together, so capture and decoding are
// included wherever they run. Only the difference between two calls is of use.
double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Median of 21 appends, which one slow outlier cannot move. The box is filled once before the
// clock starts, and the 21 added lines hardly change its size.
double AppendMs(int lines)
{
    vornak::window::Form1 form;
    QStringList text;
    for (int i = 0; i < lines; ++i)
        text << QStringLiteral("QZ9K/B T5A3B2C1 TW TT TT TTTT AE A5 0F F0 ZN ZN 5H 5H TT W W TT TT TT TT");
    form.findChild<QPlainTextEdit*>(QStringLiteral("Text8"))->setPlainText(text.join(QStringLiteral("\r\n")));
    std::vector<double> ms;
    for (int i = 0; i < 21; ++i) {
        const auto start = Clock::now();
        form.AppendInputLines({QStringLiteral("12:00:00 QZ9K/B E8CHTHA7 WETS DBUB E36W 0N0H 108A ZSA6 5T7E H")});
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// The decoder's own share: how far past a transmission's end the input has
// run when the decoder reports it, fed in 20 ms blocks as a device delivers.
std::vector<double> DecoderDelaysMs(const vornak::beacon_audio::Rendering& pass, double rate)
{
    std::vector<double> delays;
    std::size_t fed = 0;
    // Only a reading equal to the keyed text gives a delay, so misread transmissions are left out.
    // A line ending at 30.00 s and reported while the block up to 30.62 s is fed counts as 620 ms.
    vornak::listening::Listener listener(rate, {}, [&](const vornak::listening::Transmission& heard) {
        for (const auto& line : pass.Lines) {
            if (line.Text == heard.Text)
                delays.push_back((static_cast<double>(fed) / rate - line.EndSeconds) * 1000.0);
        }
    });
    const auto block = static_cast<std::size_t>(rate / 50);
    const std::span<const float> all(pass.Samples);
    for (std::size_t at = 0; at < all.size(); at += block) {
        const auto chunk = all.subspan(at, std::min(block, all.size() - at));
        // Set before Feed because the callback reads it while Feed runs, and the block being fed
        // already counts as delivered.
        fed = at + chunk.size();
        listener.Feed(chunk);
    }
    std::sort(delays.begin(), delays.end());
    return delays;
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the QApplication is built, which chooses its platform plugin then; later it
    // would have no effect.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    CLI::App options{"Latency and CPU of listening live in the window"};
    std::size_t count = 4;
    double wpm = 25;
    double rate = 48000;
    options.add_option("--lines", count, "Transmissions in the pass (T and E frames in turn)");
    options.add_option("--wpm", wpm, "Speed of the pass");
    options.add_option("--rate", rate, "Sample rate of the input");
    CLI11_PARSE(options, argc, argv);

    vornak::beacon_audio::RenderSettings settings;
    settings.SampleRate = rate;
    settings.Wpm = wpm;
    settings.SnrDb = 20.0;
    settings.GapSeconds = 3;
    const auto lines = vornak::beacon_audio::SampleBeaconLines(count, 7, 2);
    const auto pass = vornak::beacon_audio::RenderBeacon(lines, settings);
    const double seconds = static_cast<double>(pass.Samples.size()) / rate;
    std::printf("pass: %zu transmissions, %.0f s at %.0f Hz, %.0f WPM, 20 dB SNR, played in real time\n", count,
                seconds, rate, wpm);

    QAudioFormat format;
    format.setSampleRate(static_cast<int>(rate));
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Float);
    // Copies the samples as raw bytes, which the mono float format above describes. The two must
    // change together.
    const QByteArray bytes(reinterpret_cast<const char*>(pass.Samples.data()),
                           static_cast<qsizetype>(pass.Samples.size() * sizeof(float)));

    // Keeps the day log out of the user's own folder. It is declared before the form, so it is
    // destroyed, and its folder deleted, after the form.
    QTemporaryDir logs;
    vornak::window::Form1 form;
    form.show();
    auto* box = form.findChild<QPlainTextEdit*>(QStringLiteral("Text8"));
    vornak::window::ListenWindow* listen = form.ShowListen();
    vornak::live::LiveSettings live;
    live.DayLogFolder = logs.path().toStdString();
    listen->SetSettings(live);
    // Empty until the window asks for its sound device and the factory below runs, which is why
    // the timer tests it before use.
    std::shared_ptr<vornak::live::SampleInput::Progress> progress;
    listen->SetStandIn([&] {
        vornak::live::SampleInput::Options paced;
        paced.RealTime = true;
        auto input = std::make_unique<vornak::live::SampleInput>(bytes, format, paced);
        progress = input->Watch();
        return std::make_unique<vornak::live::StandInSound>(std::move(input), format);
    });

    // Each new line in the box: when it arrived against when its transmission ended.
    std::vector<double> latency;
    int linesSeen = 0;
    // The n-th line in the box is taken to be the n-th transmission. The time is read first, so
    // the handler's own work is not in the latency, and the loop covers several lines arriving in
    // one change.
    QObject::connect(box, &QPlainTextEdit::textChanged, [&] {
        const auto now = Clock::now();
        const int blocks = box->document()->blockCount();
        // The time and the space after it, as in "12:00:00 ", fill 9 characters. A block no longer
        // than that has no text yet and is left for the next change.
        for (; linesSeen < blocks && box->document()->findBlockByNumber(linesSeen).text().size() > 9; ++linesSeen) {
            if (static_cast<std::size_t>(linesSeen) >= pass.Lines.size())
                break;
            // Playback start plus the line's end within the pass gives the moment its keying
            // stopped. Started at 100 s with an end at 32.5 s, a line seen at 133.1 s took 600 ms.
            const auto started = Clock::time_point(std::chrono::nanoseconds(progress->StartNs.load()));
            const auto ended = started + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(pass.Lines[static_cast<std::size_t>(linesSeen)].EndSeconds));
            latency.push_back(std::chrono::duration<double, std::milli>(now - ended).count());
        }
    });

    // Both clocks start only now, so that rendering the pass and building the window stay out of
    // the CPU figure.
    const double cpuBefore = CpuSeconds();
    const auto wallBefore = Clock::now();
    listen->StartListening();
    QTimer watch;
    // Looks every 100 ms whether the input has handed out the whole pass; quitting makes exec
    // below return.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (progress && progress->Drained)
            app.quit();
    });
    watch.start(100);
    app.exec();
    // Read before listening is stopped, so that the work of stopping is not charged to listening.
    const double cpu = CpuSeconds() - cpuBefore;
    const double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
    listen->StopListening();
    // Runs the events still queued, so that any line they add to the box reaches the handler
    // before the latencies are counted.
    QCoreApplication::processEvents();

    std::printf("heard %zu of %zu lines before the pass ended\n", latency.size(), pass.Lines.size());
    if (!latency.empty()) {
        std::vector<double> sorted = latency;
        std::sort(sorted.begin(), sorted.end());
        std::printf("end of transmission to its line in the input box: median %.0f ms, worst %.0f ms (goal under 1000 ms)\n",
                    sorted[sorted.size() / 2], sorted.back());
    }
    // The same samples without window, threads or pacing. What the live figure has above this one
    // is the cost of everything around the decoder.
    const std::vector<double> decoder = DecoderDelaysMs(pass, rate);
    if (!decoder.empty()) {
        std::printf("  of which the decoder waits after the keying stops (the same pass, offline): median %.0f ms, worst %.0f ms\n",
                    decoder[decoder.size() / 2], decoder.back());
    }
    // 6 s of processor time over 200 s of listening prints as 3 %. Several busy threads could
    // bring it above 100 %.
    std::printf("CPU while listening at %.0f Hz (decoder, waterfall, window): %.1f %% of one core over %.0f s (goal under 5 %%)\n",
                rate, 100.0 * cpu / wall, wall);
    std::printf("appending one heard line: %.2f ms with 100 frames in the box, %.2f ms with 100,000 lines\n", AppendMs(100),
                AppendMs(100000));
    return 0;
}
