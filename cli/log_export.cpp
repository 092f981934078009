#include "log_export.h"

#include "input/line_reader.h"

namespace vornak::exporter {
namespace {

// Decodes each line it is handed and passes it to the writer.
class LineExporter {
public:
    LineExporter(const ExportOptions& options, RecordWriter& writer, const CutLineHandler& onCutLine)
        : options_(options), writer_(writer), onCutLine_(onCutLine)
    {
    }

    void operator()(const SplitLine& line)
    {
        ++lineNumber_;
        if (line.Cut && onCutLine_)
            onCutLine_(lineNumber_);
        DecodeLineInto(line.Text, options_.CutAtCallSign, line.Cut, decoded_);
        if (options_.FramesOnly && decoded_.Kind == LineKind::Other)
            return;
        writer_.Write(lineNumber_, decoded_);
    }

private:
    const ExportOptions& options_;
    RecordWriter& writer_;
    const CutLineHandler& onCutLine_;
    std::uint64_t lineNumber_ = 0;
    DecodedLine decoded_;
};

} // namespace

std::error_code ExportLog(std::FILE* in, const ExportOptions& options, RecordWriter& writer,
                          const CutLineHandler& onCutLine)
{
    LineExporter exporter(options, writer, onCutLine);
    writer.Begin();
    const std::error_code error = ReadLines(in, exporter);
    writer.End();
    return error;
}

void ExportText(std::string_view text, const ExportOptions& options, RecordWriter& writer,
                const CutLineHandler& onCutLine)
{
    LineExporter exporter(options, writer, onCutLine);
    writer.Begin();
    LineSplitter splitter;
    splitter.Feed(text, exporter);
    splitter.Finish(FinalBreak::OpensEmptyLine, exporter);
    writer.End();
}

} // namespace vornak::exporter
