#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vornak::listen_bench {

// A line a decoder printed; times are empty for a decoder that gives none.
struct PrintedLine {
    std::string Text;
    double StartSeconds = -1;
    double EndSeconds = -1;
};

struct TruthLine {
    std::string Text;
    double StartSeconds = 0;
    double EndSeconds = 0;
};

struct Score {
    std::size_t Frames = 0;        // truth lines
    std::size_t Copied = 0;        // printed exactly, without a leading '?'
    std::size_t Wrong = 0;         // printed as a frame (no '?') that is not the frame sent
    std::size_t Printed = 0;       // lines printed in all
    std::size_t Unresolved = 0;    // of those, lines with a leading '?'
    std::size_t Errors = 0;        // edit distance summed over truth lines
    std::size_t Characters = 0;    // truth characters
    // Each wrong frame as printed, beside the frame sent there (empty: none).
    std::vector<std::pair<std::string, std::string>> WrongLines;
    double Cer() const { return Characters == 0 ? 0 : double(Errors) / double(Characters); }
};

// Call sign and blanks removed, upper case; a leading '?' (unresolved) dropped.
std::string Normalised(std::string_view text);
bool Unresolved(std::string_view text);

std::size_t EditDistance(std::string_view a, std::string_view b);

// Lines with times: each printed line belongs to the truth line it overlaps
// most in time.
Score ScoreByTime(const std::vector<TruthLine>& truth, const std::vector<PrintedLine>& printed);

// Lines without times (a decoder printing one stream): each printed line is
// set against the truth line nearest in text.
Score ScoreByText(const std::vector<TruthLine>& truth, const std::vector<PrintedLine>& printed);

} // namespace vornak::listen_bench
