#pragma once

#include "decoding/beacon_line.h"

#include <string>
#include <string_view>

namespace vornak::fuzzing {

// Normalisation done step by step as the user would describe it: upper case,
// the colon cut, every call sign out, every blank out.
inline std::string ReferenceNormalise(std::string_view line, bool cutAtCallSign)
{
    std::string text(line);
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    if (cutAtCallSign && text.find(':') != std::string::npos) {
        const std::size_t sign = text.find(kCallSign);
        if (sign != std::string::npos)
            text.erase(0, sign);
    }
    std::string withoutSign;
    for (std::size_t at = 0; at < text.size();) {
        if (text.compare(at, kCallSign.size(), kCallSign) == 0) {
            at += kCallSign.size();
            continue;
        }
        withoutSign.push_back(text[at++]);
    }
    std::string withoutBlanks;
    for (const char c : withoutSign) {
        if (c != ' ')
            withoutBlanks.push_back(c);
    }
    return withoutBlanks;
}

} // namespace vornak::fuzzing
