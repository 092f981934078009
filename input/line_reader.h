#pragma once

#include "line_splitter.h"

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <vector>

namespace vornak {

// Reads a file's lines (CR LF, LF or CR ends one; a final break opens no
// further line) in fixed-size chunks, so memory stays flat on any size of log.
// Returns the system's reason when a read fails; the lines before it have been
// handed on by then.
template <class OnLine>
std::error_code ReadLines(std::FILE* file, OnLine&& onLine)
{
    constexpr std::size_t kChunkBytes = 256 * 1024;
    std::vector<char> buffer(kChunkBytes);
    LineSplitter splitter;
    for (;;) {
        const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file);
        if (got > 0)
            splitter.Feed(std::string_view(buffer.data(), got), onLine);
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
