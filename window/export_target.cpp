/*
 * Runs the save dialog and turns the filter chosen there back into a format by comparing its
 * translated text.
 */
#include "export_target.h"

#include <QFileDialog>
#include <QObject>

namespace vornak::window {
namespace {

QString CsvFilter()
{
    return QObject::tr("CSV (*.csv)");
}

QString JsonLinesFilter()
{
    return QObject::tr("JSON Lines (*.jsonl)");
}

} // namespace

QString ExportFilters()
{
    return CsvFilter() + QStringLiteral(";;") + JsonLinesFilter();
}

// Any text but the exact JSON Lines filter, even an empty one, gives Csv.
exporter::Format FormatOfFilter(const QString& filter)
{
    return filter == JsonLinesFilter() ? exporter::Format::JsonLines : exporter::Format::Csv;
}

std::optional<ExportTarget> AskExportTarget(QWidget* parent, const QString& folder)
{
    // Goes in as the preselected filter and comes back as the chosen one.
    QString filter = CsvFilter();
    const QString path = QFileDialog::getSaveFileName(parent, QObject::tr("Export"), folder, ExportFilters(), &filter);
    if (path.isEmpty())
        return std::nullopt;
    // The name is kept as typed: the dialog asked about overwriting that one.
    return ExportTarget{path, FormatOfFilter(filter)};
}

} // namespace vornak::window
