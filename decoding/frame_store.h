#pragma once

#include "channel_table.h"
#include "frame_time.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vornak {

// One input line of the last load.
struct FrameRecord {
    std::string Raw;  // the normalised line
    std::string Time; // T frame: decoded date and time; E frame: characters 2-8 as received
    std::optional<FrameInstant> Instant; // T frame: the decoded instant behind Time
    std::array<double, kChannelCount> Values{};

    bool operator==(const FrameRecord&) const = default;
};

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

// Decodes a normalised line into its record: a T frame writes Raw, Time,
// Instant and all values; an E frame writes Raw and its undecoded Time. Any
// other line writes nothing.
void StoreBeaconLine(std::string_view line, FrameRecord& record);

} // namespace vornak
