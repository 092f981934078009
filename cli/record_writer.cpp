#include "record_writer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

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
    // Most channels are whole counts. Below 1e5 the shortest text of a whole
    // number is its plain digits (from 1e5 on, "1e+05" is shorter), and the
    // integer conversion is several times faster.
    if (value > -1e5 && value < 1e5 && value == static_cast<double>(static_cast<std::int64_t>(value)) &&
        !(value == 0 && std::signbit(value))) {
        std::array<char, 24> digits{};
        const auto result = std::to_chars(digits.data(), digits.data() + digits.size(),
                                          static_cast<std::int64_t>(value));
        out.Append(std::string_view(digits.data(), static_cast<std::size_t>(result.ptr - digits.data())));
        return;
    }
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
