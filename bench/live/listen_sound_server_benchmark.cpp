// Listening as a user does, timed from outside: a rendered pass played
// through a PulseAudio server of this benchmark's own (a null sink, its
// monitor offered as an input) into the real vornak-decoder on a virtual X
// screen, told through its keys to open File / Listen and Start. For each
// transmission: from the moment its keying ends at the sink to its line in
// the day log (the file changing) and in the input box (the program's
// "vornak.heard" log, written once the box and the records have it).
// Prints figures, never a test; about 40 s per transmission.
//
//   bench_listen_sound_server [--lines 12] [--wpm 25] [--snr 20] [--program path]
//
// Without a display it runs itself again under xvfb-run.

#include "tools/beacon_audio/beacon_audio_renderer.h"
#include "tools/beacon_audio/sample_beacon_lines.h"

#include <CLI/CLI.hpp>

#include <pulse/error.h>
#include <pulse/simple.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Handed to posix_spawnp, so whatever main sets or unsets in its environment reaches each program
// started afterwards.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// The null sink in main is loaded with the same rate written out in its argument; change both
// together, or the server has to resample the pass.
constexpr double kRate = 48000;

// A line as it arrived somewhere, and when.
struct Arrival {
    Clock::time_point At;
    std::string Line; // "12:34:56 QZ9K/B ..."
};

