#pragma once

#include <QString>

class QMimeData;

namespace vornak::window {

// The file a drop carries when it is exactly one local file; empty otherwise
// (text, several files, remote addresses), so such drops go where they would
// go anyway.
QString DroppedLogPath(const QMimeData* data);

} // namespace vornak::window
