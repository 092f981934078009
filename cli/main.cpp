// vornak-export: a beacon log in, CSV or JSON Lines out.
#include "csv_writer.h"
#include "export_options.h"
#include "jsonl_writer.h"
#include "input/line_reader.h"
#include "log_export.h"

#include <csignal>
#include <cstdio>
#include <memory>

namespace {

using namespace vornak::exporter;

int Fail(const std::string& what, const std::error_code& reason)
{
    std::fprintf(stderr, "vornak-export: %s: %s\n", what.c_str(), reason.message().c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    ExportOptions options;
    if (const int status = ParseExportOptions(argc, argv, options); status >= 0)
        return status;

    // A reader that stops early (| head) is not an error: the write fails with
    // EPIPE and the program ends quietly instead of dying of the signal.
    std::signal(SIGPIPE, SIG_IGN);

    std::FILE* in = stdin;
    vornak::FileHandle file;
    if (options.File != "-") {
        if (const std::error_code error = vornak::OpenForReading(options.File, file))
            return Fail("cannot open '" + options.File + "'", error);
        in = file.get();
    }

    OutputSink out(stdout);
    std::unique_ptr<RecordWriter> writer;
    if (options.OutputFormat == Format::JsonLines)
        writer = std::make_unique<JsonLinesWriter>(out);
    else
        writer = std::make_unique<CsvWriter>(out);

    const std::string inputName = options.File == "-" ? "standard input" : "'" + options.File + "'";
    try {
        const std::error_code readError = ExportLog(in, options, *writer, [&](std::uint64_t line) {
            std::fprintf(stderr, "vornak-export: %s line %llu is longer than %zu bytes; only its start is written\n",
                         inputName.c_str(), static_cast<unsigned long long>(line), vornak::kMaxLineBytes);
        });
        if (readError)
            return Fail("cannot read " + inputName, readError);
    } catch (const WriteFailed& failure) {
        if (failure.Reason == std::errc::broken_pipe)
            return 0;
        return Fail("cannot write the output", failure.Reason);
    }
    return 0;
}
