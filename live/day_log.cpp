/*
 * Appends text lines to one file per UTC day, in a folder created on demand. Append derives the
 * path from the time heard, then creates the folder, opens, writes, syncs and closes, keeping no
 * file open between calls. The first step that fails decides the outcome, and the path is filled
 * in even then.
 */
#include "day_log.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>

#include <unistd.h>

namespace vornak::live {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

std::filesystem::path DefaultDayLogFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    if (data != nullptr && std::filesystem::path(data).is_absolute()) {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        // Without HOME the folder is relative to the working directory.
        base = std::filesystem::path(home != nullptr ? home : ".") / ".local" / "share";
    }
    return base / "vornak-decoder";
}

DayLog::DayLog(std::filesystem::path folder)
    : folder_(std::move(folder))
{
}

std::filesystem::path DayLog::PathFor(std::chrono::system_clock::time_point when) const
{
    const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(when)};
    char name[32];
    std::snprintf(name, sizeof name, "%04d-%02u-%02u.txt", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return folder_ / name;
}

DayLogResult DayLog::Append(std::chrono::system_clock::time_point heardAt, std::string_view line) const
{
    DayLogResult result;
    result.Path = PathFor(heardAt);

    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) {
        result.Outcome = DayLogOutcome::CannotCreateFolder;
        result.Reason = error.message();
        return result;
    }

    // Binary append keeps earlier lines and writes CR LF unchanged; the owner closes the file on
    // every return.
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(result.Path.c_str(), "ab"));
    if (!file) {
        result.Outcome = DayLogOutcome::CannotOpen;
        result.Reason = std::strerror(errno);
        return result;
    }
    // The order matters: fflush hands the C library's buffer to the system, and only then can
    // fsync push it to the disk.
    const bool written = std::fwrite(line.data(), 1, line.size(), file.get()) == line.size() &&
                         std::fwrite("\r\n", 1, 2, file.get()) == 2 && std::fflush(file.get()) == 0 &&
                         ::fsync(::fileno(file.get())) == 0;
    if (!written) {
        result.Outcome = DayLogOutcome::CannotWrite;
        // Read while the file is still open, since closing it could change errno.
        result.Reason = std::strerror(errno);
    }
    return result;
}

} // namespace vornak::live
