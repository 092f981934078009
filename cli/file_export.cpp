/*
 * Runs one export as a chain in which each step depends on the one before. ExportToFile makes a
 * temporary file, WriteSource pushes the source through the chosen writer into it, and the result
 * is flushed, synced, closed and renamed. Failures travel as an outcome paired with a system error
 * code, so the first one decides what the caller sees.
 */
#include "file_export.h"

#include "csv_writer.h"
#include "jsonl_writer.h"
#include "log_export.h"

#include "input/line_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>

namespace vornak::exporter {
namespace {

std::error_code LastError()
{
    // An error_code of 0 would read as success where callers test it, so EIO stands in when a
    // failed call left errno at 0.
    return {errno != 0 ? errno : EIO, std::generic_category()};
}

// A new file beside `target`, hidden and unique to this process and call.
// Made with open() rather than mkstemp so that its permissions follow the
// umask like any other file the user saves.
std::error_code CreateTemporary(const std::filesystem::path& target, std::filesystem::path& temporary, int& fd)
{
    static std::atomic<unsigned> counter{0};
    // A bare file name has an empty parent path. The temporary file must share the target's
    // folder, because rename() cannot move a file between file systems.
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        // For out.csv in process 812 with the counter at 2 this gives ./.out.csv.part-812-2.
        temporary = folder / ("." + target.filename().string() + ".part-" + std::to_string(::getpid()) + "-" +
                              std::to_string(counter++));
        errno = 0;
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return {};
        // Only a name already taken is worth another try, with the next counter value; a missing
        // folder or permission would fail again.
        if (errno != EEXIST)
            return LastError();
    }
    return std::make_error_code(std::errc::file_exists);
}

struct Written {
    FileExportOutcome Outcome = FileExportOutcome::Written;
    std::error_code Reason;
};

Written WriteSource(const ExportSource& source, Format format, std::FILE* out)
{
    // The writer keeps a reference to the sink, so the sink is declared first and destroyed last.
    OutputSink sink(out);
    std::unique_ptr<RecordWriter> writer;
    if (format == Format::JsonLines)
        writer = std::make_unique<JsonLinesWriter>(sink);
    else
        writer = std::make_unique<CsvWriter>(sink);

    try {
        if (const auto* pasted = std::get_if<PastedTextSource>(&source)) {
            ExportOptions options;
            options.CutAtCallSign = true;
            ExportText(pasted->Text, options, *writer, {});
            return {};
        }
        FileHandle log;
        if (const std::error_code error = OpenForReading(std::get<LogFileSource>(source).Path, log))
            return {FileExportOutcome::CannotReadLog, error};
        // A read error can arrive after rows have been written; the caller then discards the
        // partial file.
        if (const std::error_code error = ExportLog(log.get(), ExportOptions{}, *writer, {}))
            return {FileExportOutcome::CannotReadLog, error};
        return {};
    } catch (const WriteFailed& failure) {
        // Output failures arrive as exceptions and read failures as returned codes, which keeps
        // the two outcomes apart.
        return {FileExportOutcome::CannotWrite, failure.Reason};
    }
}

} // namespace

FileExportResult ExportToFile(const ExportSource& source, Format format, const std::filesystem::path& target)
{
    std::filesystem::path temporary;
    int fd = -1;
    if (const std::error_code error = CreateTemporary(target, temporary, fd))
        return {FileExportOutcome::CannotCreateFile, error};
    std::FILE* out = ::fdopen(fd, "wb");
    if (out == nullptr) {
        // Saved first, since close() and unlink() may change errno. Without a stream the
        // descriptor must be closed by hand; otherwise fclose() closes it.
        const std::error_code error = LastError();
        ::close(fd);
        ::unlink(temporary.c_str());
        return {FileExportOutcome::CannotCreateFile, error};
    }

    Written written = WriteSource(source, format, out);
    // The data must be on the disk before the rename makes it the target:
    // otherwise a crash could leave an empty file under the chosen name.
    errno = 0;
    // fsync() covers only what the kernel already has, so the stdio buffer is flushed before it.
    if (written.Outcome == FileExportOutcome::Written && (std::fflush(out) != 0 || ::fsync(::fileno(out)) != 0))
        written = {FileExportOutcome::CannotWrite, LastError()};
    errno = 0;
    // The stream is closed even after a failure, but an error here counts only if nothing failed
    // earlier, so the first reason is kept.
    if (std::fclose(out) != 0 && written.Outcome == FileExportOutcome::Written)
        written = {FileExportOutcome::CannotWrite, LastError()};

    if (written.Outcome == FileExportOutcome::Written) {
        errno = 0;
        if (std::rename(temporary.c_str(), target.c_str()) == 0)
            return {};
        written = {FileExportOutcome::CannotReplace, LastError()};
    }
    ::unlink(temporary.c_str());
    return {written.Outcome, written.Reason};
}

} // namespace vornak::exporter
