#pragma once

#include "frame_posterior.h"

#include <string>
#include <string_view>
#include <vector>

namespace vornak::listening {

enum class FrameKind {
    TFrame,
    EFrame,
};

// What a beacon transmission may hold, position by position: the call sign's
// letters, then the frame's kind letter, each expected and weighed against
// any letter (so that a transmission that keyed another shows as not the
// beacon's); then field characters, hexadecimal digits or the beacon's cut
// letters (T W U S H M Z N for 0 1 2 3 4 7 8 9).
struct FrameGrammar {
    FrameKind Kind;
    std::vector<FramePosition> Positions;
};

inline constexpr std::string_view kFieldLetters = "0123456789ABCDEFTWUSHMZN";
inline constexpr std::string_view kAnyLetter = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/";
// The longest gap between two letters a frame keys, in dots: a word gap
// keyed a little long.
inline constexpr int kLongestGapDots = 9;

const FrameGrammar& GrammarOf(FrameKind kind);

// The most dots a frame of either kind can span: every position's longest
// letter, and the longest gap after each but the last.
int LongestFrameDots();
// The shortest: every position at its shortest letter, letter gaps between.
int ShortestFrameDots();

// The line as the beacon keys it: call sign, blank, then the frame in its
// words ("QZ9K/B T5A3B2C1 W3 UA ..."). `letters` holds one character per
// grammar position ('?' for one not resolved).
std::string FrameLine(FrameKind kind, std::string_view letters);

} // namespace vornak::listening
