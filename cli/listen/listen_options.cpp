/*
 * Declares the command line to CLI11, which checks values with the validators and stores them
 * straight into ListenOptions while parsing. The start time is the exception: it is held as text
 * and converted once parsing has succeeded. The return value tells main whether to end or to go
 * on.
 */
#include "listen_options.h"

#include "clock_text.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <string>

namespace vornak::listen {

namespace {

// A number within bounds, with a message that says what is wanted in plain words.
CLI::Validator NumberFrom(double low, double high, const std::string& unit)
{
    // Bounds are shown as whole numbers, so a fractional limit would be misstated in the message.
    const auto bound = [](double value) { return std::to_string(static_cast<long>(value)); };
    const std::string range = bound(low) + " to " + bound(high) + unit;
    const std::string wanted = "a number from " + range;
    return CLI::Validator(
        [low, high, wanted](std::string& text) {
            std::size_t used = 0;
            double value = 0;
            try {
                // stod stops at the first character it cannot use and reports how far it got:
                // 20wpm uses 2 of 5 characters and is refused below.
                value = std::stod(text, &used);
            } catch (const std::exception&) {
                // Text that is no number, or one too large for a double, throws; 0 sends it to the
                // same message.
                used = 0;
            }
            // Written as a negated range test so that NaN, which fails every comparison, is
            // refused as well.
            if (used == 0 || used != text.size() || !(value >= low && value <= high))
                return "'" + text + "' is not " + wanted;
            // An empty string tells CLI11 that the value is accepted.
            return std::string();
        },
        range);
}

} // namespace

int ParseListenOptions(int argc, char** argv, ListenOptions& options)
{
    CLI::App app{"Decodes the Vornak-1 CW beacon in a recording and prints one line per transmission heard, "
                 "as each one ends.",
                 "vornak-listen"};
    app.set_version_flag("--version", "vornak-listen " VORNAK_VERSION);
    // One line naming what is wrong, never the whole help.
    app.failure_message([](const CLI::App*, const CLI::Error& error) {
        return "vornak-listen: " + std::string(error.what()) + " (see --help)\n";
    });

    app.add_option("RECORDING", options.Recording,
                   "WAV, FLAC or Ogg recording; - reads standard input (with --raw, raw samples)")
        ->required();
    auto* raw = app.add_flag("--raw", options.Raw, "The input is raw signed 16-bit little-endian mono samples");
    auto* rate = app.add_option("--rate", options.RawRate, "Sample rate of the raw input, in Hz")
                     ->check(NumberFrom(1000, 1000000, " Hz"));
    // Raw samples carry no rate of their own, and the rate is used only for them, so either option
    // alone is a usage error.
    raw->needs(rate);
    rate->needs(raw);
    auto* timestamps =
        app.add_flag("--timestamps", options.Timestamps, "Put the transmission's clock time ahead of each line");
    // CLI11 keeps a reference to this string, so it must live until parsing is done.
    std::string start;
    app.add_option("--start", start,
                   "The recording's start as an ISO 8601 time (2026-12-13T01:02:03Z), so clock times are UTC")
        ->check(CLI::Validator(
            [](std::string& text) {
                return ParseIsoTime(text) ? std::string() : "not a time like 2026-12-13T01:02:03Z: " + text;
            },
            "ISO TIME"));
    auto* jsonl = app.add_flag("--jsonl", options.JsonLines,
                               "Write one JSON object per transmission: times, pitch, speed, SNR, confidence, text");
    // The JSON object carries its own times, and TransmissionLine ignores Timestamps when writing
    // it.
    jsonl->excludes(timestamps);
    app.add_option("--pitch", options.PitchHz, "The tone's pitch in Hz, when known")
        ->check(NumberFrom(300, 3000, " Hz"));
    app.add_option("--wpm", options.Wpm, "The keying speed in words per minute, when known")
        ->check(NumberFrom(8, 40, " WPM"));

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Help and version requests also arrive here as exceptions. exit() prints the text that
        // fits and returns 0 for those; CLI11's various error codes all become 2.
        const int status = app.exit(error);
        return status == 0 ? 0 : 2;
    }
    // The validator ran this same parser on the text, so the conversion yields a value. Without
    // --start, StartMs stays unset and no UTC times are written.
    if (!start.empty())
        options.StartMs = ParseIsoTime(start);
    // Cannot be mistaken for an exit status, as main ends on 0 or more.
    return -1;
}

} // namespace vornak::listen
