#pragma once

#include "portable_random.h"

#include <string>
#include <string_view>

namespace vornak::beacon_audio {

// Where the beacon puts its word gaps. Nothing in a line says where it
// pauses, and the grouping may change: a decoder must read the same frame
// however it is keyed.
enum class Grouping {
    AsWritten, // the line's own blanks: the call sign, then a word per field
    OneWord,   // no word gap anywhere
    Random,    // a word gap between any two characters, one time in four
};

// The line's characters with blanks where `grouping` keys word gaps.
std::string KeyedWords(std::string_view line, Grouping grouping, PortableRandom& random);

} // namespace vornak::beacon_audio
