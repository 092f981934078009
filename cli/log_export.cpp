#include "log_export.h"

#include "input/line_reader.h"

#include <string>

namespace vornak::exporter {

std::error_code ExportLog(std::FILE* in, const ExportOptions& options, RecordWriter& writer,
                          const std::function<void(std::uint64_t line)>& onCutLine)
{
    std::string normalised;
    std::uint64_t lineNumber = 0;
    TFrameValues frame;

    writer.Begin();
    const std::error_code error = ReadLines(in, [&](const SplitLine& line) {
        ++lineNumber;
        if (line.Cut && onCutLine)
            onCutLine(lineNumber);
        NormaliseLineInto(line.Text, options.CutAtCallSign, normalised);

        ExportRow row;
        row.Line = lineNumber;
        row.Raw = normalised;
        row.Kind = line.Cut ? LineKind::Other : KindOfLine(normalised);
        if (options.FramesOnly && row.Kind == LineKind::Other)
            return;
        if (row.Kind == LineKind::TFrame) {
            frame = DecodeTFrame(normalised);
            row.Instant = frame.Instant;
            row.Values = &frame.Values;
        } else if (row.Kind == LineKind::EFrame) {
            row.ReceivedTime = EFrameTimeField(normalised);
        }
        writer.Write(row);
    });
    writer.End();
    return error;
}

} // namespace vornak::exporter
