/*
 * Builds channel labels from the padded table names; a channel of 18 or more throws
 * std::out_of_range.
 */
#include "channel_table.h"

namespace vornak {

std::string_view TrimmedChannelName(std::size_t channel)
{
    std::string_view name = Channels.at(channel).Name;
    const auto last = name.find_last_not_of(' ');
    // "Error Code 1" ends at index 11, so 12 characters stay.
    return last == std::string_view::npos ? std::string_view{} : name.substr(0, last + 1);
}

std::string ChannelCaption(std::size_t channel)
{
    std::string caption{TrimmedChannelName(channel)};
    const std::string_view unit = Channels.at(channel).Unit;
    if (!unit.empty()) {
        caption += " [";
        caption += unit;
        caption += ']';
    }
    return caption;
}

} // namespace vornak
