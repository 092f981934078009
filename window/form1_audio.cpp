// Form1's audio side: File / Open Recording and File / Listen, and the road
// of what they hear into the input box.

#include "form1.h"

#include "listen_window.h"
#include "live/recording_decode.h"
#include "strip_messages.h"
#include "window_placement.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace vornak::window {
namespace {

// Off unless asked for (QT_LOGGING_RULES="vornak.heard.debug=true"): the
// moment each heard line is in the input box, for timing from outside.
Q_LOGGING_CATEGORY(lcHeard, "vornak.heard", QtWarningMsg)

const QString kRecordingFilters =
    QStringLiteral("Recordings (*.wav *.flac *.ogg *.oga *.aiff *.aif *.au);;All Files (*)");

QString DefaultRecordingPathChooser(QWidget* parent, const QString& folder)
{
    return QFileDialog::getOpenFileName(parent, QObject::tr("Open Recording"), folder, kRecordingFilters);
}

} // namespace

void Form1::BuildAudioMenuItems(QMenu* file)
{
    recordingChooser_ = &DefaultRecordingPathChooser;

    QAction* recording = file->addAction(tr("Open &Recording…"));
    recording->setObjectName(QStringLiteral("MenuFileOpenRecording"));
    recording->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(recording, &QAction::triggered, this, &Form1::OpenRecordingCommand);

    QAction* listen = file->addAction(tr("&Listen…"));
    listen->setObjectName(QStringLiteral("MenuFileListen"));
    listen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(listen, &QAction::triggered, this, &Form1::ShowListen);
}

void Form1::SetRecordingPathChooser(LogPathChooser chooser)
{
    recordingChooser_ = std::move(chooser);
}

void Form1::OpenRecordingCommand()
{
    const QString path = recordingChooser_ ? recordingChooser_(this, lastRecordingFolder_) : QString();
    if (path.isEmpty())
        return;
    lastRecordingFolder_ = QFileInfo(path).absolutePath();
    OpenRecording(path);
}

void Form1::OpenRecording(const QString& path)
{
    if (recordingDecode_ == nullptr) {
        recordingDecode_ = new live::RecordingDecode(this);
        recordingProgress_ = new QProgressDialog(this);
        recordingProgress_->setObjectName(QStringLiteral("RecordingProgress"));
        recordingProgress_->setWindowTitle(tr("Open Recording"));
        // Wide enough for its title: the window manager cut it to "Open … ording"
        // over a dialog as narrow as its label. Room for a bold title font a
        // little larger than the window's, the icon and three buttons.
        QFont titleFont = recordingProgress_->font();
        titleFont.setBold(true);
        titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
        recordingProgress_->setMinimumWidth(
            QFontMetrics(titleFont).horizontalAdvance(recordingProgress_->windowTitle()) + 4 * titleFont.pointSize() * 4);
        recordingProgress_->setRange(0, 1000);
        // Not modal: the records stay there to browse while the decode runs.
        recordingProgress_->setWindowModality(Qt::NonModal);
        recordingProgress_->setAutoClose(false);
        recordingProgress_->setAutoReset(false);
        recordingProgress_->setMinimumDuration(0);
        recordingProgress_->reset();
        connect(recordingProgress_, &QProgressDialog::canceled, recordingDecode_, &live::RecordingDecode::Cancel);
        connect(recordingDecode_, &live::RecordingDecode::Progress, recordingProgress_, &QProgressDialog::setValue);
    }
    if (recordingDecode_->Running()) {
        ShowMessage({tr("A recording is still being decoded."), {}});
        recordingProgress_->raise();
        return;
    }
    disconnect(recordingDecode_, &live::RecordingDecode::Finished, this, nullptr);
    disconnect(recordingDecode_, &live::RecordingDecode::Failed, this, nullptr);
    disconnect(recordingDecode_, &live::RecordingDecode::Cancelled, this, nullptr);
    connect(recordingDecode_, &live::RecordingDecode::Finished, this,
            [this, path](const live::RecordingLines& heard) { RecordingDecoded(path, heard); });
    connect(recordingDecode_, &live::RecordingDecode::Failed, this, [this, path](const QString& message) {
        EndRecordingProgress();
        ShowMessage({message, {path}});
    });
    connect(recordingDecode_, &live::RecordingDecode::Cancelled, this, [this, path] {
        EndRecordingProgress();
        ShowMessage({tr("Decoding %1 was cancelled; the input box is as it was.").arg(QFileInfo(path).fileName()), {}});
    });

    ShowMessage({});
    recordingProgress_->setLabelText(tr("Decoding %1…").arg(QFileInfo(path).fileName()));
    recordingProgress_->setValue(0);
    recordingProgress_->show();
    recordingDecode_->Start(path, {});
}

