#include "frame_grammar.h"

#include "decoding/beacon_line.h"
#include "decoding/frame_layout.h"

namespace vornak::listening {

namespace {

// Word lengths after the call sign: the kind letter with the time field,
// then one word per field as the layout has them.
std::vector<std::size_t> TFrameWords()
{
    std::vector<std::size_t> words{1 + kTimeField.Width};
    for (const FieldLayout& field : kChannelFields)
        words.push_back(field.Width);
    words.push_back(kTFrameLength + 1 - (kChannelFields.back().Start + kChannelFields.back().Width)); // 45-46
    return words;
}

// E frames: E and the seven-character time, then groups of four.
std::vector<std::size_t> EFrameWords()
{
    std::vector<std::size_t> words{8};
    for (std::size_t left = kEFrameLength - 8; left > 0;) {
        const std::size_t width = left < 4 ? left : 4;
        words.push_back(width);
        left -= width;
    }
    return words;
}

FrameGrammar MakeGrammar(FrameKind kind)
{
    FrameGrammar grammar{kind, {}};
    for (std::size_t i = 0; i < kCallSign.size(); ++i)
        grammar.Positions.push_back({kCallSign.substr(i, 1), kAnyLetter});
    grammar.Positions.push_back({kind == FrameKind::TFrame ? "T" : "E", kAnyLetter});
    const std::size_t length = kind == FrameKind::TFrame ? kTFrameLength : kEFrameLength;
    for (std::size_t i = 1; i < length; ++i)
        grammar.Positions.push_back({kFieldLetters, kFieldLetters});
    // Word gaps after the call sign and after each word of the layout.
    std::size_t at = kCallSign.size() - 1;
    grammar.Positions[at].WordGapAfter = true;
    for (std::size_t width : kind == FrameKind::TFrame ? TFrameWords() : EFrameWords()) {
        at += width;
        if (at < grammar.Positions.size())
            grammar.Positions[at].WordGapAfter = true;
    }
    return grammar;
}

} // namespace

const FrameGrammar& GrammarOf(FrameKind kind)
{
    static const FrameGrammar t = MakeGrammar(FrameKind::TFrame);
    static const FrameGrammar e = MakeGrammar(FrameKind::EFrame);
    return kind == FrameKind::TFrame ? t : e;
}

std::string FrameLine(FrameKind kind, std::string_view letters)
{
    static const std::vector<std::size_t> tWords = TFrameWords();
    static const std::vector<std::size_t> eWords = EFrameWords();
    std::string line(letters.substr(0, kCallSign.size()));
    std::size_t at = kCallSign.size();
    for (std::size_t width : kind == FrameKind::TFrame ? tWords : eWords) {
        if (at >= letters.size())
            break;
        line += ' ';
        line += letters.substr(at, width);
        at += width;
    }
    return line;
}

} // namespace vornak::listening
