#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vornak::listen {

struct ListenOptions {
    std::string Recording;           // "-" reads standard input
    bool Raw = false;                // signed 16-bit mono samples instead of an audio file
    double RawRate = 0;              // with Raw
    bool Timestamps = false;         // a clock time ahead of each line
    std::optional<std::int64_t> StartMs; // the recording's start, milliseconds since 1970 UTC
    bool JsonLines = false;
    std::optional<double> PitchHz;
    std::optional<double> Wpm;
};

// Parses the command line. Returns the exit status to end with when the
// program should stop here (0 after --help or --version, 2 for a usage
// error, with one line on standard error), else -1.
int ParseListenOptions(int argc, char** argv, ListenOptions& options);

} // namespace vornak::listen
