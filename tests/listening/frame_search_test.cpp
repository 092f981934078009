#include "listening/frame_grammar.h"
#include "listening/frame_search.h"
#include "listening/morse_code.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace vornak::listening;

constexpr int kSteps = 4;

// Evidence for `text` keyed from dot `lead` on: +strength on the steps where a
// keyed dot starts, -strength where a dot of silence starts, 0 between.
std::vector<float> Evidence(const std::string& text, int lead, float strength, int trail = 20)
{
    std::vector<int> keyed; // one entry per dot: 1 keyed, 0 silent
    keyed.assign(static_cast<std::size_t>(lead), 0);
    bool first = true;
    bool word = false;
    for (char c : text) {
        if (c == ' ') {
            word = true;
            continue;
        }
        if (!first)
            keyed.insert(keyed.end(), word ? kWordGapDots : kLetterGapDots, 0);
        first = false;
        word = false;
        const std::string_view code = MorseCodeOf(c);
        for (std::size_t i = 0; i < code.size(); ++i) {
            if (i > 0)
                keyed.push_back(0);
            keyed.insert(keyed.end(), code[i] == '-' ? 3 : 1, 1);
        }
    }
    keyed.insert(keyed.end(), static_cast<std::size_t>(trail), 0);
    std::vector<float> evidence(keyed.size() * kSteps, 0.0f);
    for (std::size_t d = 0; d < keyed.size(); ++d) {
        evidence[d * kSteps] = keyed[d] ? strength : -strength;
        // A step off the lattice sees half a dot of each.
        if (d + 1 < keyed.size())
            for (int s = 1; s < kSteps; ++s)
                evidence[d * kSteps + static_cast<std::size_t>(s)] = (keyed[d] + keyed[d + 1] == 1 ? 0.0f : (keyed[d] ? strength : -strength) * 0.5f);
    }
    return evidence;
}

constexpr const char* kTLine = "QZ9K/B T5A3B2C1 W3 UA TT TWSN AE A5 F0 0F ZN ZN 5H 6T HM U S SS W6 5N TT";

std::string Letters(const std::string& line)
{
    std::string letters;
    for (char c : line)
        if (c != ' ')
            letters += c;
    return letters;
}

TEST(FrameSearch, readsACleanFrameWithLargeMargins)
{
    const auto& grammar = GrammarOf(FrameKind::TFrame);
    const auto reading = SearchFrame(Evidence(kTLine, 30, 10), kSteps, grammar.Positions);
    EXPECT_EQ(reading.Letters, Letters(kTLine));
    for (double margin : reading.Margins)
        EXPECT_GT(margin, 9);
    EXPECT_EQ(reading.FirstStep, 30u * kSteps);
    EXPECT_EQ(FrameLine(FrameKind::TFrame, reading.Letters), kTLine);
}

} // namespace
