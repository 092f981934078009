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

// The letter a code keys, or 0 when none does.
constexpr char LetterOfCode(std::string_view code)
{
    for (const MorseLetter& entry : kMorseLetters)
        if (entry.Code == code)
            return entry.Letter;
    return 0;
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

// The dot places a letter keys down, counted in dots from its first mark's
// start (a dash keys three in a row): where its marks lie on the dot lattice.
inline std::vector<int> KeyedDots(char letter)
{
    std::vector<int> dots;
    for (const LetterMark& mark : MarksOf(letter))
        for (int k = 0; k < mark.Dots; ++k)
            dots.push_back(mark.At + k);
    return dots;
}

} // namespace vornak::listening
