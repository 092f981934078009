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

// A dash's evidence as the sum of its three dots'.
std::vector<float> DashEvidence(const std::vector<float>& dots)
{
    std::vector<float> dashes(dots.size(), 0.0f);
    for (std::size_t t = 0; t + 2 * kSteps < dots.size(); ++t)
        dashes[t] = dots[t] + dots[t + kSteps] + dots[t + 2 * kSteps];
    return dashes;
}

constexpr const char* kTLine = "QZ9K/B T5A3B2C1 W3 UA TT TWSN AE A5 F0 0F ZN ZN 5H 6T HM U S SS W6 5N TT";

// Where the letter at `index` (blanks not counted) starts, in dots from the
// line's first.
std::size_t DotOfLetter(const std::string& line, std::size_t index)
{
    std::size_t dot = 0;
    std::size_t letter = 0;
    bool word = false;
    for (char c : line) {
        if (c == ' ') {
            word = true;
            continue;
        }
        if (letter > 0)
            dot += word ? kWordGapDots : kLetterGapDots;
        word = false;
        if (letter++ == index)
            return dot;
        dot += static_cast<std::size_t>(LetterDots(c));
    }
    return dot;
}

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
    const auto evidence = Evidence(kTLine, 30, 10);
    const auto reading = SearchFrame(evidence, DashEvidence(evidence), kSteps, grammar.Positions);
    EXPECT_EQ(reading.Letters, Letters(kTLine));
    for (double margin : reading.Margins)
        EXPECT_GT(margin, 9);
    EXPECT_EQ(reading.FirstStep, 30u * kSteps);
    EXPECT_EQ(FrameLine(FrameKind::TFrame, reading.Letters), kTLine);
}

// Where readings tie (no evidence at all: every placement scores the
// same but for gaps off their length), each letter takes the earliest
// start among the best: the frame starts at the very first step.
TEST(FrameSearch, amongTiedReadingsTakesTheEarliestStart)
{
    const auto& grammar = GrammarOf(FrameKind::TFrame);
    const std::vector<float> nothing(Evidence(kTLine, 0, 1, 200).size(), 0.0f);
    const auto reading = SearchFrame(nothing, DashEvidence(nothing), kSteps, grammar.Positions);
    ASSERT_EQ(reading.Starts.size(), grammar.Positions.size());
    EXPECT_EQ(reading.FirstStep, 0u);
    EXPECT_EQ(reading.Starts[0], 0u);
    // The next letter a letter gap after the first: any other gap costs.
    EXPECT_EQ(reading.Starts[1], static_cast<std::size_t>((LetterDots(reading.Letters[0]) + kLetterGapDots) * kSteps));
}

} // namespace

