#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>

namespace vornak::exporter {

// A failed write to the output, with the system's reason (EPIPE when the
// reader went away).
struct WriteFailed {
    std::error_code Reason;
};

// Buffers output in large blocks: one fwrite per line would cost more than
// decoding the line.
class OutputSink {
public:
    explicit OutputSink(std::FILE* file) : file_(file) { buffer_.reserve(kBlock + 4096); }

    void Append(std::string_view text)
    {
        buffer_.append(text);
        if (buffer_.size() >= kBlock)
            Flush();
    }
    void Append(char c) { buffer_.push_back(c); }

    // Throws WriteFailed.
    void Flush();

private:
    static constexpr std::size_t kBlock = 1 << 16;
    std::FILE* file_;
    std::string buffer_;
};

} // namespace vornak::exporter
