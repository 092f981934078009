// Any bytes through the exporter's streaming path: every JSON line must parse
// as valid UTF-8 JSON, and both formats must give one row per exported line.
#include "cli/csv_writer.h"
#include "cli/export_options.h"
#include "cli/jsonl_writer.h"
#include "cli/log_export.h"
#include "decoding/beacon_line.h"
#include "fuzz_check.h"
#include "reference_lines.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace vornak;
using namespace vornak::exporter;

struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string Export(std::string_view bytes, const ExportOptions& options, std::uint64_t& cutLines)
{
    // fmemopen refuses an empty buffer; an empty stream reads the same.
    std::unique_ptr<std::FILE, Closer> in(bytes.empty() ? std::fopen("/dev/null", "rb")
                                                        : ::fmemopen(const_cast<char*>(bytes.data()),
                                                                     bytes.size(), "rb"));
    FUZZ_CHECK(in != nullptr);
    char* outBuffer = nullptr;
    std::size_t outSize = 0;
    std::FILE* out = ::open_memstream(&outBuffer, &outSize);
    FUZZ_CHECK(out != nullptr);
    {
        OutputSink sink(out);
        std::unique_ptr<RecordWriter> writer;
        if (options.OutputFormat == Format::JsonLines)
            writer = std::make_unique<JsonLinesWriter>(sink);
        else
            writer = std::make_unique<CsvWriter>(sink);
        const std::error_code error =
            ExportLog(in.get(), options, *writer, [&](std::uint64_t) { ++cutLines; });
        FUZZ_CHECK(!error);
        sink.Flush();
    }
    std::fclose(out);
    std::string text(outBuffer, outSize);
    std::free(outBuffer);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the options; the rest is the log.
    ExportOptions options;
    options.OutputFormat = (data[0] & 1) ? Format::JsonLines : Format::Csv;
    options.FramesOnly = (data[0] & 2) != 0;
    options.CutAtCallSign = (data[0] & 4) != 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    std::uint64_t cutLines = 0;
    const std::string out = Export(bytes, options, cutLines);
    FUZZ_CHECK(cutLines == 0);

    std::size_t expectedRows = 0;
    for (const std::string& line : fuzzing::ReferenceLines(bytes, FinalBreak::EndsLastLine)) {
        if (!options.FramesOnly || KindOfLine(NormaliseLine(line, options.CutAtCallSign)) != LineKind::Other)
            ++expectedRows;
    }

    std::size_t rows = 0;
    if (options.OutputFormat == Format::JsonLines) {
        std::size_t begin = 0;
        for (std::size_t end; (end = out.find('\n', begin)) != std::string::npos; begin = end + 1) {
            // parse() throws on invalid UTF-8 as on any other malformed JSON.
            const auto row = nlohmann::json::parse(out.substr(begin, end - begin));
            FUZZ_CHECK(row.is_object() && row.at("line").is_number_unsigned());
            ++rows;
        }
        FUZZ_CHECK(begin == out.size());
    } else {
        // Lines never hold a line break, so each row is one output line after the header.
        std::size_t breaks = 0;
        for (const char c : out)
            breaks += c == '\n';
        FUZZ_CHECK(!out.empty() && out.back() == '\n');
        rows = breaks - 1;
    }
    FUZZ_CHECK(rows == expectedRows);
    return 0;
}
