#pragma once

#include "input/log_file.h"
#include "input/pasted_text.h"

#include <QString>
#include <QStringList>

namespace vornak::window {

// A line for the message strip, with the paths it names: a path may be
// shortened to fit the strip, the rest of the text never is.
struct StripMessage {
    QString Text;
    QStringList Paths;

    bool IsEmpty() const { return Text.isEmpty(); }
};

// The plain line shown under the window after a load; empty when all went well.
StripMessage PasteMessage(const PasteSummary& summary);
StripMessage LogMessage(const QString& logPath, const LogLoadResult& result);

} // namespace vornak::window
