#pragma once

#include "input/log_file.h"
#include "input/pasted_text.h"

#include <QString>

namespace vornak::window {

// The plain line shown under the window after a load; empty when all went well.
QString PasteMessage(const PasteSummary& summary);
QString LogMessage(const QString& logPath, const LogLoadResult& result);

} // namespace vornak::window
