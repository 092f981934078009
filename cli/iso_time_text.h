#pragma once

#include "decoding/frame_time.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace vornak::exporter {

// Writes instants as 2012-07-13T11:01:20Z. The date part is worked out once
// per day and kept in a table indexed by the day's low bits: a log's frames
// come from a few days, and even one with times spread over the beacon's
// whole clock range (about 3,100 days) finds each date there after once.
class IsoTimeText {
public:
    static constexpr std::size_t kSize = 20;

    IsoTimeText() : dates_(kDays) {}

    char* Put(char* at, FrameInstant instant)
    {
        const std::int64_t seconds = instant.time_since_epoch().count();
        std::int64_t day = seconds / 86400;
        if (seconds % 86400 < 0)
            --day;
        std::memcpy(at, DateOf(day).data(), kDateSize);
        at += kDateSize;
        const auto ofDay = static_cast<unsigned>(seconds - day * 86400);
        const unsigned parts[3] = {ofDay / 3600, ofDay / 60 % 60, ofDay % 60};
        for (int i = 0; i < 3; ++i) {
            at[0] = static_cast<char>('0' + parts[i] / 10);
            at[1] = static_cast<char>('0' + parts[i] % 10);
            at[2] = i < 2 ? ':' : 'Z';
            at += 3;
        }
        return at;
    }

private:
    static constexpr std::size_t kDateSize = 11; // "2012-07-13T"
    static constexpr std::size_t kDays = 4096;

    struct DateEntry {
        std::int64_t Day = std::numeric_limits<std::int64_t>::min(); // no day yet
        std::array<char, kDateSize> Text{};
    };

    const std::array<char, kDateSize>& DateOf(std::int64_t day)
    {
        DateEntry& entry = dates_[static_cast<std::uint64_t>(day) % kDays];
        if (entry.Day != day) {
            const CivilDate date = CivilDateOfDay(day);
            Digits(entry.Text.data(), static_cast<unsigned>(date.Year < 0 ? 0 : date.Year > 9999 ? 9999 : date.Year), 4);
            entry.Text[4] = '-';
            Digits(entry.Text.data() + 5, date.Month, 2);
            entry.Text[7] = '-';
            Digits(entry.Text.data() + 8, date.Day, 2);
            entry.Text[10] = 'T';
            entry.Day = day;
        }
        return entry.Text;
    }

    static void Digits(char* at, unsigned value, std::size_t count)
    {
        for (std::size_t i = count; i-- > 0; value /= 10)
            at[i] = static_cast<char>('0' + value % 10);
    }

    std::vector<DateEntry> dates_;
};

} // namespace vornak::exporter
