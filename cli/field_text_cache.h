#pragma once

#include "number_text.h"

#include "decoding/decoded_line.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vornak::exporter {

// The text of every channel value of a T frame. A field of one or two
// characters has at most 256 raw values, so each such channel's texts are
// prepared once and then only copied; they are filled lazily from the
// decoded value itself, so the text is always that of the value the row
// holds. The four-character field (65,536 values, unscaled) is written
// directly: its value is a whole number below 1e5, whose shortest text is
// its decimal digits, and a table of it would not stay in the cache.
class FieldTextCache {
public:
    // Room Put needs at the place it writes.
    static constexpr std::size_t kMaxText = 24;

    FieldTextCache();

    char* Put(char* at, const DecodedLine& frame, std::size_t channel)
    {
        const std::uint16_t field = frame.Fields[channel];
        if (field >= slots_[channel].size())
            return PutWhole(at, field);
        Slot& slot = slots_[channel][field];
        if (slot.Size == 0)
            Fill(slot, frame.Values[channel]);
        std::memcpy(at, slot.Text.data(), slot.Text.size());
        return at + slot.Size;
    }

private:
    struct Slot {
        std::array<char, kMaxText - 1> Text{};
        std::uint8_t Size = 0; // 0: not prepared yet
    };
    static_assert(sizeof(Slot) == kMaxText);

    void Fill(Slot& slot, double value);

    static char* PutWhole(char* at, std::uint32_t value)
    {
        char digits[10];
        std::size_t count = 0;
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (count > 0)
            *at++ = digits[--count];
        return at;
    }

    std::array<std::vector<Slot>, kChannelCount> slots_;
    NumberText numbers_;
};

} // namespace vornak::exporter
