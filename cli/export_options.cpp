/*
 * Turns the command line into ExportOptions through CLI11, which writes the flags and the file
 * name straight into the caller's struct. The format goes through a local string and is converted
 * once parsing has succeeded.
 */
#include "export_options.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

namespace vornak::exporter {

int ParseExportOptions(int argc, char** argv, ExportOptions& options)
{
    CLI::App app{"Decodes a Vornak-1 CW beacon log into CSV or JSON Lines, one row per input line.",
                 "vornak-export"};
    app.set_version_flag("--version", "vornak-export " VORNAK_VERSION);

    std::string format = "csv";
    // The transform replaces the input with the list's own spelling, so JSONL arrives as jsonl and
    // the exact comparison after parsing holds.
    app.add_option("--format", format, "Output format: csv or jsonl, in any case")
        ->transform(CLI::IsMember({"csv", "jsonl"}, CLI::ignore_case))
        ->capture_default_str();
    app.add_flag("--frames-only", options.FramesOnly, "Write only telemetry (T) and short (E) frames");
    app.add_flag("--cut-at-callsign", options.CutAtCallSign,
                 "Drop text ahead of the call sign on lines with a colon (receiver logs with a clock time)");
    app.add_option("FILE", options.File, "Beacon log to read; - or none reads standard input");

    // Help and version requests are thrown too and derive from ParseError, so their handlers must
    // come first or they would end as usage errors with status 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& request) {
        return app.exit(request);
    } catch (const CLI::CallForVersion& request) {
        return app.exit(request);
    } catch (const CLI::ParseError& error) {
        // One line that names the option, not the whole help text.
        std::fprintf(stderr, "vornak-export: %s; see 'vornak-export --help'\n", error.what());
        return 2;
    }
    options.OutputFormat = format == "jsonl" ? Format::JsonLines : Format::Csv;
    return -1;
}

} // namespace vornak::exporter
