/*
 * Words the outcomes of loading, exporting and listening as sentences for the message strip. The
 * functions keep no state: each takes a finished result or plain numbers and returns the text
 * together with the paths named in it. A log load can have several things to report at once, so
 * its sentences are gathered one after another in a MessageBuilder; the other messages are made in
 * one piece.
 */
#include "strip_messages.h"

#include "decoding/frame_store.h"
#include "live/clock_text.h"

#include <QObject>

#include <cerrno>

namespace vornak::window {
namespace {

QString TooManyLines(std::uint64_t totalLines, bool moreFollow = false)
{
    // This case has to come before the next one: a count within the capacity normally means
    // nothing to report, but here reading stopped while lines remained, so the total is still
    // unknown. Once the total exceeds the capacity, the exact number is given instead.
    if (moreFollow && totalLines <= static_cast<std::uint64_t>(kFrameCapacity))
        return QObject::tr("Only the first %1 of more than %1 lines are shown.").arg(kFrameCapacity);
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
    // On POSIX systems the native path is a plain byte string, which is what fromLocal8Bit
    // expects.
    return QString::fromLocal8Bit(path.native());
}

// The companion is never written through a symbolic link or into a file
// linked from elsewhere; the system's words for that (ELOOP, EEXIST) would
// not tell the user what stands in the way.
bool IsLinkInPlace(const std::error_code& error)
{
    return error == std::errc::too_many_symbolic_link_levels || error == std::errc::file_exists;
}

class MessageBuilder {
public:
    void Add(const QString& text, const QString& path = {})
    {
        // The space goes in before the new text is looked at, so adding an empty text after
        // another one leaves a trailing space; LogMessage trims it.
        if (!message_.Text.isEmpty())
            message_.Text += QLatin1Char(' ');
        message_.Text += text;
        if (!path.isEmpty())
            message_.Paths << path;
    }
    // Moves the message out, so the builder is not meant to be used afterwards.
    StripMessage Take() { return std::move(message_); }

private:
    StripMessage message_;
};

} // namespace

StripMessage PasteMessage(const PasteSummary& summary)
{
    return {TooManyLines(summary.TotalLines), {}};
}

// Reports in a fixed order: trouble reading the log, trouble with the companion file, then the
// line limit. A log that broke off while being read can therefore still get a sentence about its
// companion and its count.
StripMessage LogMessage(const QString& logPath, const LogLoadResult& result)
{
    MessageBuilder message;
    switch (result.Read) {
    case LogReadOutcome::Read:
        break;
    case LogReadOutcome::CannotOpen:
        // Both values go into one arg call, which fills the places in a single pass, so a "%2"
        // inside the path is not mistaken for a place to fill.
        message.Add(QObject::tr("Cannot open %1: %2.").arg(logPath, Reason(result.ReadError)), logPath);
        break;
    case LogReadOutcome::ReadFailed:
        message.Add(QObject::tr("Reading %1 stopped: %2.").arg(logPath, Reason(result.ReadError)), logPath);
        break;
    }
    const QString companion = PathText(result.CompanionPath);
    switch (result.Companion) {
    case CompanionOutcome::Written:
    case CompanionOutcome::NotAttempted:
        break;
    case CompanionOutcome::SameAsLog:
        message.Add(QObject::tr("%1 was not written: it is the log itself.").arg(companion), companion);
        break;
    case CompanionOutcome::CannotWrite:
        if (IsLinkInPlace(result.CompanionError))
            message.Add(QObject::tr("%1 was not written: a link stands in its place.").arg(companion), companion);
        else
            message.Add(QObject::tr("Cannot write %1: %2.").arg(companion, Reason(result.CompanionError)), companion);
        break;
    }
    // Added without a condition: when all lines fit, this text is empty and adds at most the space
    // trimmed below.
    message.Add(TooManyLines(result.TotalLines, result.MoreLinesFollow));
    StripMessage done = message.Take();
    done.Text = done.Text.trimmed();
    return done;
}

StripMessage ExportRunningMessage(const QString& target)
{
    return {QObject::tr("Exporting to %1…").arg(target), {target}};
}

StripMessage HeardPageMessage(int firstLine, int lastLine)
{
    return {QObject::tr("The records show lines %1 to %2 of the input box, the newest heard; "
                        "every line heard is in the day log.")
                .arg(firstLine)
                .arg(lastLine),
            {}};
}

// The text is built in two steps. The first gives the break, if there is one, and the number
// heard; the second adds the doubtful share and the full stop. With 3 heard, 1 doubtful and no
// break, it reads "3 transmissions heard in NAME, 1 of them doubtful (marked ?)."
StripMessage RecordingMessage(const QString& name, qsizetype heard, int doubtful, const QString& brokeOff,
                              double brokeOffSeconds)
{
    QString text;
    if (!brokeOff.isEmpty()) {
        const std::string at = live::ElapsedClockText(brokeOffSeconds);
        text = QObject::tr("%1 breaks off at %2: %3.").arg(name, QString::fromStdString(at), brokeOff);
        if (heard == 0)
            text += QObject::tr(" Nothing heard before the break.");
        else if (heard == 1)
            text += QObject::tr(" 1 transmission heard before it");
        else
            text += QObject::tr(" %1 transmissions heard before it").arg(heard);
    } else if (heard == 0) {
        text = QObject::tr("Nothing heard in %1.").arg(name);
    } else if (heard == 1) {
        text = QObject::tr("1 transmission heard in %1").arg(name);
    } else {
        // The number is filled in first; were the name first, a "%1" or "%2" within it could be
        // replaced by the next arg.
        text = QObject::tr("%1 transmissions heard in %2").arg(heard).arg(name);
    }
    // The sentences for nothing heard already end in a full stop; the others were left open for
    // this ending.
    if (heard > 0) {
        if (doubtful > 0)
            text += QObject::tr(", %1 of them doubtful (marked ?)").arg(doubtful);
        text += QLatin1Char('.');
    }
    return {text, {}};
}

StripMessage ExportBusyMessage(const QString& target)
{
    return {QObject::tr("Still exporting to %1: export again once it is done.").arg(target), {target}};
}

StripMessage ExportMessage(const QString& target, const QString& logPath, const exporter::FileExportResult& result)
{
    using exporter::FileExportOutcome;
    switch (result.Outcome) {
    case FileExportOutcome::Written:
        return {QObject::tr("Exported to %1.").arg(target), {target}};
    // The path at fault here is the log's, so it is the one named and listed, not the target.
    case FileExportOutcome::CannotReadLog:
        return {QObject::tr("Nothing exported: cannot read %1: %2.").arg(logPath, Reason(result.Reason)), {logPath}};
    case FileExportOutcome::CannotCreateFile:
        return {QObject::tr("Cannot export to %1: %2.").arg(target, Reason(result.Reason)), {target}};
    case FileExportOutcome::CannotWrite:
        return {QObject::tr("Export to %1 failed, nothing was written: %2.").arg(target, Reason(result.Reason)),
                {target}};
    case FileExportOutcome::CannotReplace:
        return {QObject::tr("Cannot replace %1: %2.").arg(target, Reason(result.Reason)), {target}};
    }
    // The cases above all return, so this is reached only with an outcome that none of them names.
    return {};
}

} // namespace vornak::window
