/*
 * Put splits a count of seconds into a day and a time of day, rebuilds the kept date text only
 * when the day changes, and writes both parts into the caller's buffer. Because Put updates that
 * kept text, one object must not be used by two threads at once.
 */
#pragma once

#include "decoding/frame_time.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace vornak::exporter {

// Writes instants as 2012-07-13T11:01:20Z. A log's frames come minutes
// apart, so the date part is worked out once per day and kept.
class IsoTimeText {
public:
    static constexpr std::size_t kSize = 20;

    // Needs kSize writable characters at `at`, adds no terminating null and returns the position
    // after the Z.
    char* Put(char* at, FrameInstant instant)
    {
        const std::int64_t seconds = instant.time_since_epoch().count();
        std::int64_t day = seconds / 86400;
        // Division rounds toward zero, so second -1 gives day 0. Stepping back to day -1 leaves
        // 86399 seconds, which is 23:59:59.
        if (seconds % 86400 < 0)
            --day;
        // Day 0 is a real day, so day_ alone cannot tell that date_ is still unfilled.
        if (day != day_ || !known_) {
            const CivilDate date = CivilDateOfDay(day);
            Digits(date_.data(), static_cast<unsigned>(date.Year < 0 ? 0 : date.Year > 9999 ? 9999 : date.Year), 4);
            date_[4] = '-';
            Digits(date_.data() + 5, date.Month, 2);
            date_[7] = '-';
            Digits(date_.data() + 8, date.Day, 2);
            date_[10] = 'T';
            day_ = day;
            known_ = true;
        }
        std::memcpy(at, date_.data(), date_.size());
        at += date_.size();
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
    static void Digits(char* at, unsigned value, std::size_t count)
    {
        // Fills from the right and pads with zeros: 7 in two places becomes 07. Higher digits that
        // do not fit are dropped, hence the clamped year above.
        for (std::size_t i = count; i-- > 0; value /= 10)
            at[i] = static_cast<char>('0' + value % 10);
    }

    std::array<char, 11> date_{}; // "2012-07-13T"
    std::int64_t day_ = 0;
    bool known_ = false;
};

} // namespace vornak::exporter
