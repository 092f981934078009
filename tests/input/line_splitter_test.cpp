/*
 * Checks that text fed to the splitter piece by piece gives the same lines as text fed in one go.
 * Split copies each line out of the callback, feeds the pieces in order and calls Finish once
 * after the last of them. The overlong-line test runs its own loop instead, because it also needs
 * the Cut mark of each line.
 */
#include "input/line_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vornak {
namespace {

std::vector<std::string> Split(std::string_view text, FinalBreak rule, std::size_t chunk)
{
    std::vector<std::string> lines;
    auto collect = [&](const SplitLine& line) { lines.emplace_back(line.Text); };
    LineSplitter splitter;
    // The last piece may be shorter, since substr stops at the end of the text. Empty text makes
    // no Feed call, so only Finish runs. A chunk of 0 would never advance.
    for (std::size_t at = 0; at < text.size(); at += chunk)
        splitter.Feed(text.substr(at, chunk), collect);
    splitter.Finish(rule, collect);
    return lines;
}

struct SplitCase {
    std::string Text;
    std::vector<std::string> FileLines;
};

class LineSplitterTest : public testing::TestWithParam<SplitCase> {};

// Every chunk size, so that chunk boundaries fall inside CR LF pairs and lines.
TEST_P(LineSplitterTest, SameLinesWhateverTheChunkSize)
{
    // The + 1 gives empty text one pass too. With "A\r\nB", chunk 2 feeds "A\r" and then "\nB",
    // which must still count as one break.
    for (std::size_t chunk = 1; chunk <= GetParam().Text.size() + 1; ++chunk)
        EXPECT_EQ(Split(GetParam().Text, FinalBreak::EndsLastLine, chunk), GetParam().FileLines)
            << "chunk " << chunk;
}

// A CR directly before an LF is one break, while LF before CR is two. So "\r\r\n\n" reads as CR,
// CR LF, LF and gives three empty lines. The zero byte needs explicit lengths, or the literal
// would end at it.
INSTANTIATE_TEST_SUITE_P(
    Texts, LineSplitterTest,
    testing::Values(SplitCase{"", {}}, SplitCase{"A", {"A"}}, SplitCase{"A\r\nB", {"A", "B"}},
                    SplitCase{"A\nB\n", {"A", "B"}}, SplitCase{"A\rB\r", {"A", "B"}},
                    SplitCase{"A\r\n\r\nB\r\n", {"A", "", "B"}}, SplitCase{"\n", {""}},
                    SplitCase{"A\n\rB", {"A", "", "B"}}, SplitCase{"\r\r\n\n", {"", "", ""}},
                    SplitCase{std::string("A\0B\nC", 5), {std::string("A\0B", 3), "C"}}));

TEST(LineSplitter, FinalBreakOpensEmptyLineOnlyForPastedText)
{
    EXPECT_EQ(Split("A\r\n", FinalBreak::OpensEmptyLine, 2), (std::vector<std::string>{"A", ""}));
    EXPECT_EQ(Split("A\r", FinalBreak::OpensEmptyLine, 1), (std::vector<std::string>{"A", ""}));
    EXPECT_EQ(Split("A\r\n", FinalBreak::EndsLastLine, 2), (std::vector<std::string>{"A"}));
    // Only a break can open the empty last line; with no text there is none.
    EXPECT_TRUE(Split("", FinalBreak::OpensEmptyLine, 1).empty());
}

TEST(LineSplitter, OverlongLineIsCutAndMarkedAndTheNextLineIsIntact)
{
    // The 10 bytes past the limit must vanish, not come out as a line of their own, so exactly two
    // lines are expected.
    const std::string text = std::string(kMaxLineBytes + 10, 'X') + "\nT1\n";
    for (std::size_t chunk : {std::size_t{4096}, text.size()}) {
        std::vector<SplitLine> lines;
        std::vector<std::string> texts;
        LineSplitter splitter;
        auto collect = [&](const SplitLine& line) {
            lines.push_back(line);
            texts.emplace_back(line.Text);
        };
        for (std::size_t at = 0; at < text.size(); at += chunk)
            splitter.Feed(std::string_view(text).substr(at, chunk), collect);
        splitter.Finish(FinalBreak::EndsLastLine, collect);
        ASSERT_EQ(texts.size(), 2u) << "chunk " << chunk;
        EXPECT_TRUE(lines[0].Cut);
        EXPECT_EQ(texts[0].size(), kMaxLineBytes);
        EXPECT_FALSE(lines[1].Cut);
        EXPECT_EQ(texts[1], "T1");
    }
}

} // namespace
} // namespace vornak
