#include "log_file.h"

#include "companion_file.h"
#include "decoding/beacon_line.h"
#include "line_reader.h"


namespace vornak {
namespace {

bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    if (a == b)
        return true;
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

} // namespace

LogLoadResult LoadLogFile(FrameStore& store, const std::filesystem::path& path)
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
    std::string normalised;
    result.ReadError = ReadLines(file.get(), [&](const SplitLine& line) {
        ++result.TotalLines;
        FrameRecord* record = store.AddLine();
        if (record == nullptr || line.Cut)
            return;
        NormaliseLineInto(line.Text, false, normalised);
        StoreBeaconLine(normalised, *record);
    });
    if (result.ReadError)
        result.Read = LogReadOutcome::ReadFailed;
    return result;
}

} // namespace vornak
