#include "output_sink.h"

#include <cerrno>

namespace vornak::exporter {

void OutputSink::Flush()
{
    errno = 0;
    const bool written = std::fwrite(buffer_.data(), 1, buffer_.size(), file_) == buffer_.size() &&
                         std::fflush(file_) == 0;
    buffer_.clear();
    if (!written)
        throw WriteFailed{{errno != 0 ? errno : EIO, std::generic_category()}};
}

} // namespace vornak::exporter
