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
    // None of the cut letters is a hex digit, so A to F pass unchanged: "T5A" becomes "05A" before
    // HexTextToLong reads it.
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
    // Must hold for any text, not just real fields. The range test also catches NaN, since
    // comparing with NaN gives false.
    const double value = CutFieldValue(text);
    FUZZ_CHECK(value >= 0 && value <= std::numeric_limits<std::int32_t>::max());
    FUZZ_CHECK(value == std::floor(value));
    FUZZ_CHECK(value == ReferenceCutFieldValue(text));
    FUZZ_CHECK(HexTextToLong(text) >= 0);
}

bool SameValues(const std::array<double, kChannelCount>& a, const std::array<double, kChannelCount>& b)
{
    // Compares bits, not numbers: -0.0 differs from 0.0, and a NaN matches one with the same bits.
    // Passing {} as the second array therefore demands plain zeros.
    return std::memcmp(a.data(), b.data(), sizeof(double) * kChannelCount) == 0;
}

// Characters the slow way: a valid UTF-8 sequence is one, any other byte is one.
std::size_t ReferenceCharacters(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // C0, C1 and F5 to FF start no valid sequence, so they take length 1, as a stray
        // continuation byte does.
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                             : lead >= 0xF0 && lead <= 0xF4 ? 4 : 1;
        if (length > 1) {
            // The view is clamped to the text's end; a sequence cut short there then fails the
            // size test before any missing byte is read.
            const std::u8string_view rest(reinterpret_cast<const char8_t*>(text.data() + i),
                                          std::min(length, text.size() - i));
            bool valid = rest.size() == length;
            for (std::size_t k = 1; valid && k < length; ++k)
                valid = (static_cast<unsigned char>(rest[k]) & 0xC0) == 0x80;
            if (valid) {
                const auto second = static_cast<unsigned char>(rest[1]);
                // These pass the continuation test but are overlong, surrogates or above U+10FFFF.
                // E0 80 80 falls back to length 1 at each byte and counts as three characters.
                valid = !(lead == 0xE0 && second < 0xA0) && !(lead == 0xED && second > 0x9F) &&
                        !(lead == 0xF0 && second < 0x90) && !(lead == 0xF4 && second > 0x8F);
            }
            if (!valid)
                length = 1;
        }
        i += length;
    }
    return count;
}

void CheckRecord(std::string_view line, const FrameRecord& record)
{
    const std::string normalised = NormaliseLine(line, true);
    FUZZ_CHECK(normalised == fuzzing::ReferenceNormalise(line, true));
    // Normalising may drop bytes or change case in place, but must not lengthen the line.
    FUZZ_CHECK(normalised.size() <= line.size());
    FUZZ_CHECK(record.Raw == normalised);

    const std::size_t characters = ReferenceCharacters(normalised);
    switch (record.Kind) {
    case LineKind::TFrame:
        FUZZ_CHECK(characters == kTFrameLength && normalised[0] == 'T');
        FUZZ_CHECK(record.ReceivedTime.empty());
        for (const double value : record.Values)
            FUZZ_CHECK(std::isfinite(value));
        break;
    case LineKind::EFrame:
        FUZZ_CHECK(characters == kEFrameLength && normalised[0] == 'E');
        FUZZ_CHECK(ReferenceCharacters(record.ReceivedTime) == 7);
        // Seven characters can take more than seven bytes, so the slice uses the byte size of
        // ReceivedTime. The time must stand right behind the leading E.
        FUZZ_CHECK(normalised.substr(1, record.ReceivedTime.size()) == record.ReceivedTime);
        FUZZ_CHECK(!record.Instant.has_value());
        FUZZ_CHECK(SameValues(record.Values, {}));
        break;
    case LineKind::Other:
        // A record with Cut set may have a frame's length and first letter and still be Other;
        // without Cut, that shape must have been decoded as a frame.
        FUZZ_CHECK(record.Cut || !((characters == kTFrameLength && normalised[0] == 'T') ||
                                   (characters == kEFrameLength && normalised[0] == 'E')));
        FUZZ_CHECK(record.ReceivedTime.empty() && !record.Instant.has_value());
        FUZZ_CHECK(SameValues(record.Values, {}));
        break;
    }

    CheckFieldValue(line);
    CheckFieldValue(normalised);
    // Every field window of a frame-length ASCII line, as the decoder cuts them.
    if (normalised.size() >= kTFrameLength) {
        // Start counts from 1, so a field with Start 2 begins at offset 1. The length test above
        // keeps short lines out, because substr throws when its start lies past the end.
        for (const FieldLayout& field : kChannelFields)
            CheckFieldValue(std::string_view(normalised).substr(field.Start - 1, field.Width));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Shared by all inputs of a run, so a record that a load fails to reset shows up in a later
    // input's checks.
    static FrameStore store;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const PasteSummary summary = ParsePastedText(store, text);

    const auto lines = fuzzing::ReferenceLines(text, FinalBreak::OpensEmptyLine);
    std::uint64_t noticed = std::min<std::size_t>(lines.size(), kFrameCapacity);
    for (std::size_t i = kFrameCapacity; i < lines.size(); ++i)
        noticed += lines[i].empty() ? 0 : 1;
    FUZZ_CHECK(summary.TotalLines == noticed);
    FUZZ_CHECK(store.FrameCount() == static_cast<int>(std::min<std::size_t>(lines.size(), kFrameCapacity)));
    for (int n = 1; n <= store.FrameCount(); ++n)
        CheckRecord(lines[static_cast<std::size_t>(n - 1)], store.Frames(n));
    // Records behind the last line must equal a fresh one, or a shorter paste would still show
    // lines of a longer one before it.
    for (int n = store.FrameCount() + 1; n <= kFrameCapacity; ++n)
        FUZZ_CHECK(store.Frames(n) == FrameRecord{});
    return 0;
}
