#pragma once

#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <system_error>

namespace vornak::exporter {

// A failed write to the output, with the system's reason (EPIPE when the
// reader went away).
struct WriteFailed {
    std::error_code Reason;
};

// Buffers output in large blocks: one fwrite per line would cost more than
// decoding the line. Writers either append pieces or reserve room for a
// whole row and write into it directly.
class OutputSink {
public:
    // The most a writer may ask Reserve for.
    static constexpr std::size_t kMaxReserve = 16 * 1024;

    explicit OutputSink(std::FILE* file)
        : file_(file), buffer_(std::make_unique<char[]>(kBlock + kMaxReserve)), end_(buffer_.get())
    {
    }

    void Append(std::string_view text)
    {
        if (text.size() > kMaxReserve) {
            Flush();
            Write(text);
            return;
        }
        char* at = Reserve(text.size());
        std::memcpy(at, text.data(), text.size());
        end_ = at + text.size();
    }
    void Append(char c) { *Reserve(1) = c, ++end_; }

    // Room for `bytes` (at most kMaxReserve) at the returned place; Commit
    // says where the writing ended.
    char* Reserve(std::size_t bytes)
    {
        if (static_cast<std::size_t>(end_ - buffer_.get()) + bytes > kBlock + kMaxReserve)
            Flush();
        return end_;
    }
    void Commit(char* end)
    {
        end_ = end;
        if (static_cast<std::size_t>(end_ - buffer_.get()) >= kBlock)
            Flush();
    }

    // Throws WriteFailed.
    void Flush();

private:
    static constexpr std::size_t kBlock = 1 << 16;
    void Write(std::string_view bytes);

    std::FILE* file_;
    std::unique_ptr<char[]> buffer_;
    char* end_;
};

} // namespace vornak::exporter
