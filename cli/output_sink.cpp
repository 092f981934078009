/*
 * Passes output to the C stream and flushes it at once, turning a short write or failed flush into
 * WriteFailed.
 */
#include "output_sink.h"

#include <cerrno>

namespace vornak::exporter {

void OutputSink::Write(std::string_view bytes)
{
    errno = 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size() && std::fflush(file_) == 0;
    if (!written)
        throw WriteFailed{{errno != 0 ? errno : EIO, std::generic_category()}};
}

void OutputSink::Flush()
{
    const std::string_view pending(buffer_.get(), static_cast<std::size_t>(end_ - buffer_.get()));
    // Reset before Write, which may throw, so the same bytes are not sent again.
    end_ = buffer_.get();
    Write(pending);
}

} // namespace vornak::exporter
