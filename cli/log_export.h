#pragma once

#include "export_options.h"
#include "record_writer.h"

#include <cstdio>
#include <functional>
#include <string_view>
#include <system_error>

namespace vornak::exporter {

// Streams every line of `in` through the decoder into `writer`, in constant
// memory. `onCutLine` hears of lines too long to keep whole (their start is
// exported as a non-frame line). Returns the reason of a failed read.
std::error_code ExportLog(std::FILE* in, const ExportOptions& options, RecordWriter& writer,
                          const std::function<void(std::uint64_t line)>& onCutLine);

} // namespace vornak::exporter
