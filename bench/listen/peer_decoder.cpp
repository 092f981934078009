/*
 * Runs multimon-ng as a child process on a WAV file, collects its standard output through a pipe,
 * and cuts that stream into lines that ScoreByText can score. RunMultimon reports trouble only
 * through Ran, which stays false unless the child exits with status 0, so callers check it before
 * using the output.
 */
#include "peer_decoder.h"

#include "decoding/beacon_line.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace vornak::listen_bench {

PeerRun RunMultimon(const std::filesystem::path& wav, double dotMs)
{
    PeerRun run;
    int ends[2];
    if (::pipe(ends) != 0)
        return run;
    // Rounded to whole milliseconds: 22 WPM gives 54.5, passed as 55.
    const std::string dot = std::to_string(static_cast<int>(dotMs + 0.5));
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(ends[1], 1);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        ::close(ends[0]);
        ::execlp("multimon-ng", "multimon-ng", "-q", "-m", "-t", "wav", "-a", "MORSE_CW", "-d", dot.c_str(),
                 "-g", dot.c_str(), "-y", wav.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ends[1]);
    // The output is read to its end before the wait: a child with more to say than the pipe holds
    // would otherwise block forever. The end is seen only because the parent has closed its own
    // write end.
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(ends[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        run.Output.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(ends[0]);
    int status = 0;
    rusage usage{};
    // A failed exec exits with 127 and a failed fork gives -1; both leave Ran false.
    if (pid > 0 && ::wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        run.Ran = true;
        run.CpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    return run;
}

std::vector<PrintedLine> SplitAtCallSign(std::string_view output)
{
    std::vector<PrintedLine> lines;
    std::string line;
    auto close = [&] {
        if (!line.empty())
            lines.push_back({line});
        line.clear();
    };
    std::size_t at = 0;
    while (at < output.size()) {
        const std::size_t start = output.find_first_not_of(" \r\n", at);
        if (start == std::string_view::npos)
            break;
        std::size_t end = output.find_first_of(" \r\n", start);
        if (end == std::string_view::npos)
            end = output.size();
        const std::string_view word = output.substr(start, end - start);
        // The call sign opens a line; one whose start it garbled (while its
        // threshold settles, say) still ends in "/B".
        if (word == kCallSign || (word.size() >= 2 && word.substr(word.size() - 2) == "/B")) {
            close();
            // A garbled call sign is replaced by the proper one: "AB X/B T1 2" becomes the line
            // "AB" and a line of the call sign and "T1 2".
            line = kCallSign;
        } else {
            line += (line.empty() ? "" : " ") + std::string(word);
        }
        at = end;
    }
    close();
    return lines;
}

} // namespace vornak::listen_bench
