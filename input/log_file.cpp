/*
 * Loads a log into a frame store, or only counts its lines, with ReadLines and LoadLineCount
 * behind both so that the totals agree. A load opens the log, settles the companion file, resets
 * the store and then decodes line by line. If the log cannot be opened, the store is left
 * untouched; a companion that cannot be written is only noted in the result.
 */
#include "log_file.h"

#include "companion_file.h"
#include "line_reader.h"
#include "load_line_count.h"

namespace vornak {
namespace {

bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    if (a == b)
        return true;
    std::error_code error;
    // An error counts as "not the same", so a companion that does not exist yet goes on to be
    // written.
    return std::filesystem::equivalent(a, b, error) && !error;
}

enum class ReadExtent { WholeLog, Head };

LogLoadResult Load(FrameStore& store, const std::filesystem::path& path, ReadExtent extent)
{
    LogLoadResult result;
    result.CompanionPath = CompanionPathFor(path);

    // Opened before the companion is written, so a log that cannot be read
    // leaves no stray companion behind.
    FileHandle file;
    if (const std::error_code error = OpenForReading(path, file)) {
        result.Read = LogReadOutcome::CannotOpen;
        result.ReadError = error;
        return result;
    }

    if (IsSameFile(result.CompanionPath, path)) {
        result.Companion = CompanionOutcome::SameAsLog;
    } else if (const std::error_code error = WriteCompanionFile(result.CompanionPath)) {
        result.Companion = CompanionOutcome::CannotWrite;
        result.CompanionError = error;
    } else {
        result.Companion = CompanionOutcome::Written;
    }

    store.BeginLoad();
    LoadLineCount count;
    result.ReadError = ReadLines(file.get(), [&](const SplitLine& line) {
        FrameRecord* record = store.AddLine();
        count.Add(line, record != nullptr);
        if (record == nullptr) {
            // Empty lines past the store's room do not stop a head load, so trailing line breaks
            // alone never set MoreLinesFollow.
            if (extent == ReadExtent::Head && (!line.Text.empty() || line.Cut)) {
                result.MoreLinesFollow = true;
                return false;
            }
            return true;
        }
        DecodeLineInto(line.Text, false, line.Cut, *record);
        // A log line that is no frame leaves its record empty, not even Raw.
        if (record->Kind == LineKind::Other)
            *record = FrameRecord{};
        return true;
    });
    // The line that stopped a head load was already counted and is taken off again: with room for
    // 100 records, the count stands at 101 and 100 is reported.
    result.TotalLines = count.Total() - (result.MoreLinesFollow ? 1 : 0);
    if (result.ReadError)
        result.Read = LogReadOutcome::ReadFailed;
    return result;
}

} // namespace

LogLoadResult LoadLogFile(FrameStore& store, const std::filesystem::path& path)
{
    return Load(store, path, ReadExtent::WholeLog);
}

LogLoadResult LoadLogHead(FrameStore& store, const std::filesystem::path& path)
{
    return Load(store, path, ReadExtent::Head);
}

LogLineCount CountLogLines(const std::filesystem::path& path, std::stop_token stop)
{
    LogLineCount result;
    FileHandle file;
    if ((result.Error = OpenForReading(path, file)))
        return result;
    LoadLineCount count;
    std::uint64_t lines = 0;
    result.Error = ReadLines(
        file.get(),
        [&](const SplitLine& line) {
            // With no store to ask, the running line number decides: up to kFrameCapacity even
            // empty lines count, as they would have become records.
            count.Add(line, ++lines <= static_cast<std::uint64_t>(kFrameCapacity));
        },
        stop);
    result.TotalLines = count.Total();
    return result;
}

} // namespace vornak
