#pragma once

#include <string>

namespace vornak::exporter {

enum class Format { Csv, JsonLines };

struct ExportOptions {
    std::string File = "-"; // "-" reads standard input
    Format OutputFormat = Format::Csv;
    bool FramesOnly = false;    // only T and E lines
    bool CutAtCallSign = false; // the pasted-text rule: drop a clock time ahead of the call sign
};

// Parses the command line. Returns the exit status to end with when the
// program should stop here (help, version, or a usage error), else -1.
int ParseExportOptions(int argc, char** argv, ExportOptions& options);

} // namespace vornak::exporter
