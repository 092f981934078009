#pragma once

#include "cli/file_export.h"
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
// A log read only up to the store's room says "more than 100 lines" until its
// lines are counted.
StripMessage PasteMessage(const PasteSummary& summary);
StripMessage LogMessage(const QString& logPath, const LogLoadResult& result);

// After File / Export: where it went, or why nothing was written.
StripMessage ExportMessage(const QString& target, const QString& logPath, const exporter::FileExportResult& result);
StripMessage ExportRunningMessage(const QString& target);
// Heard lines went past the store's room: which box lines the records show.
StripMessage HeardPageMessage(int firstLine, int lastLine);
// After File / Open Recording: how many transmissions were heard, how many of
// them doubtful, and where the file broke off if it did (`brokeOff` the reason).
StripMessage RecordingMessage(const QString& name, qsizetype heard, int doubtful, const QString& brokeOff,
                              double brokeOffSeconds);
// File / Export again while one is still writing: one export at a time.
StripMessage ExportBusyMessage(const QString& target);

} // namespace vornak::window
