#include "record_writer.h"

#include <array>
#include <charconv>

namespace vornak::exporter {

std::string_view KindText(LineKind kind)
{
    switch (kind) {
    case LineKind::TFrame:
        return "T";
    case LineKind::EFrame:
        return "E";
    case LineKind::Other:
        break;
    }
    return "other";
}

void AppendNumber(OutputSink& out, double value)
{
    std::array<char, 32> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    out.Append(std::string_view(text.data(), static_cast<std::size_t>(result.ptr - text.data())));
}

void AppendNumber(OutputSink& out, std::uint64_t value)
{
    std::array<char, 24> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    out.Append(std::string_view(text.data(), static_cast<std::size_t>(result.ptr - text.data())));
}

} // namespace vornak::exporter
