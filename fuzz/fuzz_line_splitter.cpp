// Any bytes fed to the line splitter in chunks of varied size: the lines must
// be those of one-chunk splitting and of a byte-by-byte reference.
#include "fuzz_check.h"
#include "input/line_splitter.h"
#include "reference_lines.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace vornak;

struct Line {
    std::string Text;
    bool Cut;
    bool operator==(const Line&) const = default;
};

template <class NextChunk>
std::vector<Line> Split(std::string_view text, FinalBreak rule, NextChunk&& nextChunk)
{
    std::vector<Line> lines;
    auto collect = [&](const SplitLine& line) { lines.push_back({std::string(line.Text), line.Cut}); };
    LineSplitter splitter;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t chunk = std::min(nextChunk(), text.size() - at);
        splitter.Feed(text.substr(at, chunk), collect);
        at += chunk;
    }
    // An empty chunk now and then must change nothing.
    splitter.Feed({}, collect);
    splitter.Finish(rule, collect);
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    // The first four bytes seed the chunk sizes; the rest is the text.
    std::uint32_t state = static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8 |
                          static_cast<std::uint32_t>(data[2]) << 16 | static_cast<std::uint32_t>(data[3]) << 24;
    const std::string_view text(reinterpret_cast<const char*>(data) + 4, size - 4);
    auto varied = [&] {
        state = state * 1664525u + 1013904223u;
        return static_cast<std::size_t>(state >> 24) % 9 + 1;
    };
    auto whole = [&] { return text.size(); };

    for (const FinalBreak rule : {FinalBreak::EndsLastLine, FinalBreak::OpensEmptyLine}) {
        const std::vector<Line> oneChunk = Split(text, rule, whole);
        FUZZ_CHECK(Split(text, rule, varied) == oneChunk);
        const auto reference = fuzzing::ReferenceLines(text, rule);
        FUZZ_CHECK(oneChunk.size() == reference.size());
        for (std::size_t i = 0; i < reference.size(); ++i)
            FUZZ_CHECK(oneChunk[i].Text == reference[i] && !oneChunk[i].Cut);
    }
    return 0;
}
