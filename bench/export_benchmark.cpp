// Exporting a million-line beacon log against only reading it and finding its
// line breaks with memchr. The goal: the CSV export in at most three times
// that bare read. With a Python decoder script given, it also compares the
// export with that script on a shorter log (the script would take minutes on
// the whole one); the goal there is at least a hundred times faster.
//
//   build/bench/bench_export [lines] [python_decoder.py]
#include "cli/csv_writer.h"
#include "cli/jsonl_writer.h"
#include "cli/log_export.h"
#include "input/line_reader.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace vornak;

// Mostly telemetry frames as a receiver logs them, with E frames and noise between.
std::filesystem::path GenerateLog(std::size_t lines)
{
    const auto path = std::filesystem::temp_directory_path() / "vornak-bench-export.txt";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::mt19937 random(42);
    const char* digits = "0123456789ABCDEFTWUSHMZN";
    std::string line;
    for (std::size_t i = 0; i < lines; ++i) {
        const auto pick = static_cast<unsigned>(random() % 20);
        if (pick == 0) {
            line = "QZ9K/B E" + std::to_string(1000000 + random() % 8999999) + " 0123456789ABCDEF0123456789AB";
        } else if (pick == 1) {
            line = "noise qrm de qf2hv";
        } else {
            line = "QZ9K/B T";
            for (int field = 0; field < 45; ++field) {
                line += digits[random() % 24];
                if (field % 2 == 1)
                    line += ' ';
            }
        }
        line += "\r\n";
        std::fwrite(line.data(), 1, line.size(), file);
    }
    std::fclose(file);
    return path;
}

double MedianSeconds(int runs, const std::function<void()>& work)
{
    std::vector<double> seconds;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2];
}

void ReadAndSplit(const std::filesystem::path& log)
{
    std::FILE* in = std::fopen(log.c_str(), "rb");
    std::size_t bytes = 0;
    ReadLines(in, [&](const SplitLine& line) { bytes += line.Text.size(); });
    std::fclose(in);
    if (bytes == 0)
        std::abort();
}

// The floor: read the file in large blocks and find every line break with
// memchr, touching each line once. No decoding and no output.
void MemchrReadAndSplit(const std::filesystem::path& log)
{
    std::FILE* in = std::fopen(log.c_str(), "rb");
    std::vector<char> buffer(1 << 20);
    std::size_t kept = 0;
    std::size_t lines = 0;
    unsigned touched = 0;
    for (;;) {
        const std::size_t got = std::fread(buffer.data() + kept, 1, buffer.size() - kept, in);
        const std::size_t size = kept + got;
        const char* begin = buffer.data();
        const char* end = begin + size;
        for (const char* lf; (lf = static_cast<const char*>(std::memchr(begin, '\n', static_cast<std::size_t>(end - begin)))) != nullptr; begin = lf + 1) {
            touched += static_cast<unsigned char>(*begin);
            ++lines;
        }
        kept = static_cast<std::size_t>(end - begin);
        std::memmove(buffer.data(), begin, kept);
        if (got == 0)
            break;
    }
    std::fclose(in);
    if (lines == 0 || touched == 0)
        std::abort();
}

// For context: the usual way to read lines in C++.
void GetlineLoop(const std::filesystem::path& log)
{
    std::ifstream in(log, std::ios::binary);
    std::string line;
    std::size_t bytes = 0;
    while (std::getline(in, line))
        bytes += line.size();
    if (bytes == 0)
        std::abort();
}

template <class Writer>
void Export(const std::filesystem::path& log, bool framesOnly)
{
    std::FILE* in = std::fopen(log.c_str(), "rb");
    std::FILE* out = std::fopen("/dev/null", "wb");
    exporter::OutputSink sink(out);
    Writer writer(sink);
    exporter::ExportOptions options;
    options.FramesOnly = framesOnly;
    exporter::ExportLog(in, options, writer, {});
    std::fclose(out);
    std::fclose(in);
}

} // namespace

int main(int argc, char** argv)
{
    const std::size_t lines = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;
    const auto log = GenerateLog(lines);
    const double megabytes = static_cast<double>(std::filesystem::file_size(log)) / 1e6;
    constexpr int kRuns = 7;

    ReadAndSplit(log); // warm the page cache
    const double memchrRead = MedianSeconds(kRuns, [&] { MemchrReadAndSplit(log); });
    const double read = MedianSeconds(kRuns, [&] { ReadAndSplit(log); });
    const double getline = MedianSeconds(kRuns, [&] { GetlineLoop(log); });
    const double csv = MedianSeconds(kRuns, [&] { Export<exporter::CsvWriter>(log, false); });
    const double jsonl = MedianSeconds(kRuns, [&] { Export<exporter::JsonLinesWriter>(log, false); });


    std::printf("log: %zu lines, %.1f MB (median of %d runs)\n", lines, megabytes, kRuns);
    std::printf("%-28s %8.1f ms\n", "memchr read and split", memchrRead * 1e3);
    std::printf("%-28s %8.1f ms  %5.2fx memchr read\n", "project's line reader", read * 1e3, read / memchrRead);
    std::printf("%-28s %8.1f ms  %5.2fx memchr read  (context only)\n", "std::getline loop", getline * 1e3,
                getline / memchrRead);
    std::printf("%-28s %8.1f ms  %5.2fx memchr read\n", "export --format csv", csv * 1e3, csv / memchrRead);
    std::printf("%-28s %8.1f ms  %5.2fx memchr read\n", "export --format jsonl", jsonl * 1e3, jsonl / memchrRead);
    std::filesystem::remove(log);

    if (argc > 2) {
        constexpr std::size_t kPythonLines = 100000;
        const auto shortLog = GenerateLog(kPythonLines);
        const std::string command = "python3 '" + std::string(argv[2]) + "' '" + shortLog.string() + "' > /dev/null";
        const double python = MedianSeconds(1, [&] {
            if (std::system(command.c_str()) != 0)
                std::abort();
        });
        const double shortCsv = MedianSeconds(kRuns, [&] { Export<exporter::CsvWriter>(shortLog, false); });
        std::printf("log: %zu lines\n", kPythonLines);
        std::printf("%-28s %8.1f ms\n", "export --format csv", shortCsv * 1e3);
        std::printf("%-28s %8.1f ms  %5.0fx the export\n", "straightforward Python", python * 1e3,
                    python / shortCsv);
        std::filesystem::remove(shortLog);
    }
    return 0;
}
