/*
 * Lays out the two kinds of beacon frame twice over: as a list of letters allowed at each
 * position, and as word lengths for printing. The position lists are built once for each kind, and
 * the shortest and longest spans in dots are worked out from them. Printing takes one character
 * per position and only puts blanks between words, so both layouts must agree on the frame's
 * length.
 */
#include "frame_grammar.h"

#include "decoding/beacon_line.h"
#include "decoding/frame_layout.h"
#include "morse_code.h"

#include <algorithm>
#include <limits>

namespace vornak::listening {

namespace {

// Word lengths after the call sign: the kind letter with the time field,
// then one word per field as the layout has them.
std::vector<std::size_t> TFrameWords()
{
    std::vector<std::size_t> words{1 + kTimeField.Width};
    for (const FieldLayout& field : kChannelFields)
        words.push_back(field.Width);
    // Start counts from 1, hence the + 1: if the last field started at 43 and were 2 wide, a
    // 46-character frame would leave 47 - 45 = 2.
    words.push_back(kTFrameLength + 1 - (kChannelFields.back().Start + kChannelFields.back().Width)); // 45-46
    return words;
}

// E frames: E and the seven-character time, then groups of four.
std::vector<std::size_t> EFrameWords()
{
    std::vector<std::size_t> words{8};
    for (std::size_t left = kEFrameLength - 8; left > 0;) {
        // The last group takes what is left, so 10 characters go 4, 4, 2 and the unsigned count
        // stops at zero without wrapping.
        const std::size_t width = left < 4 ? left : 4;
        words.push_back(width);
        left -= width;
    }
    return words;
}

FrameGrammar MakeGrammar(FrameKind kind)
{
    FrameGrammar grammar{kind, {}};
    for (const char c : kCallSign)
        grammar.Positions.push_back({kAnyLetter, c});
    grammar.Positions.push_back({kAnyLetter, kind == FrameKind::TFrame ? 'T' : 'E'});
    const std::size_t length = kind == FrameKind::TFrame ? kTFrameLength : kEFrameLength;
    // Starts at 1 because the frame's length includes the kind letter pushed above; an Expected of
    // 0 makes all field letters equally likely.
    for (std::size_t i = 1; i < length; ++i)
        grammar.Positions.push_back({kFieldLetters, 0});
    return grammar;
}

} // namespace

const FrameGrammar& GrammarOf(FrameKind kind)
{
    static const FrameGrammar t = MakeGrammar(FrameKind::TFrame);
    static const FrameGrammar e = MakeGrammar(FrameKind::EFrame);
    return kind == FrameKind::TFrame ? t : e;
}

int ShortestFrameDots()
{
    int shortest = std::numeric_limits<int>::max();
    for (FrameKind kind : {FrameKind::TFrame, FrameKind::EFrame}) {
        const std::vector<FramePosition>& slots = GrammarOf(kind).Positions;
        int dots = (static_cast<int>(slots.size()) - 1) * kLetterGapDots;
        for (const FramePosition& slot : slots) {
            int letter = std::numeric_limits<int>::max();
            for (char c : slot.Letters)
                letter = std::min(letter, LetterDots(c));
            // An expected letter counts at its own length, though other letters are allowed there
            // too.
            dots += slot.Expected != 0 ? LetterDots(slot.Expected) : letter;
        }
        shortest = std::min(shortest, dots);
    }
    return shortest;
}

int LongestFrameDots()
{
    int longest = 0;
    for (FrameKind kind : {FrameKind::TFrame, FrameKind::EFrame}) {
        const std::vector<FramePosition>& slots = GrammarOf(kind).Positions;
        // One gap fewer than positions: three positions give 2 * 9 = 18 dots of gaps.
        int dots = (static_cast<int>(slots.size()) - 1) * kLongestGapDots;
        for (const FramePosition& slot : slots) {
            int letter = 0;
            for (char c : slot.Letters)
                letter = std::max(letter, LetterDots(c));
            dots += slot.Expected != 0 ? LetterDots(slot.Expected) : letter;
        }
        longest = std::max(longest, dots);
    }
    return longest;
}

std::string FrameLine(FrameKind kind, std::string_view letters)
{
    static const std::vector<std::size_t> tWords = TFrameWords();
    static const std::vector<std::size_t> eWords = EFrameWords();
    std::string line(letters.substr(0, kCallSign.size()));
    std::size_t at = kCallSign.size();
    for (std::size_t width : kind == FrameKind::TFrame ? tWords : eWords) {
        // Checked before the blank is added, so a short reading ends without a trailing blank and
        // substr never starts past the end; a word cut short is printed as far as it goes.
        if (at >= letters.size())
            break;
        line += ' ';
        line += letters.substr(at, width);
        at += width;
    }
    return line;
}

} // namespace vornak::listening
