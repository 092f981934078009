#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace vornak::live {

// Where the day logs live: $XDG_DATA_HOME/vornak-decoder, or
// ~/.local/share/vornak-decoder when XDG_DATA_HOME is unset or not absolute.
std::filesystem::path DefaultDayLogFolder();

enum class DayLogOutcome {
    Written,
    CannotCreateFolder,
    CannotOpen,
    CannotWrite,
};

struct DayLogResult {
    DayLogOutcome Outcome = DayLogOutcome::Written;
    std::filesystem::path Path;
    std::string Reason; // the system's words, when not written
};

// One text file per UTC day ("2026-12-13.txt"), one heard line per line with
// CR LF, as File / Open reads logs. Every line is written and flushed to the
// system at once, and the file closed again, so a crash or a pulled plug
// loses nothing already heard.
class DayLog {
public:
    explicit DayLog(std::filesystem::path folder);

    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path PathFor(std::chrono::system_clock::time_point when) const;

    DayLogResult Append(std::chrono::system_clock::time_point heardAt, std::string_view line) const;

private:
    std::filesystem::path folder_;
};

} // namespace vornak::live
