#pragma once

#include "input/line_splitter.h"

#include <string>
#include <string_view>
#include <vector>

namespace vornak::fuzzing {

// Lines the slow, obvious way, one byte at a time: the yardstick the fast
// splitters are held against. A line longer than kMaxLineBytes keeps its start.
inline std::vector<std::string> ReferenceLines(std::string_view text, FinalBreak rule)
{
    std::vector<std::string> lines;
    std::string line;
    bool lastWasBreak = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            lastWasBreak = true;
            continue;
        }
        if (line.size() < kMaxLineBytes)
            line.push_back(c);
        lastWasBreak = false;
    }
    if (!line.empty() || (!text.empty() && !lastWasBreak) ||
        (lastWasBreak && rule == FinalBreak::OpensEmptyLine))
        lines.push_back(line);
    return lines;
}

} // namespace vornak::fuzzing
