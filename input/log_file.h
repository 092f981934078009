#pragma once

#include "decoding/frame_store.h"

#include <cstdint>
#include <filesystem>
#include <stop_token>
#include <system_error>

namespace vornak {

enum class LogReadOutcome {
    Read,
    CannotOpen, // missing, a folder, no permission...
    ReadFailed, // opened, but a read failed part way; the store holds the lines before it
};

enum class CompanionOutcome {
    Written,
    SameAsLog,   // the log itself is named like its companion (beacon.info): never overwritten
    CannotWrite, // read-only or missing folder, no permission...; the log is read all the same
    NotAttempted, // the log could not be opened
};

struct LogLoadResult {
    LogReadOutcome Read = LogReadOutcome::Read;
    std::error_code ReadError;
    CompanionOutcome Companion = CompanionOutcome::NotAttempted;
    std::error_code CompanionError;
    std::filesystem::path CompanionPath;
    // Lines as the "first 100 of N" notice counts them (see LoadLineCount).
    // After LoadLogHead only the lines up to the store's room are counted.
    std::uint64_t TotalLines = 0;
    // LoadLogHead: a line that holds something follows the last record.
    bool MoreLinesFollow = false;
};

// Reads a log into the store (rebuilt from scratch) and writes its companion
// header file. Log lines get no colon cut, and a line that is no frame leaves
// its record empty. Nothing here ends the program: failures come back in the
// result with the system's reason.
LogLoadResult LoadLogFile(FrameStore& store, const std::filesystem::path& path);

// The same, but reading stops once the store is full and one more line that
// holds something has been seen (MoreLinesFollow), so the time taken does not
// grow with the log. CountLogLines gives the total later.
LogLoadResult LoadLogHead(FrameStore& store, const std::filesystem::path& path);

struct LogLineCount {
    std::uint64_t TotalLines = 0; // as LoadLogFile reports them
    std::error_code Error;        // cannot open, a failed read, or operation_canceled when stopped
};

// Counts a log's lines as LoadLogFile's notice does, without decoding or
// writing anything; for a window that counts a huge log on another thread.
// Stops soon after `stop` is requested.
LogLineCount CountLogLines(const std::filesystem::path& path, std::stop_token stop);

} // namespace vornak
