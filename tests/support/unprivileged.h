#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <type_traits>

namespace vornak::child_process {

// Runs `work` in a forked child and hands back what it returned. When this
// process is root (as in CI), the child first becomes the unprivileged user
// "nobody", so that permission bits stop it as they stop a user; otherwise it
// runs as the user it is. False when the child could not run or report.
template <class Result, class Work>
bool RunUnprivileged(Work&& work, Result& result)
{
    static_assert(std::is_trivially_copyable_v<Result>);
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return false;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        if (::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            if (nobody == nullptr || ::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 ||
                ::setuid(nobody->pw_uid) != 0)
                ::_exit(2);
        }
        const Result done = work();
        ::_exit(::write(pipeFds[1], &done, sizeof done) == sizeof done ? 0 : 1);
    }
    ::close(pipeFds[1]);
    const bool read = pid > 0 && ::read(pipeFds[0], &result, sizeof result) == sizeof result;
    ::close(pipeFds[0]);
    int status = 0;
    const bool exited = pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
                        WEXITSTATUS(status) == 0;
    return read && exited;
}

} // namespace vornak::child_process
