/*
 * Words the outcome of a paste or a log load as plain sentences for the user. Reading, companion
 * file and line limit are judged separately, so one load can yield several sentences; with nothing
 * to report the text is empty.
 */
#include "load_messages.h"

#include "decoding/frame_store.h"

#include <QObject>
#include <QStringList>

namespace vornak::window {
namespace {

QString TooManyLines(std::uint64_t totalLines)
{
    // Exactly kFrameCapacity lines still fit and give no sentence; one more does.
    if (totalLines <= static_cast<std::uint64_t>(kFrameCapacity))
        return {};
    return QObject::tr("Only the first %1 of %2 lines are shown.")
        .arg(kFrameCapacity)
        .arg(static_cast<qulonglong>(totalLines));
}

QString Reason(const std::error_code& error)
{
    return QString::fromLocal8Bit(error.message());
}

QString PathText(const std::filesystem::path& path)
{
    return QString::fromLocal8Bit(path.native());
}

} // namespace

QString PasteMessage(const PasteSummary& summary)
{
    return TooManyLines(summary.TotalLines);
}

QString LogMessage(const QString& logPath, const LogLoadResult& result)
{
    QStringList parts;
    switch (result.Read) {
    case LogReadOutcome::Read:
        break;
    case LogReadOutcome::CannotOpen:
        // Both values go into one arg() call: with chained calls, a "%2" inside the path would be
        // taken for the place of the reason.
        parts << QObject::tr("Cannot open %1: %2.").arg(logPath, Reason(result.ReadError));
        break;
    case LogReadOutcome::ReadFailed:
        parts << QObject::tr("Reading %1 stopped: %2.").arg(logPath, Reason(result.ReadError));
        break;
    }
    switch (result.Companion) {
    case CompanionOutcome::Written:
    // Not attempting the companion file is no error, so it stays as silent as success.
    case CompanionOutcome::NotAttempted:
        break;
    case CompanionOutcome::SameAsLog:
        parts << QObject::tr("%1 was not written: it is the log itself.").arg(PathText(result.CompanionPath));
        break;
    case CompanionOutcome::CannotWrite:
        parts << QObject::tr("Cannot write %1: %2.")
                     .arg(PathText(result.CompanionPath), Reason(result.CompanionError));
        break;
    }
    if (const QString lines = TooManyLines(result.TotalLines); !lines.isEmpty())
        parts << lines;
    return parts.join(QLatin1Char(' '));
}

} // namespace vornak::window