// Filled by a reader thread while main runs, hence the lock. Get hands out a copy, so the caller
// can walk it without holding the lock.
class Arrivals {
public:
    void Add(std::string line)
    {
        // Taken before the lock, so that waiting for another thread does not make the line look
        // later than it was.
        const auto now = Clock::now();
        const std::lock_guard lock(mutex_);
        lines_.push_back({now, std::move(line)});
    }
    std::vector<Arrival> Get() const
    {
        const std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Arrival> lines_;
};

// Runs a program with the given environment additions; its standard error
// (and output) into `errFd` when given, else into /dev/null.
pid_t Spawn(const std::vector<std::string>& argv, int errFd = -1)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (errFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
        posix_spawn_file_actions_adddup2(&actions, errFd, STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    // The pointers lead into `argv`, which outlives the spawn call. The list has to end with a
    // null pointer, and the call's signature asks for non-const characters, though it does not
    // change them.
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", args[0]);
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits for the program to end and gives its exit code; one ended by a signal counts as 1.
int Run(const std::vector<std::string>& argv)
{
    const pid_t pid = Spawn(argv);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

// Goes through a shell, so pipelines work. The text keeps its newline, and it is empty when the
// command printed nothing, which main reads as a window not found.
std::string Output(const std::string& command)
{
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            text.append(buffer, got);
        pclose(pipe);
    }
    return text;
}

// Does not return, so callers go on without a branch of their own after it.
void Fail(const std::string& what)
{
    std::fprintf(stderr, "bench_listen_sound_server: %s\n", what.c_str());
    std::exit(1);
}

// Tries the command every 100 ms until it succeeds. For a pipeline the status is that of its last
// command, so "... | grep -q x" waits until x appears. The limit is checked between tries and does
// not cut a running command short.
bool WaitFor(const std::string& command, double seconds)
{
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
        if (std::system((command + " >/dev/null 2>&1").c_str()) == 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// Lines the program writes to its standard error, as they come.
void ReadMarks(int fd, Arrivals& box)
{
    static const std::string kMark = "in the input box: ";
    std::string pending;
    char buffer[4096];
    ssize_t got = 0;
    // Ends when read gives 0, which happens only once every copy of the pipe's write end is
    // closed: main's own and the program's.
    while ((got = read(fd, buffer, sizeof buffer)) > 0) {
        // A read may stop in the middle of a line or bring several. The unfinished rest stays in
        // `pending` until its newline comes.
        pending.append(buffer, static_cast<std::size_t>(got));
        std::size_t end = 0;
        while ((end = pending.find('\n')) != std::string::npos) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (const auto at = line.find(kMark); at != std::string::npos)
                box.Add(line.substr(at + kMark.size()));
        }
    }
}

// Lines appended to any day log in `folder`, as the file changes.
void WatchDayLogs(const fs::path& folder, Arrivals& log, const std::atomic<bool>& stop)
{
    // Non-blocking, so that the loop can notice `stop` between reads. The 1 ms sleep is then about
    // all that polling adds to an arrival time.
    const int watch = inotify_init1(IN_NONBLOCK);
    inotify_add_watch(watch, folder.c_str(), IN_MODIFY | IN_CREATE);
    std::map<fs::path, std::string> seen; // what each file held
    char events[4096];
    while (!stop) {
        if (read(watch, events, sizeof events) <= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        // The events only tell that something changed. Their contents are not looked at; every
        // file is read again and compared with what was seen of it.
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::ifstream file(entry.path(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            // A file met for the first time gets an empty entry, so all its whole lines count as
            // new.
            std::string& before = seen[entry.path()];
            if (text.size() <= before.size())
                continue;
            std::string added = text.substr(before.size());
            // Only whole lines; the rest comes with the next change.
            const std::size_t whole = added.rfind('\n');
            if (whole == std::string::npos)
                continue;
            added.resize(whole + 1);
            before += added;
            std::size_t from = 0, end = 0;
            while ((end = added.find('\n', from)) != std::string::npos) {
                std::string line = added.substr(from, end - from);
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                log.Add(line);
                from = end + 1;
            }
        }
    }
    close(watch);
}

struct Figures {
    std::vector<double> Ms;
    void Print(const char* what) const
    {
        if (Ms.empty()) {
            std::printf("  %s: none\n", what);
            return;
        }
        std::vector<double> sorted = Ms;
        std::sort(sorted.begin(), sorted.end());
        // The middle value, or the mean of the two middle ones: 400, 500, 600 and 900 ms give 550.
        const double median = sorted.size() % 2 == 1 ? sorted[sorted.size() / 2]
                                                    : (sorted[sorted.size() / 2 - 1] + sorted[sorted.size() / 2]) / 2;
        std::printf("  %s: median %.0f ms, worst %.0f ms over %zu\n", what, median, sorted.back(), sorted.size());
    }
};

} // namespace

int main(int argc, char** argv)
{
    CLI::App options{"Listening through a real sound server into the real program: latency of each line"};
    std::size_t count = 12;
    double wpm = 25;
    double snr = 20;
    std::string program = VORNAK_DECODER_PATH;
    options.add_option("--lines", count, "Transmissions in the pass (T and E frames in turn)");
    options.add_option("--wpm", wpm, "Speed of the pass");
    options.add_option("--snr", snr, "SNR of the pass in 2,500 Hz, dB");
    options.add_option("--program", program, "The vornak-decoder to listen with");
    CLI11_PARSE(options, argc, argv);

    // xvfb-run sets DISPLAY for the program it starts, so the second run passes this test and does
    // not start itself again.
    if (std::getenv("DISPLAY") == nullptr || *std::getenv("DISPLAY") == '\0') {
        std::vector<std::string> again = {"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"};
        for (int i = 0; i < argc; ++i)
            again.emplace_back(argv[i]);
        std::vector<char*> args;
        // Taken only after `again` is complete, since adding to the vector could move the strings
        // and leave the pointers dangling.
        for (std::string& arg : again)
            args.push_back(arg.data());
        args.push_back(nullptr);
        unsetenv("QT_QPA_PLATFORM");
        // Replaces this process and returns only on failure, so the message below appears only
        // then.
        execvp(args[0], args.data());
        Fail("no display, and xvfb-run could not be started");
    }

    // A sound server of our own, in folders of our own (as the end-to-end test).
    char pattern[] = "/tmp/vornak-latency.XXXXXX";
    // mkdtemp writes the folder's real name over the X's, so the pattern must be a writable array.
    const fs::path work = mkdtemp(pattern);
    for (const char* folder : {"run", "home/.config/pulse", "data/vornak-decoder"})
        fs::create_directories(work / folder);
    fs::permissions(work / "run", fs::perms::owner_all);
    // Without this a client such as pactl could start a server of its own, and the wait below
    // would then succeed on the wrong one.
    std::ofstream(work / "home/.config/pulse/client.conf") << "autospawn = no\n";
    setenv("XDG_RUNTIME_DIR", (work / "run").c_str(), 1);
    setenv("HOME", (work / "home").c_str(), 1);
    setenv("XDG_DATA_HOME", (work / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (work / "home/.config").c_str(), 1);
    // With no server address in the environment, clients look for the socket under the runtime
    // folder set above, where this benchmark's server puts it.
    unsetenv("PULSE_SERVER");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    unsetenv("QT_QPA_PLATFORM");

    // Kept in the foreground so that the pid is the server's own and can be signalled at the end.
    // The remapped source offers the sink's monitor as an ordinary input.
    const pid_t server = Spawn({"pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit", "-n",
                                "--use-pid-file=no", "--system=no", "--load=module-native-protocol-unix auth-anonymous=1",
                                "--load=module-null-sink sink_name=vornak_pass rate=48000 channels=1",
                                "--load=module-remap-source master=vornak_pass.monitor source_name=vornak_input "
                                "source_properties=device.description=Receiver"});
    if (!WaitFor("pactl info", 10))
        Fail("the sound server did not start");
    Run({"pactl", "set-default-sink", "vornak_pass"});
    Run({"pactl", "set-default-source", "vornak_input"});

    vornak::beacon_audio::RenderSettings settings;
    settings.SampleRate = kRate;
    settings.Wpm = wpm;
    settings.PitchHz = 800;
    settings.SnrDb = snr;
    settings.GapSeconds = 3;
    const auto lines = vornak::beacon_audio::SampleBeaconLines(count, 7, 2);
    const auto pass = vornak::beacon_audio::RenderBeacon(lines, settings);
    std::printf("pass: %zu transmissions, %.0f s at 48 kHz, %.0f WPM, %.0f dB SNR, played through PulseAudio\n", count,
                static_cast<double>(pass.Samples.size()) / kRate, wpm, snr);

    // The program, its heard lines logged to a pipe read as they come.
    setenv("QT_LOGGING_RULES", "vornak.heard.debug=true", 1);
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        Fail("no pipe");
    const pid_t decoder = Spawn({program}, pipeFds[1]);
    // The program holds its own copy. If this one stayed open, ReadMarks would never see the end
    // of the pipe and joining its thread would hang.
    close(pipeFds[1]);
    Arrivals box;
    Arrivals dayLog;
    std::thread marks(ReadMarks, pipeFds[0], std::ref(box));
    std::atomic<bool> stopWatching{false};
    std::thread watcher(WatchDayLogs, work / "data/vornak-decoder", std::ref(dayLog), std::cref(stopWatching));

    // xdotool waits for the window itself, and timeout ends that wait after 30 s. Only the first
    // match is used.
    const std::string main = Output("timeout 30 xdotool search --sync --onlyvisible --name '^Vornak-1 CW Telemetry Decoder' | head -n 1");
    if (main.empty())
        Fail("the main window did not appear");
    Run({"xdotool", "windowfocus", "--sync", main.substr(0, main.find('\n'))});
    Run({"xdotool", "key", "--clearmodifiers", "ctrl+l"});
    const std::string listen = Output("timeout 20 xdotool search --sync --onlyvisible --name '^Listen$' | head -n 1");
    if (listen.empty())
        Fail("the Listen window did not open");
    bool recording = false;
    // A key press can come before the window is ready for it, so it is repeated, but only while no
    // recording stream shows at the server. The pass must not start earlier, or its beginning
    // would go unheard.
    for (int attempt = 0; attempt < 10 && !recording; ++attempt) {
        Run({"xdotool", "windowfocus", "--sync", listen.substr(0, listen.find('\n'))});
        Run({"xdotool", "key", "--clearmodifiers", "alt+s"});
        recording = WaitFor("pactl list short source-outputs | grep -q protocol-native", 1);
    }
    if (!recording)
        Fail("Start in the Listen window did not start recording");

    // Played in 20 ms blocks; after each, the server says how long until the
    // last sample written is played, so sample n sounds at that moment less
    // the samples after it.
    pa_sample_spec format{PA_SAMPLE_FLOAT32LE, static_cast<uint32_t>(kRate), 1};
    pa_buffer_attr buffer{};
    buffer.maxlength = static_cast<uint32_t>(-1);
    // A tenth of a second: 4,800 samples of 4 bytes, 19,200 bytes. The fields set to -1 leave the
    // choice to the server. A short buffer makes the writes below block and so keeps them close to
    // real time.
    buffer.tlength = static_cast<uint32_t>(kRate * 0.1) * 4;
    buffer.prebuf = static_cast<uint32_t>(-1);
    buffer.minreq = static_cast<uint32_t>(-1);
    buffer.fragsize = static_cast<uint32_t>(-1);
    int error = 0;
    pa_simple* player = pa_simple_new(nullptr, "bench_listen_sound_server", PA_STREAM_PLAYBACK, "vornak_pass", "pass",
                                      &format, nullptr, &buffer, &error);
    if (player == nullptr)
        Fail(std::string("cannot play into the sound server: ") + pa_strerror(error));
    std::vector<Clock::time_point> ends(pass.Lines.size());
    std::vector<bool> endKnown(pass.Lines.size(), false);
    const auto block = static_cast<std::size_t>(kRate / 50);
    for (std::size_t at = 0; at < pass.Samples.size(); at += block) {
        const std::size_t size = std::min(block, pass.Samples.size() - at);
        if (pa_simple_write(player, pass.Samples.data() + at, size * sizeof(float), &error) < 0)
            Fail(std::string("playing failed: ") + pa_strerror(error));
        const auto now = Clock::now();
        const pa_usec_t latency = pa_simple_get_latency(player, &error);
        const double written = static_cast<double>(at + size);
        for (std::size_t i = 0; i < pass.Lines.size(); ++i) {
            const double end = pass.Lines[i].EndSeconds * kRate;
            // Each end is fixed once, by the first block that reaches it, when the latency just
            // read is closest to the moment it describes.
            if (!endKnown[i] && end <= written) {
                endKnown[i] = true;
                // With 96,000 samples written, an end at sample 95,520 lies 10 ms before the last
                // one. At a latency of 100 ms it sounds 90 ms from now, so the stored time may
                // still be ahead.
                ends[i] = now + std::chrono::microseconds(latency) -
                          std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>((written - end) / kRate));
            }
        }
    }
    pa_simple_drain(player, &error);
    pa_simple_free(player);
    // Leaves time for the last transmission to be decoded and logged before the program is told to
    // quit.
    std::this_thread::sleep_for(std::chrono::seconds(3));

    Run({"xdotool", "windowfocus", "--sync", main.substr(0, main.find('\n'))});
    Run({"xdotool", "key", "--clearmodifiers", "ctrl+q"});
    for (int i = 0; i < 50 && waitpid(decoder, nullptr, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Gives 0 only while the program still runs. Had the loop above already collected it, this
    // call would fail with -1 and no signal would be sent.
    if (waitpid(decoder, nullptr, WNOHANG) == 0) {
        kill(decoder, SIGTERM);
        waitpid(decoder, nullptr, 0);
    }
    // Comes after the program has ended, because only then does the pipe close and the reader
    // finish.
    marks.join();
    stopWatching = true;
    watcher.join();
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    // Only after the watcher has been joined: it lists a folder in here, and the listing throws if
    // the folder is gone.
    fs::remove_all(work);

    // Each line belongs to the transmission that ended last before it came:
    // none is reported before its end, and each well before the next ends.
    const auto owner = [&](const Arrival& arrival, std::vector<bool>& taken) -> std::optional<std::size_t> {
        std::optional<std::size_t> best;
        for (std::size_t i = 0; i < ends.size(); ++i) {
            if (endKnown[i] && !taken[i] && ends[i] <= arrival.At && (!best || ends[i] > ends[*best]))
                best = i;
        }
        if (best)
            taken[*best] = true;
        return best;
    };
    std::vector<std::optional<double>> boxMs(ends.size()), logMs(ends.size());
    std::vector<std::string> heardText(ends.size());
    // Box and day log each get their own list, as the same transmission should arrive once in
    // both.
    std::vector<bool> takenBox(ends.size(), false), takenLog(ends.size(), false);
    for (const Arrival& arrival : box.Get()) {
        if (const auto i = owner(arrival, takenBox)) {
            boxMs[*i] = std::chrono::duration<double, std::milli>(arrival.At - ends[*i]).count();
            // Drops the time and the space after it, 9 characters, so that the rest can be
            // compared with the text that was sent.
            heardText[*i] = arrival.Line.size() > 9 ? arrival.Line.substr(9) : arrival.Line;
        }
    }
    for (const Arrival& arrival : dayLog.Get()) {
        if (const auto i = owner(arrival, takenLog))
            logMs[*i] = std::chrono::duration<double, std::milli>(arrival.At - ends[*i]).count();
    }

    Figures sureLog, sureBox, allBox;
    std::printf("%-3s %-5s %-10s %12s %14s\n", "#", "frame", "heard", "to day log", "to input box");
    for (std::size_t i = 0; i < ends.size(); ++i) {
        const bool heard = boxMs[i].has_value();
        // Judged against the sent text, not by what the program claims. Of the other lines, one
        // with a question mark is listed as doubtful and the rest as wrong.
        const bool sure = heard && heardText[i] == pass.Lines[i].Text;
        // "QZ9K/B T5A3...": the frame's kind follows the call sign.
        const std::string kind = pass.Lines[i].Text.substr(7, 1);
        // A time of -1 ms stands for a line that never arrived there.
        std::printf("%-3zu %-5s %-10s %9.0f ms %11.0f ms\n", i + 1, kind.c_str(),
                    !heard ? "missed" : sure ? "sure" : heardText[i].find('?') != std::string::npos ? "doubtful" : "wrong",
                    logMs[i].value_or(-1), boxMs[i].value_or(-1));
        if (heard)
            allBox.Ms.push_back(*boxMs[i]);
        if (sure) {
            sureBox.Ms.push_back(*boxMs[i]);
            // A frame can be in the box without a day log line matched to it; it then counts in
            // the box figures alone.
            if (logMs[i])
                sureLog.Ms.push_back(*logMs[i]);
        }
    }
    std::printf("end of a transmission at the sink to its line (goal: worst under 1000 ms for sure frames):\n");
    sureLog.Print("sure frames, in the day log");
    sureBox.Print("sure frames, in the input box");
    allBox.Print("every line heard, in the input box");
    return 0;
}
