#pragma once

#include "decoding/frame_store.h"

#include <cstdint>
#include <string_view>

namespace vornak {

struct PasteSummary {
    // Lines in the whole text as the notice counts them (see LoadLineCount);
    // records hold only the first kFrameCapacity.
    std::uint64_t TotalLines = 0;
};

// Rebuilds the store from the whole text of the input box. CR LF, LF and CR
// each end a line; a text ending in a line break has a last, empty line; an
// empty text has none. Every line's normalised text becomes its record's Raw,
// frame or not, so the user sees what the decoder made of any line.
PasteSummary ParsePastedText(FrameStore& store, std::string_view text);

} // namespace vornak
