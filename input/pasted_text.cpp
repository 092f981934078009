#include "pasted_text.h"

#include "decoding/beacon_line.h"
#include "line_splitter.h"

#include <algorithm>

namespace vornak {
namespace {

// Lines in text that follows a line break: one more than the breaks in it.
std::uint64_t LinesAfterBreak(std::string_view rest)
{
    std::uint64_t breaks = 0;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        breaks += static_cast<std::uint64_t>(c == '\n');
        breaks += static_cast<std::uint64_t>(c == '\r' && (i + 1 == rest.size() || rest[i + 1] != '\n'));
    }
    return breaks + 1;
}

} // namespace

PasteSummary ParsePastedText(FrameStore& store, std::string_view text)
{
    store.BeginLoad();
    PasteSummary summary;
    if (text.empty())
        return summary;

    std::string normalised;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = FindLineBreak(text, begin);
        const std::string_view line = text.substr(begin, end == std::string_view::npos ? end : end - begin);
        ++summary.TotalLines;
        FrameRecord* record = store.AddLine();
        const bool cut = line.size() > kMaxLineBytes;
        NormaliseLineInto(line.substr(0, std::min(line.size(), kMaxLineBytes)), true, normalised);
        record->Raw = normalised;
        if (!cut)
            StoreBeaconLine(normalised, *record);

        if (end == std::string_view::npos)
            break;
        begin = end + 1;
        if (text[end] == '\r' && begin < text.size() && text[begin] == '\n')
            ++begin;
        if (store.FrameCount() == kFrameCapacity) {
            // The rest cannot be shown; counting it is enough to tell the user.
            summary.TotalLines += LinesAfterBreak(text.substr(begin));
            break;
        }
    }
    return summary;
}

} // namespace vornak
