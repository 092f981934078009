#pragma once

#include "decoded_line.h"

#include <array>
#include <cstdint>

namespace vornak {

// One input line of the last load. Kind tells a record that holds a T frame
// from an E frame or a line that is neither, whose values mean nothing.
using FrameRecord = DecodedLine;

inline constexpr int kFrameCapacity = 100;

// Records 1 to 100, one per input line in input order. A load rebuilds it from
// scratch, so a record never shows what an earlier load or another line left.
class FrameStore {
public:
    // Record n, 1 <= n <= 100 (throws std::out_of_range otherwise).
    const FrameRecord& Frames(int n) const;

    // Lines taken in by the last load, at most kFrameCapacity.
    std::int16_t FrameCount() const { return frameCount_; }

    // Start of a load: every record empty, FrameCount 0.
    void BeginLoad();

    // The record for the next input line, or nullptr once the store is full
    // (FrameCount then stays at kFrameCapacity).
    FrameRecord* AddLine();

private:
    std::array<FrameRecord, kFrameCapacity> records_{};
    std::int16_t frameCount_ = 0;
};

} // namespace vornak
