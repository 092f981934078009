#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace vornak::listening {

struct MorseLetter {
    char Letter;
    std::string_view Code; // '.' a dot, '-' a dash
};

// International Morse for what beacon lines and ordinary CW text hold.
inline constexpr std::array<MorseLetter, 44> kMorseLetters{{
    {'A', ".-"},    {'B', "-..."},  {'C', "-.-."},  {'D', "-.."},   {'E', "."},
    {'F', "..-."},  {'G', "--."},   {'H', "...."},  {'I', ".."},    {'J', ".---"},
    {'K', "-.-"},   {'L', ".-.."},  {'M', "--"},    {'N', "-."},    {'O', "---"},
    {'P', ".--."},  {'Q', "--.-"},  {'R', ".-."},   {'S', "..."},   {'T', "-"},
    {'U', "..-"},   {'V', "...-"},  {'W', ".--"},   {'X', "-..-"},  {'Y', "-.--"},
    {'Z', "--.."},  {'0', "-----"}, {'1', ".----"}, {'2', "..---"}, {'3', "...--"},
    {'4', "....-"}, {'5', "....."}, {'6', "-...."}, {'7', "--..."}, {'8', "---.."},
    {'9', "----."}, {'/', "-..-."}, {'?', "..--.."}, {'.', ".-.-.-"}, {',', "--..--"},
    {'=', "-...-"}, {'+', ".-.-."}, {'-', "-....-"}, {'@', ".--.-."},
}};

// The code of a letter (upper case), or empty when Morse has none.
constexpr std::string_view MorseCodeOf(char letter)
{
    for (const MorseLetter& entry : kMorseLetters)
        if (entry.Letter == letter)
            return entry.Code;
    return {};
}

// Element timing in dots: marks 1 and 3, gaps inside a letter 1, between
// letters 3, between words 7.
inline constexpr int kDashDots = 3;
inline constexpr int kLetterGapDots = 3;
inline constexpr int kWordGapDots = 7;

// How many dots a letter spans from its first mark's start to its last
// mark's end (the gaps inside it included).
constexpr int LetterDots(char letter)
{
    int dots = -1;
    for (char element : MorseCodeOf(letter))
        dots += (element == '-' ? kDashDots : 1) + 1;
    return dots;
}

// One mark of a letter on the dot lattice: where it starts, in dots from
// the letter's first mark, and how many dots it lasts (1, or kDashDots).
struct LetterMark {
    int At;
    int Dots;
};

// A letter's marks in order, a one-dot gap after each.
inline std::vector<LetterMark> MarksOf(char letter)
{
    std::vector<LetterMark> marks;
    int at = 0;
    for (char element : MorseCodeOf(letter)) {
        const int length = element == '-' ? kDashDots : 1;
        marks.push_back({at, length});
        at += length + 1;
    }
    return marks;
}

} // namespace vornak::listening