namespace {

// A letter lost in a burst of nothing (all its evidence gone): it prints as
// unsure, since letters of the same length fit there as well, while every
// other letter stays sure.
TEST(FrameSearch, aLetterWithoutEvidenceHasNoMargin)
{
    auto evidence = Evidence(kTLine, 30, 10);
    // "T5A3...": the 5 (....., 9 dots) starts after Q Z 9 K / B (13, 11, 17,
    // 9, 13 and 9 dots with letter gaps of 3), a word gap of 7 and T (3 + 3).
    const std::size_t start = 30 + 13 + 3 + 11 + 3 + 17 + 3 + 9 + 3 + 13 + 3 + 9 + 7 + 3 + 3;
    std::fill(evidence.begin() + static_cast<std::ptrdiff_t>(start * kSteps),
              evidence.begin() + static_cast<std::ptrdiff_t>((start + 9) * kSteps), 0.0f);
    const auto reading = SearchFrame(evidence, DashEvidence(evidence), kSteps, GrammarOf(FrameKind::TFrame).Positions);
    EXPECT_LT(reading.Margins[7], 1.0);
    for (std::size_t i = 0; i < reading.Margins.size(); ++i) {
        if (i != 7) {
            EXPECT_GT(reading.Margins[i], 5) << i;
        }
    }
}

// Deep in the noise a rival may fit a little better half a dot off where
// the letter gaps put it (here an F, one mark more than the 5 keyed there).
// The beacon keys by machine, so the letter on its gaps wins.
TEST(FrameSearch, aLetterOnItsKeyedGapsBeatsAStrongerFitHalfADotOff)
{
    auto evidence = Evidence(kTLine, 30, 10);
    const std::size_t start = 30 + 13 + 3 + 11 + 3 + 17 + 3 + 9 + 3 + 13 + 3 + 9 + 7 + 3 + 3; // the 5 of "T5A3"
    std::fill(evidence.begin() + static_cast<std::ptrdiff_t>(start * kSteps),
              evidence.begin() + static_cast<std::ptrdiff_t>((start + 9) * kSteps), 0.0f);
    for (std::size_t dot : {0, 2, 4, 6, 8})
        evidence[(start + dot) * kSteps] = 1.0f; // the 5, on its gaps: 5 nats
    for (std::size_t dot : {0, 2, 4, 5, 6, 8})
        evidence[(start + dot) * kSteps + kSteps / 2] = 1.0f; // an F half a dot late: 6 nats
    const auto reading = SearchFrame(evidence, DashEvidence(evidence), kSteps, GrammarOf(FrameKind::TFrame).Positions);
    EXPECT_EQ(reading.Letters[7], '5');
    EXPECT_EQ(reading.Starts[7], start * kSteps);
}

// A dot keyed a quarter dot early (keying jitter) still counts for its
// letter: weighed only on the lattice, the S of "TWSN" with its middle dot
// early scores no better than an N, whose dash covers the empty gap.
TEST(FrameSearch, aDotKeyedAQuarterDotEarlyStillCountsForItsLetter)
{
    auto evidence = Evidence(kTLine, 30, 10);
    const std::size_t at = 22; // the S of "TWSN"
    const std::size_t start = 30 + DotOfLetter(kTLine, at);
    ASSERT_EQ(Letters(kTLine)[at], 'S');
    std::fill(evidence.begin() + static_cast<std::ptrdiff_t>(start * kSteps),
              evidence.begin() + static_cast<std::ptrdiff_t>((start + 5) * kSteps), 0.0f);
    evidence[start * kSteps] = 10;
    evidence[(start + 2) * kSteps - 1] = 10; // the middle dot, a quarter early
    evidence[(start + 4) * kSteps] = 10;
    const auto onTheLattice = SearchFrame(evidence, DashEvidence(evidence), kSteps, GrammarOf(FrameKind::TFrame).Positions);
    EXPECT_LT(onTheLattice.Margins[at], 1.0);
    const auto dots = LetMarksSlip(evidence, kSteps);
    const auto slipped = SearchFrame(dots, LetMarksSlip(DashEvidence(evidence), kSteps), kSteps, GrammarOf(FrameKind::TFrame).Positions);
    EXPECT_EQ(slipped.Letters[at], 'S');
    EXPECT_GT(slipped.Margins[at], 4.0);
}

// An E frame's letters against the T frame's grammar: the kind letter and
// the length differ, so the T reading scores far lower.
TEST(FrameSearch, theRightGrammarScoresHigher)
{
    const std::string eLine = "QZ9K/B E12AB34Z 0123 4567 89AB CDEF 0123 4567 89AB C";
    const auto evidence = Evidence(eLine, 30, 10);
    const auto e = SearchFrame(evidence, DashEvidence(evidence), kSteps, GrammarOf(FrameKind::EFrame).Positions);
    const auto t = SearchFrame(evidence, DashEvidence(evidence), kSteps, GrammarOf(FrameKind::TFrame).Positions);
    EXPECT_EQ(FrameLine(FrameKind::EFrame, e.Letters), eLine);
    EXPECT_GT(e.Score, t.Score + 50);
}

// Each margin is the best whole reading over the best whole reading with
// another letter at that position, which a search whose grammar allows only
// the others there finds as its own best. That holds however far from the
// best reading the rival sits: the T grammar over an E frame, where letters
// outside the grammar fit the kind letter's place far better than the T
// does, and a T frame with weaker marks, where the call sign's rivals do.
TEST(FrameSearch, eachMarginIsTheBestReadingOverTheBestWithAnotherLetterThere)
{
    struct Case {
        std::string Line;
        float Strength;
    };
    const std::vector<Case> cases{{"QZ9K/B E12AB34Z 0123 4567 89AB CDEF 0123 4567 89AB C", 100}, {kTLine, 10}};
    std::mt19937 rng(3);
    std::normal_distribution<float> noise(0.0f, 1.0f);
    for (const Case& c : cases) {
        auto evidence = Evidence(c.Line, 30, c.Strength, 100);
        for (float& v : evidence)
            v += noise(rng);
        const auto dashes = DashEvidence(evidence);
        const auto& grammar = GrammarOf(FrameKind::TFrame).Positions;
        const auto reading = SearchFrame(evidence, dashes, kSteps, grammar);
        for (std::size_t i = 0; i < grammar.size(); i += i < 12 ? 1 : 7) {
            std::string others;
            for (char letter : grammar[i].Rivals.empty() ? grammar[i].Letters : grammar[i].Rivals)
                if (letter != reading.Letters[i])
                    others += letter;
            std::vector<GrammarSlot> forced(grammar.begin(), grammar.end());
            forced[i].Letters = others;
            forced[i].Rivals = {};
            const double expected = reading.Score - SearchFrame(evidence, dashes, kSteps, forced).Score;
            if (expected < kUnweighedMargin - 1) {
                EXPECT_NEAR(reading.Margins[i], expected, 0.05) << c.Line << " at " << i;
            } else {
                EXPECT_GE(reading.Margins[i], kUnweighedMargin - 1) << c.Line << " at " << i;
            }
        }
    }
}

} // namespace
