#include "export_options.h"

#include <CLI/CLI.hpp>

#include <map>

namespace vornak::exporter {

int ParseExportOptions(int argc, char** argv, ExportOptions& options)
{
    CLI::App app{"Decodes a Vornak-1 CW beacon log into CSV or JSON Lines, one row per input line.",
                 "vornak-export"};
    app.set_version_flag("--version", "vornak-export " VORNAK_VERSION);
    app.failure_message(CLI::FailureMessage::help);

    const std::map<std::string, Format> formats{{"csv", Format::Csv}, {"jsonl", Format::JsonLines}};
    app.add_option("--format", options.OutputFormat, "Output format: csv (default) or jsonl")
        ->transform(CLI::CheckedTransformer(formats, CLI::ignore_case))
        ->default_str("csv");
    app.add_flag("--frames-only", options.FramesOnly, "Write only telemetry (T) and short (E) frames");
    app.add_flag("--cut-at-callsign", options.CutAtCallSign,
                 "Drop text ahead of the call sign on lines with a colon (receiver logs with a clock time)");
    app.add_option("FILE", options.File, "Beacon log to read; - or none reads standard input");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int status = app.exit(error);
        return status == 0 ? 0 : 2;
    }
    return -1;
}

} // namespace vornak::exporter
