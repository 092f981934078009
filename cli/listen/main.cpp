// vornak-listen: a recording of the beacon in, one line per transmission out.
#include "cli/output_sink.h"
#include "listen_options.h"
#include "listening/listener.h"
#include "recording/recording_reader.h"
#include "transmission_line.h"

#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <system_error>

namespace {

using namespace vornak;

int Fail(const std::string& what, const std::string& reason)
{
    std::fprintf(stderr, "vornak-listen: %s: %s\n", what.c_str(), reason.c_str());
    return 1;
}

recording::RecordingStatus Open(const listen::ListenOptions& options, recording::RecordingReader& reader)
{
    if (options.Recording == "-")
        return options.Raw ? reader.OpenRawStream(STDIN_FILENO, options.RawRate) : reader.OpenStream(STDIN_FILENO);
    return options.Raw ? reader.OpenRawFile(options.Recording, options.RawRate) : reader.OpenFile(options.Recording);
}

} // namespace

int main(int argc, char** argv)
{
    listen::ListenOptions options;
    if (const int status = listen::ParseListenOptions(argc, argv, options); status >= 0)
        return status;

#ifdef __GLIBC__
    // Each transmission's reading takes and gives back a few megabytes; by
    // default glibc hands the top of the heap back to the system each time
    // and faults it in again for the next, a third of the whole run's time.
    mallopt(M_TOP_PAD, 16 << 20);
#endif

    // A reader that goes away (| head) is not an error: the write fails with
    // EPIPE and the program ends quietly instead of dying of the signal.
    std::signal(SIGPIPE, SIG_IGN);

    const std::string name = options.Recording == "-" ? "standard input" : "'" + options.Recording + "'";
    recording::RecordingReader reader;
    if (const recording::RecordingStatus status = Open(options, reader))
        return Fail("cannot read " + name, status.Reason);

    const listen::LineFormat format{options.Timestamps, options.JsonLines, options.StartMs};
    exporter::OutputSink out(stdout);
    std::optional<std::error_code> writeFailure;
    // Each line goes out the moment its transmission ends, for pipes into
    // vornak-export or a live display. Nothing is thrown through the decoder.
    listening::Listener listener(reader.SampleRate(), {options.PitchHz, options.Wpm},
                                 [&](const listening::Transmission& heard) {
                                     if (writeFailure)
                                         return;
                                     try {
                                         out.Append(listen::TransmissionLine(heard, format));
                                         out.Flush();
                                     } catch (const exporter::WriteFailed& failure) {
                                         writeFailure = failure.Reason;
                                     }
                                 });

    std::vector<float> block;
    recording::RecordingStatus readStatus;
    while (!writeFailure) {
        readStatus = reader.ReadBlock(block);
        if (readStatus || block.empty())
            break;
        listener.Feed(block);
    }
    // A recording that breaks off still gives the transmission heard up to there.
    if (!writeFailure)
        listener.Finish();
    if (readStatus)
        return Fail("cannot read " + name, readStatus.Reason);
    if (writeFailure && *writeFailure != std::errc::broken_pipe)
        return Fail("cannot write the output", writeFailure->message());
    return 0;
}
