/*
 * Writes a fixed text to a file beside a log. CompanionPathFor derives the path from the log's,
 * and WriteCompanionFile puts CompanionFileText there, returning the first error met or an empty
 * code on success.
 */
#include "companion_file.h"

#include <cerrno>
#include <cstdio>
#include <string>

namespace vornak {

std::string_view CompanionFileText()
{
    // Static, so the returned view stays valid after the call.
    static const std::string text = std::string(kProgramTitle) + "   " + std::string(kAuthorCredit) +
                                     "\r\n" + std::string(58, '=') + "\r\n" + "\r\n";
    return text;
}

std::filesystem::path CompanionPathFor(const std::filesystem::path& log)
{
    std::string name = log.filename().string();
    // Cuts at the first dot: "beacon.07.txt" gives "beacon.info". Without a dot the whole name is
    // kept.
    name = name.substr(0, name.find('.')) + ".info";
    return log.parent_path() / name;
}

std::error_code WriteCompanionFile(const std::filesystem::path& path)
{
    // Opening for writing would follow a link to wherever it points, or empty
    // a file shared with another folder: only a plain file of our own is written.
    std::error_code ignored;
    const auto status = std::filesystem::symlink_status(path, ignored);
    if (std::filesystem::is_symlink(status))
        return std::make_error_code(std::errc::too_many_symbolic_link_levels);
    if (std::filesystem::is_regular_file(status) && std::filesystem::hard_link_count(path, ignored) > 1)
        return std::make_error_code(std::errc::file_exists);

    auto reason = [] { return std::error_code(errno != 0 ? errno : EIO, std::generic_category()); };
    // Cleared so that reason() does not report a value left by an earlier call.
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return reason();
    const std::string_view text = CompanionFileText();
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    std::error_code error = written ? std::error_code{} : reason();
    // fclose flushes buffered bytes, so a full disk may show up here first.
    if (std::fclose(file) != 0 && !error)
        error = reason();
    return error;
}

} // namespace vornak
