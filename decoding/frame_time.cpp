#include "frame_time.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vornak {
namespace {

using namespace std::chrono;

struct CivilTime {
    CivilDate Date;
    unsigned Hour, Minute, Second;
};

constexpr std::int64_t kSecondsPerDay = 86400;

CivilTime ToCivil(FrameInstant instant)
{
    const std::int64_t seconds = instant.time_since_epoch().count();
    const std::int64_t day = seconds >= 0 ? seconds / kSecondsPerDay : -((-seconds - 1) / kSecondsPerDay) - 1;
    const auto ofDay = static_cast<unsigned>(seconds - day * kSecondsPerDay);
    return {CivilDateOfDay(day), ofDay / 3600, ofDay / 60 % 60, ofDay % 60};
}

} // namespace

std::optional<FrameInstant> UnixSecondsToDate(double seconds)
{
    // Keep to years the calendar types handle (about ±32767); a beacon never gets near.
    constexpr double kLimit = 1.0e12;
    if (!std::isfinite(seconds) || std::fabs(seconds) > kLimit)
        return std::nullopt;
    return FrameInstant{std::chrono::seconds{static_cast<long long>(std::floor(seconds))}};
}

CivilDate CivilDateOfDay(std::int64_t day)
{
    // Days to civil date in the proleptic Gregorian calendar, counted in
    // 400-year eras that start on 1 March, so the leap day ends a year
    // (H. Hinnant, "chrono-compatible low-level date algorithms").
    const std::int64_t z = day + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(z - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
    const unsigned dayOfMonth = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const unsigned month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    const auto year = static_cast<int>(static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, dayOfMonth};
}

std::array<char, 20> IsoDateTimeChars(FrameInstant instant)
{
    const CivilTime t = ToCivil(instant);
    // By hand: printf was a large share of the exporter's time.
    std::array<char, 20> text{'0', '0', '0', '0', '-', '0', '0', '-', '0', '0',
                              'T', '0', '0', ':', '0', '0', ':', '0', '0', 'Z'};
    auto put = [&text](std::size_t at, unsigned value, std::size_t digits) {
        for (std::size_t i = digits; i-- > 0; value /= 10)
            text[at + i] = static_cast<char>('0' + value % 10);
    };
    put(0, static_cast<unsigned>(std::clamp(t.Date.Year, 0, 9999)), 4);
    put(5, t.Date.Month, 2);
    put(8, t.Date.Day, 2);
    put(11, t.Hour, 2);
    put(14, t.Minute, 2);
    put(17, t.Second, 2);
    return text;
}

std::string IsoDateTimeText(FrameInstant instant)
{
    const std::array<char, 20> text = IsoDateTimeChars(instant);
    return std::string(text.data(), text.size());
}

} // namespace vornak
