#pragma once

#include "line_splitter.h"

#include <cstdint>

namespace vornak {

// The number of lines a load reports in its "only the first 100 of N lines"
// notice. Every line that became a record counts; beyond the store's room only
// lines that hold something do, so a text that ends in a line break (whose last,
// empty line is a record only while there is room) and the same lines read
// from a file report the same total.
class LoadLineCount {
public:
    void Add(const SplitLine& line, bool becameRecord)
    {
        if (becameRecord || !line.Text.empty() || line.Cut)
            ++total_;
    }
    std::uint64_t Total() const { return total_; }

private:
    std::uint64_t total_ = 0;
};

} // namespace vornak
