#pragma once

#include "export_options.h"

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <variant>

namespace vornak::exporter {

// What the window exports: the text of its input box (every line, split and
// cut at the call sign as pasted text is) or the log it opened last (read as
// a log, as vornak-export reads it).
struct PastedTextSource {
    std::string_view Text;
};
struct LogFileSource {
    std::filesystem::path Path;
};
using ExportSource = std::variant<PastedTextSource, LogFileSource>;

enum class FileExportOutcome {
    Written,
    CannotReadLog,    // the log could not be opened or a read failed; nothing was written
    CannotCreateFile, // no temporary file could be made beside the target (no permission, no folder...)
    CannotWrite,      // writing failed part way (disk full...); nothing was left under the target name
    CannotReplace,    // the finished file could not be given the target name
};

struct FileExportResult {
    FileExportOutcome Outcome = FileExportOutcome::Written;
    std::error_code Reason; // the system's reason when not Written
};

// Writes the source as CSV or JSON Lines to `target`, with the columns and
// writers of vornak-export. The file is written under a temporary name in the
// target's folder and renamed only when complete, so the target is either the
// whole export or left as it was; the temporary file never stays behind.
FileExportResult ExportToFile(const ExportSource& source, Format format, const std::filesystem::path& target);

} // namespace vornak::exporter
