/*
 * Turns a whole text into records in one pass, fed to the splitter as a single chunk.
 */
#include "pasted_text.h"

#include "line_splitter.h"
#include "load_line_count.h"

namespace vornak {

PasteSummary ParsePastedText(FrameStore& store, std::string_view text)
{
    store.BeginLoad();
    LoadLineCount count;
    LineSplitter splitter;
    auto onLine = [&](const SplitLine& line) {
        FrameRecord* record = store.AddLine();
        count.Add(line, record != nullptr);
        // Lines beyond the store's room are only counted.
        if (record != nullptr)
            DecodeLineInto(line.Text, true, line.Cut, *record);
    };
    splitter.Feed(text, onLine);
    // Feed only keeps text that follows the last break; without this call an unfinished last line
    // would be lost.
    splitter.Finish(FinalBreak::OpensEmptyLine, onLine);
    return PasteSummary{count.Total()};
}

} // namespace vornak
