#pragma once

#include "program_identity.h"

#include <filesystem>
#include <string_view>
#include <system_error>

namespace vornak {

// The three-line header written beside every opened log, CR LF line ends.
std::string_view CompanionFileText();

// The companion of a log: in the log's own folder, named after the log's file
// name up to its first dot, plus ".info" (beacon.txt -> beacon.info,
// pass.2013.txt -> pass.info, beacon -> beacon.info). Dots in folder names
// never count.
std::filesystem::path CompanionPathFor(const std::filesystem::path& log);

// Creates or overwrites the companion file at `path`. A symbolic link or a
// file with other hard links in its place is left alone and reported.
std::error_code WriteCompanionFile(const std::filesystem::path& path);

} // namespace vornak
