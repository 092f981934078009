#include "frame_time.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vornak {
namespace {

using namespace std::chrono;

struct CivilTime {
    int Year;
    unsigned Month, Day, Hour, Minute, Second;
};

CivilTime ToCivil(FrameInstant instant)
{
    const sys_days day = floor<days>(instant);
    const year_month_day date{day};
    const hh_mm_ss<seconds> clock{instant - day};
    return {static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
            static_cast<unsigned>(date.day()), static_cast<unsigned>(clock.hours().count()),
            static_cast<unsigned>(clock.minutes().count()),
            static_cast<unsigned>(clock.seconds().count())};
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
    put(0, static_cast<unsigned>(std::clamp(t.Year, 0, 9999)), 4);
    put(5, t.Month, 2);
    put(8, t.Day, 2);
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
