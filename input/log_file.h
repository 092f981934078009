#pragma once

#include "decoding/frame_store.h"

#include <cstdint>
#include <filesystem>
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
    std::uint64_t TotalLines = 0; // lines in the whole log; the store keeps the first 100
};

// Reads a log into the store (rebuilt from scratch) and writes its companion
// header file. Log lines get no colon cut, and a line that is no frame leaves
// its record empty. Nothing here ends the program: failures come back in the
// result with the system's reason.
LogLoadResult LoadLogFile(FrameStore& store, const std::filesystem::path& path);

} // namespace vornak
