// Any bytes as a log file on disk: opening it must leave the log as it was,
// write nothing but the companion, and fill the store line by line.
#include "decoding/beacon_line.h"
#include "decoding/frame_store.h"
#include "fuzz_check.h"
#include "input/companion_file.h"
#include "input/log_file.h"
#include "reference_lines.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace {

namespace fs = std::filesystem;
using namespace vornak;

// One folder for the whole run; emptied after every input.
const fs::path& Folder()
{
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "vornak-fuzz-log-XXXXXX").string();
        FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr);
        return fs::path(pattern);
    }();
    static const bool removedAtExit = [] {
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(Folder(), ignored);
        });
        return true;
    }();
    (void)removedAtExit;
    return folder;
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::set<fs::path> Contents(const fs::path& folder)
{
    std::set<fs::path> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename());
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FrameStore store;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // Dots in both the folder and the file name: only the file name's first dot counts.
    const fs::path folder = Folder() / "pass.2013";
    fs::create_directories(folder);
    const fs::path log = folder / "beacon.07.txt";
    std::ofstream(log, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    const LogLoadResult result = LoadLogFile(store, log);

    FUZZ_CHECK(result.Read == LogReadOutcome::Read && !result.ReadError);
    FUZZ_CHECK(result.Companion == CompanionOutcome::Written);
    FUZZ_CHECK(result.CompanionPath == folder / "beacon.info");
    FUZZ_CHECK(ReadAll(log) == bytes);
    FUZZ_CHECK(ReadAll(result.CompanionPath) == CompanionFileText());
    FUZZ_CHECK(Contents(folder) == (std::set<fs::path>{"beacon.07.txt", "beacon.info"}));
    FUZZ_CHECK(Contents(Folder()) == std::set<fs::path>{"pass.2013"});

    const auto lines = fuzzing::ReferenceLines(bytes, FinalBreak::EndsLastLine);
    std::uint64_t noticed = std::min<std::size_t>(lines.size(), kFrameCapacity);
    for (std::size_t i = kFrameCapacity; i < lines.size(); ++i)
        noticed += lines[i].empty() ? 0 : 1;
    FUZZ_CHECK(result.TotalLines == noticed);
    FUZZ_CHECK(store.FrameCount() == static_cast<int>(std::min<std::size_t>(lines.size(), kFrameCapacity)));
    for (int n = 1; n <= store.FrameCount(); ++n) {
        // A log line that is no frame leaves its record empty; a frame reads as it would pasted.
        const std::string& line = lines[static_cast<std::size_t>(n - 1)];
        FrameRecord expected = DecodeLine(line, false, line.size() >= kMaxLineBytes);
        if (expected.Kind == LineKind::Other)
            expected = FrameRecord{};
        FUZZ_CHECK(store.Frames(n) == expected);
        FUZZ_CHECK(store.Frames(n).Raw.empty() == (store.Frames(n).Kind == LineKind::Other));
    }

    fs::remove_all(folder);
    return 0;
}
