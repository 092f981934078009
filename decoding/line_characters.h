#pragma once

#include <cstddef>
#include <string_view>

namespace vornak {

// Lengths and positions of a line count characters as the user sees them,
// not bytes: a valid UTF-8 sequence is one character, and so is every byte
// that does not start one (a log in another code page still has a length).

// Bytes taken by the character at the start of `text` (1 to 4; 0 when empty).
std::size_t CharacterBytes(std::string_view text);

// Characters in `text`.
std::size_t CharacterCount(std::string_view text);

// The byte offset of character `index` (counted from 0), or text.size() when
// the text has no more than `index` characters.
std::size_t ByteOffsetOfCharacter(std::string_view text, std::size_t index);

inline bool IsAscii(std::string_view text)
{
    unsigned char any = 0;
    for (const char c : text)
        any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

} // namespace vornak
