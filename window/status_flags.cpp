/*
 * Finds the flag table of a channel and reads one bit's text from it.
 */
#include "status_flags.h"

#include "decoding/channel_table.h"

namespace vornak::window {
namespace {

// One flag table per status channel, in the channel table's order of them.
constexpr std::array<const StatusFlagTable*, 3> kStatusTables{&kStatus1Flags, &kStatus2Flags, &kStatus3Flags};
static_assert(kStatusTables.size() == static_cast<std::size_t>(kStatusChannelCount),
              "every status channel of the channel table needs its flag table");

} // namespace

const StatusFlagTable* StatusFlagsOf(std::size_t channel)
{
    // A negative number means a channel without flags; it has to be caught before the cast, which
    // would turn it into a huge index.
    const int number = StatusChannelNumber(channel);
    return number < 0 ? nullptr : kStatusTables[static_cast<std::size_t>(number)];
}

std::string_view StatusFlagText(const StatusFlagTable& table, int bit, int value)
{
    const StatusFlag& flag = table.at(static_cast<std::size_t>(bit));
    if (!flag.Used())
        return {};
    // A Status 1 value of 32 has bit 5 set, so bit 5 gives its FAULT text and bit 4 its OK text.
    return ((value >> bit) & 1) != 0 ? flag.Fault : flag.Ok;
}

} // namespace vornak::window
