/*
 * Re-spaces a line for its grouping: AsWritten returns before any draw, OneWord drops the blanks,
 * and Random draws once before each non-blank character but the first.
 */
#include "keyed_words.h"

namespace vornak::beacon_audio {

std::string KeyedWords(std::string_view line, Grouping grouping, PortableRandom& random)
{
    if (grouping == Grouping::AsWritten)
        return std::string(line);
    constexpr double kRandomGapChance = 0.25;
    std::string keyed;
    for (const char c : line) {
        if (c == ' ')
            continue;
        if (!keyed.empty() && grouping == Grouping::Random && random.Chance(kRandomGapChance))
            keyed += ' ';
        keyed += c;
    }
    return keyed;
}

} // namespace vornak::beacon_audio
