#pragma once

#include <string>
#include <string_view>

namespace vornak {

inline constexpr std::string_view kCallSign = "QZ9K/B";

enum class LineKind {
    Other,
    TFrame, // telemetry: 46 characters starting with T
    EFrame, // short frame: 37 characters starting with E
};

// Upper-cases ASCII letters, then (only with cutAtCallSign, for pasted text,
// and only when the line has a colon and the call sign) drops everything before
// the call sign, so a receiver's clock time ahead of it goes; then removes every
// call sign and every blank. Tabs and other bytes stay.
std::string NormaliseLine(std::string_view line, bool cutAtCallSign);

// The same, into a buffer the caller reuses (no allocation per line on long logs).
void NormaliseLineInto(std::string_view line, bool cutAtCallSign, std::string& out);

// The kind of a normalised line, by its length in characters (see
// line_characters.h) and its first character.
LineKind KindOfLine(std::string_view normalised);

} // namespace vornak
