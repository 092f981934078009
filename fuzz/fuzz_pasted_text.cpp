// Any bytes pasted into the input box: the store must match a line-by-line
// decode of the same text, and the helpers must keep their promises per line.
#include "decoding/beacon_line.h"
#include "decoding/cut_field_value.h"
#include "decoding/frame_layout.h"
#include "decoding/frame_store.h"
#include "fuzz_check.h"
#include "input/pasted_text.h"
#include "reference_lines.h"
#include "reference_normalise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

using namespace vornak;

// Cut letters read as digits, then plain hex: what CutFieldValue promises.
double ReferenceCutFieldValue(std::string_view text)
{
    std::string digits(text);
    for (char& c : digits) {
        switch (c) {
        case 'T': case 't': c = '0'; break;
        case 'W': case 'w': c = '1'; break;
        case 'U': case 'u': c = '2'; break;
        case 'S': case 's': c = '3'; break;
        case 'H': case 'h': c = '4'; break;
        case 'M': case 'm': c = '7'; break;
        case 'Z': case 'z': c = '8'; break;
        case 'N': case 'n': c = '9'; break;
        default: break;
        }
    }
    return HexTextToLong(digits);
}

void CheckFieldValue(std::string_view text)
{
    const double value = CutFieldValue(text);
    FUZZ_CHECK(value >= 0 && value <= std::numeric_limits<std::int32_t>::max());
    FUZZ_CHECK(value == std::floor(value));
    FUZZ_CHECK(value == ReferenceCutFieldValue(text));
    FUZZ_CHECK(HexTextToLong(text) >= 0);
}

bool SameValues(const std::array<double, kChannelCount>& a, const std::array<double, kChannelCount>& b)
{
    return std::memcmp(a.data(), b.data(), sizeof(double) * kChannelCount) == 0;
}

void CheckRecord(std::string_view line, const FrameRecord& record)
{
    const std::string normalised = NormaliseLine(line, true);
    FUZZ_CHECK(normalised == fuzzing::ReferenceNormalise(line, true));
    FUZZ_CHECK(normalised.size() <= line.size());
    FUZZ_CHECK(record.Raw == normalised);

    switch (KindOfLine(normalised)) {
    case LineKind::TFrame: {
        FUZZ_CHECK(normalised.size() == kTFrameLength && normalised[0] == 'T');
        const TFrameValues frame = DecodeTFrame(normalised);
        FUZZ_CHECK(record.Instant == frame.Instant);
        FUZZ_CHECK(record.Time.empty() == !frame.Instant.has_value());
        FUZZ_CHECK(SameValues(record.Values, frame.Values));
        for (const double value : frame.Values)
            FUZZ_CHECK(std::isfinite(value));
        break;
    }
    case LineKind::EFrame:
        FUZZ_CHECK(normalised.size() == kEFrameLength && normalised[0] == 'E');
        FUZZ_CHECK(record.Time == EFrameTimeField(normalised));
        FUZZ_CHECK(!record.Instant.has_value());
        break;
    case LineKind::Other:
        FUZZ_CHECK(record.Time.empty() && !record.Instant.has_value());
        FUZZ_CHECK(SameValues(record.Values, {}));
        break;
    }

    CheckFieldValue(line);
    CheckFieldValue(normalised);
    // Every field window of a frame-length line, as the decoder cuts them.
    if (normalised.size() >= kTFrameLength) {
        for (const FieldLayout& field : kChannelFields)
            CheckFieldValue(std::string_view(normalised).substr(field.Start - 1, field.Width));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FrameStore store;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const PasteSummary summary = ParsePastedText(store, text);

    const auto lines = fuzzing::ReferenceLines(text, FinalBreak::OpensEmptyLine);
    FUZZ_CHECK(summary.TotalLines == lines.size());
    FUZZ_CHECK(store.FrameCount() == static_cast<int>(std::min<std::size_t>(lines.size(), kFrameCapacity)));
    for (int n = 1; n <= store.FrameCount(); ++n)
        CheckRecord(lines[static_cast<std::size_t>(n - 1)], store.Frames(n));
    for (int n = store.FrameCount() + 1; n <= kFrameCapacity; ++n)
        FUZZ_CHECK(store.Frames(n) == FrameRecord{});
    return 0;
}
