#include "heard_line.h"

#include "beacon_line.h"

namespace vornak {

std::string HeardLine(std::string_view clockText, std::string_view text)
{
    std::string line;
    line.reserve(clockText.size() + text.size() + 2);
    line.append(clockText);
    line += ' ';
    const bool doubtful = !text.empty() && text.front() == '?';
    const std::size_t sign = text.find(kCallSign);
    if (!doubtful || sign == std::string_view::npos) {
        // Without the call sign a doubtful line is never cut, so its own '?' stays first.
        line.append(text);
        return line;
    }
    const std::size_t after = sign + kCallSign.size();
    line.append(text.substr(0, after));
    // One blank stays between the call sign and the mark so the line still reads as sent.
    const bool blank = after < text.size() && text[after] == ' ';
    if (blank)
        line += ' ';
    line += '?';
    line.append(text.substr(blank ? after + 1 : after));
    return line;
}

} // namespace vornak
