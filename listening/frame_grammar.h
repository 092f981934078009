#pragma once

#include "frame_search.h"

#include <string>
#include <string_view>
#include <vector>

namespace vornak::listening {

enum class FrameKind {
    TFrame,
    EFrame,
};

// What a beacon transmission may hold, position by position: the call sign's
// letters, then the frame's kind letter, then field characters, each
// hexadecimal digits or the beacon's cut letters (T W U S H M Z N for
// 0 1 2 3 4 7 8 9).
struct FrameGrammar {
    FrameKind Kind;
    std::vector<GrammarSlot> Positions;
};

inline constexpr std::string_view kFieldLetters = "0123456789ABCDEFTWUSHMZN";
// Fixed letters (the call sign, the kind) are weighed against any letter.
inline constexpr std::string_view kAnyLetter = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/";

const FrameGrammar& GrammarOf(FrameKind kind);

// The line as the beacon keys it: call sign, blank, then the frame in its
// words ("QZ9K/B T5A3B2C1 W3 UA ..."). `letters` holds one character per
// grammar position ('?' for one not resolved).
std::string FrameLine(FrameKind kind, std::string_view letters);

} // namespace vornak::listening
