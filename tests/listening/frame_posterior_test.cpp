#include "listening/frame_grammar.h"
#include "listening/frame_posterior.h"
#include "listening/morse_code.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace vornak::listening;

constexpr int kSteps = 4;

// The key, step by step, for `text` keyed from dot `lead` on, blanks as word gaps.
std::vector<bool> Keying(const std::string& text, int lead, int trail = 20)
{
    std::vector<bool> dots(static_cast<std::size_t>(lead), false);
    bool first = true;
    bool word = false;
    for (char c : text) {
        if (c == ' ') {
            word = true;
            continue;
        }
        if (!first)
            dots.insert(dots.end(), word ? kWordGapDots : kLetterGapDots, false);
        first = false;
        word = false;
        const std::string_view code = MorseCodeOf(c);
        for (std::size_t i = 0; i < code.size(); ++i) {
            if (i > 0)
                dots.push_back(false);
            dots.insert(dots.end(), code[i] == '-' ? 3 : 1, true);
        }
    }
    dots.insert(dots.end(), static_cast<std::size_t>(trail), false);
    std::vector<bool> steps;
    for (bool on : dots)
        steps.insert(steps.end(), kSteps, on);
    return steps;
}

// Evidence as a coherent receiver sees it: each step adds its own
// log-likelihood ratio, `strength` on a key-down step and -strength on a
// key-up one, with the noise such a ratio has (a spread of 2 * strength).
// Steps from `unheardFrom` on hold no evidence either way.
MarkEvidence EvidenceOf(const std::vector<bool>& key, double strength, std::mt19937& random,
                        std::size_t unheardFrom = SIZE_MAX)
{
    std::normal_distribution<double> noise(0.0, std::sqrt(2 * strength));
    std::vector<double> perStep(key.size());
    for (std::size_t t = 0; t < key.size(); ++t)
        perStep[t] = t >= unheardFrom ? 0.0 : (key[t] ? strength : -strength) + noise(random);
    MarkEvidence evidence;
    evidence.StepsPerDot = kSteps;
    auto window = [&](std::size_t t, std::size_t length) {
        double sum = 0;
        for (std::size_t s = t; s < std::min(key.size(), t + length); ++s)
            sum += perStep[s];
        return static_cast<float>(sum);
    };
    for (std::size_t t = 0; t < key.size(); ++t) {
        evidence.Dot.push_back(window(t, kSteps));
        evidence.Dash.push_back(window(t, 3 * kSteps));
    }
    return evidence;
}

const std::string kFrame = "QZ9K/B T5A3B2C1 TW TT TT TTTT AE A5 0F F0 ZN ZN 5H 5H TT W W TT TT TT TT";

std::string Letters(const std::string& line)
{
    std::string letters;
    for (char c : line)
        if (c != ' ')
            letters += c;
    return letters;
}

// Where the word gaps fall says nothing: the frame keyed with the layout's
// grouping, as one word, or with gaps at random is read alike, every letter
// sure. (A reading that held the beacon to one grouping doubted letters
// beside a gap of the other length.)
class GroupingCase : public testing::TestWithParam<const char*> {};

TEST_P(GroupingCase, isReadAlikeAndSure)
{
    std::mt19937 random(1);
    const FramePosterior posterior = ReadFramePosterior(EvidenceOf(Keying(GetParam(), 30), 25, random), GrammarOf(FrameKind::TFrame).Positions);
    ASSERT_TRUE(posterior.Fits);
    EXPECT_EQ(posterior.Best, Letters(kFrame));
    for (std::size_t i = 0; i < posterior.Best.size(); ++i)
        EXPECT_GT(posterior.BestProbability[i], 1 - 1e-6) << i;
    EXPECT_GT(posterior.ReadingProbability, 0.999);
}

