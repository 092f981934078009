/*
 * Maps a line's kind to fixed text; the views point at literals and never expire.
 */
#include "record_writer.h"

namespace vornak::exporter {

std::string_view KindText(LineKind kind)
{
    switch (kind) {
    case LineKind::TFrame:
        return "T";
    case LineKind::EFrame:
        return "E";
    case LineKind::Other:
        break;
    }
    return "other";
}

} // namespace vornak::exporter
