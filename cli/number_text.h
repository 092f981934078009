#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vornak::exporter {

// The shortest decimal text that reads back to the same double, with a dot
// whatever the locale ("3.4626", "-61.1", "153").
//
// A log repeats the same few hundred values per channel, and the shortest
// round-trip conversion is the costliest step of an export, so results are
// remembered in a small direct-mapped cache keyed by the value's bits.
class NumberText {
public:
    NumberText();
    // Valid until the next call.
    std::string_view Of(double value);

private:
    struct Entry {
        std::uint64_t Bits = 0;
        std::uint8_t Size = 0; // 0: empty
        std::array<char, 31> Text{};
    };
    std::vector<Entry> cache_;
    std::array<char, 12> whole_{};
};

// Plain decimal digits of a count.
std::string_view CountText(std::uint64_t value, std::array<char, 20>& buffer);

} // namespace vornak::exporter