INSTANTIATE_TEST_SUITE_P(Groupings, GroupingCase,
                         testing::Values(kFrame.c_str(), "QZ9K/BT5A3B2C1TWTTTTTTTTAEA50FF0ZNZN5H5HTTWWTTTTTTTT",
                                         "QZ9 K/BT5 A3B2C1TW TTT TTTTTA EA50F F0ZNZN5H 5HTTWW TTTT TTTT"));

// Marks nobody heard (the evidence there nothing either way, as past a
// recording's end) leave their letters open, weighed by the prior alone,
// while the letters heard stay sure.
TEST(FramePosterior, lettersPastTheHeardEndStayOpen)
{
    std::mt19937 random(2);
    const std::vector<bool> key = Keying(kFrame, 30);
    // Cut halfway through the frame's keyed steps.
    std::size_t first = 0;
    while (!key[first])
        ++first;
    const std::size_t cut = first + (key.size() - first) / 2;
    const FramePosterior posterior = ReadFramePosterior(EvidenceOf(key, 10, random, cut), GrammarOf(FrameKind::TFrame).Positions);
    ASSERT_TRUE(posterior.Fits);
    const std::string truth = Letters(kFrame);
    std::size_t sure = 0;
    for (std::size_t i = 0; i < truth.size(); ++i) {
        if (posterior.EndStep[i] + kSteps < static_cast<double>(cut)) {
            EXPECT_EQ(posterior.Best[i], truth[i]) << i;
            EXPECT_GT(posterior.BestProbability[i], 0.9999) << i;
            ++sure;
        } else if (posterior.StartStep[i] > static_cast<double>(cut) + 2 * kSteps) {
            EXPECT_LT(posterior.BestProbability[i], 0.5) << i;
        }
    }
    EXPECT_GT(sure, truth.size() / 3);
    EXPECT_LT(posterior.ReadingProbability, 0.01);
}

// The key-down posterior marks where the reading keys: the marks of a clear
// frame, and nothing in the lead before it.
TEST(FramePosterior, keyDownFollowsTheKeying)
{
    std::mt19937 random(3);
    const std::vector<bool> key = Keying(kFrame, 30);
    const FramePosterior posterior = ReadFramePosterior(EvidenceOf(key, 10, random), GrammarOf(FrameKind::TFrame).Positions);
    ASSERT_EQ(posterior.KeyDown.size(), key.size());
    std::size_t disagree = 0;
    for (std::size_t t = 0; t < key.size(); ++t)
        disagree += (posterior.KeyDown[t] > 0.5f) != key[t] ? 1 : 0;
    // A slipped mark may move its edges by a step.
    EXPECT_LT(disagree, key.size() / 50);
}

// What the reading is sure of, deep in the noise, is right: over many
// noise draws, no letter with a posterior over 0.9999 is wrong, while the
// ones it doubts are often wrong. Posteriors that come out sure by model
// error rather than by evidence would show here.
TEST(FramePosterior, sureLettersAreRightDeepInTheNoise)
{
    std::mt19937 random(4);
    const std::string truth = Letters(kFrame);
    std::size_t sure = 0;
    std::size_t sureWrong = 0;
    std::size_t doubted = 0;
    std::size_t doubtedWrong = 0;
    for (int draw = 0; draw < 12; ++draw) {
        const FramePosterior posterior = ReadFramePosterior(EvidenceOf(Keying(kFrame, 30), 2.5, random), GrammarOf(FrameKind::TFrame).Positions);
        ASSERT_TRUE(posterior.Fits);
        for (std::size_t i = 7; i < truth.size(); ++i) {
            const bool wrong = posterior.Best[i] != truth[i];
            if (posterior.BestProbability[i] > 0.9999) {
                ++sure;
                sureWrong += wrong;
            } else if (posterior.BestProbability[i] < 0.9) {
                ++doubted;
                doubtedWrong += wrong;
            }
        }
    }
    EXPECT_GT(sure, 100u);
    EXPECT_EQ(sureWrong, 0u);
    EXPECT_GT(doubted, 5u);
    EXPECT_GT(doubtedWrong, 0u);
}

} // namespace
