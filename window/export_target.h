#pragma once

#include "cli/export_options.h"

#include <QString>

#include <optional>

class QWidget;

namespace vornak::window {

// Where File / Export writes, and in which format.
struct ExportTarget {
    QString Path;
    exporter::Format Format = exporter::Format::Csv;
};

// The save dialog's two filters; the one chosen decides the format.
QString ExportFilters();
exporter::Format FormatOfFilter(const QString& filter);

// The save dialog, starting in `folder`; nothing for Cancel.
std::optional<ExportTarget> AskExportTarget(QWidget* parent, const QString& folder);

} // namespace vornak::window
