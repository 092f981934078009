#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

namespace vornak::child_process {

struct ChildRun {
    int Status = -1;           // exit status, -1 when the child did not exit normally
    long PeakKib = 0;          // the child's peak resident memory
};

// Runs `program` with `arguments`, standard input and output from and to files,
// and reports its peak memory as the kernel measured it.
inline ChildRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                           const std::filesystem::path& in, const std::filesystem::path& out,
                           const std::filesystem::path& err)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int inFd = ::open(in.c_str(), O_RDONLY);
        const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (inFd < 0 || outFd < 0 || errFd < 0)
            ::_exit(127);
        ::dup2(inFd, 0);
        ::dup2(outFd, 1);
        ::dup2(errFd, 2);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ChildRun run;
    int status = 0;
    rusage usage{};
    if (pid > 0 && ::wait4(pid, &status, 0, &usage) == pid) {
        run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.PeakKib = usage.ru_maxrss;
    }
    return run;
}

// Runs `work` in a forked child and hands back what it returned together with
// how far the child's peak memory grew while it ran: a measure of that work
// alone, untouched by what earlier tests in this process allocated.
template <class Result, class Work>
bool RunMeasured(Work&& work, Result& result, long& peakGrowthKib)
{
    static_assert(std::is_trivially_copyable_v<Result>);
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return false;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        rusage before{};
        ::getrusage(RUSAGE_SELF, &before);
        const Result done = work();
        rusage after{};
        ::getrusage(RUSAGE_SELF, &after);
        const long growth = after.ru_maxrss - before.ru_maxrss;
        const bool sent = ::write(pipeFds[1], &done, sizeof done) == sizeof done &&
                          ::write(pipeFds[1], &growth, sizeof growth) == sizeof growth;
        ::_exit(sent ? 0 : 1);
    }
    ::close(pipeFds[1]);
    const bool read = pid > 0 && ::read(pipeFds[0], &result, sizeof result) == sizeof result &&
                      ::read(pipeFds[0], &peakGrowthKib, sizeof peakGrowthKib) == sizeof peakGrowthKib;
    ::close(pipeFds[0]);
    int status = 0;
    const bool exited = pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
                        WEXITSTATUS(status) == 0;
    return read && exited;
}

} // namespace vornak::child_process
