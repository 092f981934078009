#include "field_text_cache.h"

#include "decoding/frame_layout.h"

namespace vornak::exporter {

FieldTextCache::FieldTextCache()
{
    for (std::size_t channel = 0; channel < kChannelCount; ++channel) {
        const FieldLayout& field = kChannelFields[channel];
        // Only unscaled fields may go without a table (see PutWhole).
        const bool wholeNumbers = field.Scale.Offset == 0.0 && field.Scale.Factor == 1.0;
        if (field.Width <= 2 || !wholeNumbers)
            slots_[channel].resize(std::size_t{1} << (4 * field.Width));
    }
}

void FieldTextCache::Fill(Slot& slot, double value)
{
    const std::string_view text = numbers_.Of(value);
    // The shortest text of a double never exceeds 24 characters; the values
    // of these fields stay far below that.
    const std::size_t size = std::min(text.size(), slot.Text.size());
    std::memcpy(slot.Text.data(), text.data(), size);
    slot.Size = static_cast<std::uint8_t>(size);
}

} // namespace vornak::exporter
