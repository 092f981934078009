/*
 * Walks the text once with a running time that each gap and each mark pushes forward, and appends
 * one interval per dot or dash to whatever `marks` already holds.
 */
#include "keying_timeline.h"

#include "listening/morse_code.h"

#include <algorithm>

namespace vornak::beacon_audio {

double AppendKeying(std::string_view text, double start, double wpm, double jitterDots,
                    PortableRandom& random, std::vector<KeyMark>& marks)
{
    using namespace vornak::listening;
    const double dot = 1.2 / wpm;
    // Jitter never shortens an element below a third of a dot.
    auto length = [&](double dots) {
        const double varied = jitterDots > 0 ? dots + random.Normal(0.0, jitterDots) : dots;
        // The floor is one dot for elements of more than 1.5 dots and a third of a dot for the
        // rest: 0.06 s and 0.02 s at 20 wpm.
        return std::max(varied, dots > 1.5 ? 1.0 : 1.0 / 3.0) * dot;
    };

    double t = start;
    bool pendingWordGap = false;
    bool first = true;
    for (char c : text) {
        if (c == ' ') {
            pendingWordGap = true;
            continue;
        }
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        const std::string_view code = MorseCodeOf(c);
        if (code.empty())
            continue;
        // A gap is added ahead of a character, not after it, so several blanks make one word gap
        // and blanks at either end of the text add no time.
        if (!first)
            t += length(pendingWordGap ? kWordGapDots : kLetterGapDots);
        first = false;
        pendingWordGap = false;
        for (std::size_t i = 0; i < code.size(); ++i) {
            if (i > 0)
                t += length(1);
            const double mark = length(code[i] == '-' ? kDashDots : 1);
            marks.push_back({t, t + mark});
            t += mark;
        }
    }
    return t;
}

} // namespace vornak::beacon_audio
