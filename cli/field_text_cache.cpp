#include "field_text_cache.h"

#include "decoding/frame_layout.h"

namespace vornak::exporter {

namespace {

bool SameTable(const FieldLayout& a, const FieldLayout& b)
{
    return a.Width == b.Width && a.Scale.Offset == b.Scale.Offset && a.Scale.Factor == b.Scale.Factor;
}

} // namespace

FieldTextCache::FieldTextCache()
{
    // Which table each channel uses, by the first channel of its kind;
    // pointers are taken once every table exists.
    std::array<std::size_t, kChannelCount> tableOf{};
    for (std::size_t channel = 0; channel < kChannelCount; ++channel) {
        const FieldLayout& field = kChannelFields[channel];
        // Only unscaled fields may go without a table (see PutWhole).
        const bool wholeNumbers = field.Scale.Offset == 0.0 && field.Scale.Factor == 1.0;
        if (field.Width > 2 && wholeNumbers)
            continue;
        tableSizes_[channel] = std::uint32_t{1} << (4 * field.Width);
        std::size_t earlier = 0;
        while (earlier < channel && !(tableSizes_[earlier] != 0 && SameTable(kChannelFields[earlier], field)))
            ++earlier;
        if (earlier == channel) {
            tableOf[channel] = tables_.size();
            tables_.emplace_back(tableSizes_[channel]);
        } else {
            tableOf[channel] = tableOf[earlier];
        }
    }
    for (std::size_t channel = 0; channel < kChannelCount; ++channel) {
        if (tableSizes_[channel] != 0)
            channelTables_[channel] = tables_[tableOf[channel]].data();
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
