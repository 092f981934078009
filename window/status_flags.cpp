#include "status_flags.h"

namespace vornak::window {

const StatusFlagTable* StatusFlagsOf(std::size_t channel)
{
    switch (channel) {
    case 5:
        return &kStatus1Flags;
    case 6:
        return &kStatus2Flags;
    case 7:
        return &kStatus3Flags;
    default:
        return nullptr;
    }
}

std::string_view StatusFlagText(const StatusFlagTable& table, int bit, int value)
{
    const StatusFlag& flag = table.at(static_cast<std::size_t>(bit));
    if (!flag.Used())
        return {};
    return ((value >> bit) & 1) != 0 ? flag.Fault : flag.Ok;
}

} // namespace vornak::window
