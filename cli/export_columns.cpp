/*
 * Builds the column table on the first call and returns that same array afterwards; one running
 * index fills it, so position is output order.
 */
#include "export_columns.h"

namespace vornak::exporter {

const std::array<ExportColumn, kExportColumnCount>& ExportColumns()
{
    static const std::array<ExportColumn, kExportColumnCount> columns = [] {
        std::array<ExportColumn, kExportColumnCount> all;
        std::size_t at = 0;
        // A line column's name serves as both header and key.
        for (const std::string_view name : kLineColumns)
            all[at++] = {std::string(name), name};
        for (std::size_t channel = 0; channel < kChannelCount; ++channel)
            all[at++] = {ChannelCaption(channel), Channels[channel].Key};
        return all;
    }();
    return columns;
}

} // namespace vornak::exporter
