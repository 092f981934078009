#pragma once

// Needs VORNAK_EXPORT_PROGRAM, the built exporter's path, from the test target.
#include "child_process.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace vornak::child_process {

struct ExportRun {
    int Status = -1;
    std::string Out;
    std::string Err;
};

// Runs the built exporter as a user runs it (no shell between), with
// `input` as its standard input; its files are kept in the folder `work`.
inline ExportRun RunExporter(const std::filesystem::path& work, const std::vector<std::string>& arguments,
                             std::string_view input = {})
{
    std::filesystem::create_directories(work);
    const auto in = work / "stdin";
    std::ofstream(in, std::ios::binary).write(input.data(), static_cast<std::streamsize>(input.size()));
    const ChildRun run = RunProgram(VORNAK_EXPORT_PROGRAM, arguments, in, work / "stdout", work / "stderr");
    auto read = [](const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    return {run.Status, read(work / "stdout"), read(work / "stderr")};
}

} // namespace vornak::child_process
