#pragma once

#include "line_splitter.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stop_token>
#include <system_error>
#include <vector>

namespace vornak {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Opens a log for reading, or says why not. A folder is refused here: fopen
// opens one on this platform and fails only at the first read.
inline std::error_code OpenForReading(const std::filesystem::path& path, FileHandle& file)
{
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored))
        return std::make_error_code(std::errc::is_a_directory);
    errno = 0;
    file.reset(std::fopen(path.c_str(), "rb"));
    if (!file)
        return {errno != 0 ? errno : ENOENT, std::generic_category()};
    return {};
}

// Reads a file's lines (CR LF, LF or CR ends one; a final break opens no
// further line) in fixed-size chunks, so memory stays flat on any size of log.
// Returns the system's reason when a read fails; the lines before it have been
// handed on by then. A handler that returns false ends the reading early
// (with no error), and so does a stop request, checked between chunks
// (operation_canceled).
template <class OnLine>
std::error_code ReadLines(std::FILE* file, OnLine&& onLine, std::stop_token stop = {})
{
    constexpr std::size_t kChunkBytes = 256 * 1024;
    std::vector<char> buffer(kChunkBytes);
    LineSplitter splitter;
    for (;;) {
        if (stop.stop_requested())
            return std::make_error_code(std::errc::operation_canceled);
        const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file);
        if (got > 0 && !splitter.Feed(std::string_view(buffer.data(), got), onLine))
            return {};
        if (got < buffer.size()) {
            if (std::ferror(file)) {
                const int reason = errno != 0 ? errno : EIO;
                splitter.Finish(FinalBreak::EndsLastLine, onLine);
                return {reason, std::generic_category()};
            }
            if (std::feof(file))
                break;
        }
    }
    splitter.Finish(FinalBreak::EndsLastLine, onLine);
    return {};
}

} // namespace vornak