void Form1::EndRecordingProgress()
{
    recordingProgress_->reset();
    recordingProgress_->hide();
}

void Form1::RecordingDecoded(const QString& path, const live::RecordingLines& heard)
{
    EndRecordingProgress();
    AppendInputLines(heard.Lines);
    const StripMessage decoded = RecordingMessage(QFileInfo(path).fileName(), heard.Lines.size(), heard.Doubtful,
                                                  heard.BrokeOff, heard.BrokeOffSeconds);
    // The paste's own message (lines beyond those shown) comes first when there is one.
    StripMessage strip = message_;
    strip.Text = strip.IsEmpty() ? decoded.Text : strip.Text + QStringLiteral("  ") + decoded.Text;
    ShowMessage(strip);
}

ListenWindow* Form1::ShowListen()
{
    if (!listen_) {
        listen_ = new ListenWindow(this);
        connect(listen_, &ListenWindow::LineHeard, this, &Form1::AppendHeardLine);
        connect(listen_, &ListenWindow::Message, this, [this](const QString& message) { ShowMessage({message, {}}); });
        PlaceListen();
    }
    listen_->show();
    listen_->raise();
    listen_->activateWindow();
    return listen_;
}

void Form1::PlaceListen()
{
    // The Listen window shrinks with this one; both go wholly on the screen,
    // beside each other where they fit, frames included.
    listen_->SetLayoutScale(layoutScale_);
    const QScreen* screen = this->screen();
    if (screen == nullptr)
        return;
    // Each window as its frame's corner and a size with room for the frame.
    const QMargins frame = FrameMargins();
    const PairPlacement placement =
        PlaceBeside(screen->availableGeometry(), QRect(pos(), size().grownBy(frame)),
                    listen_->sizeHint().grownBy(frame), listen_->minimumSizeHint().grownBy(frame));
    // Moving a window places its frame's corner: this one's as the manager
    // drew it, the Listen window's, not made yet, where the manager will.
    if (placement.Main.topLeft() != pos())
        move(placement.Main.topLeft());
    listen_->resize(placement.Second.size().shrunkBy(frame));
    listen_->move(placement.Second.topLeft());
}

void Form1::AppendHeardLine(const QString& line)
{
    // The box keeps every line; only which of them the records show moves.
    // Listening for hours fills the store's hundred lines: the records then
    // follow the page of a hundred box lines the newest heard line is on.
    const bool followingNewest = recordScroll_->value() >= store_.FrameCount();
    const QTextDocument* document = inputBox_->document();
    const bool lastLineEmpty = document->lastBlock().text().isEmpty();
    const int lineAt = document->blockCount() - (lastLineEmpty ? 1 : 0);
    const int page = lineAt - lineAt % kFrameCapacity;
    const bool turned = page > recordsFrom_;
    recordsFrom_ = std::max(recordsFrom_, page);
    appendingHeard_ = true;
    AppendInputLines({line});
    appendingHeard_ = false;
    qCDebug(lcHeard).noquote() << "in the input box:" << line;
    if (followingNewest || turned)
        recordScroll_->setValue(std::max<int>(1, store_.FrameCount()));
}

void Form1::AppendInputLines(const QStringList& lines)
{
    if (lines.isEmpty())
        return;
    // The user may be reading or typing: neither the caret, the selection nor
    // the part of the box on show moves, and the record on show keeps its
    // number (the scroll bar keeps its value while it fits, and the store
    // only grows here).
    const QTextCursor caret = inputBox_->textCursor();
    const int anchor = caret.anchor();
    const int position = caret.position();
    QScrollBar* vertical = inputBox_->verticalScrollBar();
    const int shownFrom = vertical->value();

    QTextDocument* document = inputBox_->document();
    QTextCursor end(document);
    end.movePosition(QTextCursor::End);
    QString text = lines.join(QLatin1Char('\n'));
    // An empty last line takes the first line heard; otherwise it goes on a line of its own.
    if (!end.block().text().isEmpty())
        text.prepend(QLatin1Char('\n'));
    end.insertText(text); // the change handler decodes and refreshes as for a paste

    if (inputBox_->textCursor().position() != position || inputBox_->textCursor().anchor() != anchor) {
        QTextCursor restored(document);
        restored.setPosition(anchor);
        restored.setPosition(position, QTextCursor::KeepAnchor);
        inputBox_->setTextCursor(restored);
    }
    vertical->setValue(shownFrom);
}

} // namespace vornak::window
