/*
 * Walks text character by character: CharacterBytes measures one step, and CharacterCount and
 * ByteOffsetOfCharacter repeat it, so their positions agree. A step over non-empty text is at
 * least one byte, so both loops end.
 */
#include "line_characters.h"

namespace vornak {
namespace {

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

} // namespace

std::size_t CharacterBytes(std::string_view text)
{
    if (text.empty())
        return 0;
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;

    // The second byte's range rules out overlong forms and surrogates, as
    // the UTF-8 definition (RFC 3629) requires.
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 80 80, an overlong form, fails the raised lower bound, so E0 counts as a character
        // alone.
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 1;
    }
    // The size test comes first, so a sequence cut short by the end of the text is not read past
    // it.
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 1;
    for (std::size_t i = 2; i < length; ++i) {
        if (!IsContinuation(byte(i)))
            return 1;
    }
    return length;
}

std::size_t CharacterCount(std::string_view text)
{
    // ASCII has one byte per character, so the walk can be skipped.
    if (IsAscii(text))
        return text.size();
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += CharacterBytes(text.substr(at)))
        ++count;
    return count;
}

std::size_t ByteOffsetOfCharacter(std::string_view text, std::size_t index)
{
    std::size_t at = 0;
    for (std::size_t i = 0; i < index && at < text.size(); ++i)
        at += CharacterBytes(text.substr(at));
    return at;
}

} // namespace vornak
