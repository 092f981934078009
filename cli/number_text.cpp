#include "number_text.h"

#include <bit>
#include <charconv>

namespace vornak::exporter {
namespace {

constexpr unsigned kCacheBits = 12;

} // namespace

NumberText::NumberText() : cache_(std::size_t{1} << kCacheBits) {}

std::string_view NumberText::Of(double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    Entry& entry = cache_[(bits * 0x9E3779B97F4A7C15ULL) >> (64 - kCacheBits)];
    if (entry.Size == 0 || entry.Bits != bits) {
        const auto result = std::to_chars(entry.Text.data(), entry.Text.data() + entry.Text.size(), value);
        entry.Bits = bits;
        entry.Size = static_cast<std::uint8_t>(result.ptr - entry.Text.data());
    }
    return {entry.Text.data(), entry.Size};
}

std::string_view CountText(std::uint64_t value, std::array<char, 20>& buffer)
{
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return {buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data())};
}

} // namespace vornak::exporter
