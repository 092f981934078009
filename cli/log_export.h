#pragma once

#include "export_options.h"
#include "record_writer.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string_view>
#include <system_error>

namespace vornak::exporter {

// Hears of lines too long to keep whole (their start is exported as a line
// that is no frame).
using CutLineHandler = std::function<void(std::uint64_t line)>;

// Streams every line of `in` through the decoder into `writer`, in constant
// memory. Returns the reason of a failed read. The writer throws WriteFailed
// when the output fails.
std::error_code ExportLog(std::FILE* in, const ExportOptions& options, RecordWriter& writer,
                          const CutLineHandler& onCutLine);

// The same for text held in memory, split as pasted text is: a text ending in
// a line break has a last, empty line.
void ExportText(std::string_view text, const ExportOptions& options, RecordWriter& writer,
                const CutLineHandler& onCutLine);

} // namespace vornak::exporter
