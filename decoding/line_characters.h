#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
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

// Eight bytes at a time: every frame's length is settled by this test.
inline bool IsAscii(std::string_view text)
{
    constexpr std::uint64_t kHighs = 0x8080808080808080;
    std::uint64_t any = 0;
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + at, 8);
        any |= word;
    }
    for (; at < text.size(); ++at)
        any |= static_cast<unsigned char>(text[at]);
    return (any & kHighs) == 0;
}

} // namespace vornak
