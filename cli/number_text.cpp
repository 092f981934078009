#include "number_text.h"

#include <bit>
#include <charconv>
#include <cmath>

namespace vornak::exporter {
namespace {

constexpr unsigned kCacheBits = 12;

} // namespace

NumberText::NumberText() : cache_(std::size_t{1} << kCacheBits) {}

std::string_view NumberText::Of(double value)
{
    // Whole counts, most channels, skip the cache: below 1e5 the shortest text
    // of a whole number is its plain digits (from 1e5 on "1e+05" is shorter),
    // and the integer conversion is as fast as a lookup. That leaves the cache
    // to the few hundred scaled values a log repeats.
    if (value > -1e5 && value < 1e5 && value == std::trunc(value) && !std::signbit(value)) {
        const auto result = std::to_chars(whole_.data(), whole_.data() + whole_.size(),
                                          static_cast<std::int32_t>(value));
        return {whole_.data(), static_cast<std::size_t>(result.ptr - whole_.data())};
    }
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
