#pragma once

#include "busy_pointer.h"
#include "cli/file_export.h"
#include "decoding/channel_table.h"
#include "decoding/frame_store.h"
#include "export_target.h"
#include "form1_layout.h"
#include "input/log_file.h"
#include "scaled_layout.h"
#include "strip_messages.h"

#include <QFutureWatcher>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QRadioButton;
class QScrollBar;

namespace vornak::live {
class RecordingDecode;
struct RecordingLines;
} // namespace vornak::live

class QProgressDialog;

namespace vornak::window {

class ChannelChart;
class InfoDialog;
class ListenWindow;

// The main window: the input box, one row per channel, the status flags, the
// chart and the status strip. It owns the frame store and shows what the
// decoding core put there; it decodes nothing itself.
class Form1 : public QMainWindow {
    Q_OBJECT

public:
    // Answers the File / Open question: the chosen path, or empty text for Cancel.
    // `folder` is where the dialog starts.
    using LogPathChooser = std::function<QString(QWidget* parent, const QString& folder)>;

    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    // Answers the File / Export question: where and in which format, or
    // nothing for Cancel. `folder` is where the dialog starts.
    using ExportTargetChooser = std::function<std::optional<ExportTarget>(QWidget* parent, const QString& folder)>;

    // Stand in for the open and save dialogs, for tests and scripts.
    void SetLogPathChooser(LogPathChooser chooser);
    void SetExportTargetChooser(ExportTargetChooser chooser);

    // File / Open, and the same road for a path chosen another way (a drop).
    void OpenLogCommand();
    void OpenLog(const QString& path);

    // File / Export: what was loaded last, every line of it (the input box's
    // text, or the whole log last opened), written on another thread.
    void ExportCommand();

    void ShowInfo();
    void Exit();

    // A log's lines being counted or an export being written, off the
    // window's thread.
    bool IsWorking() const;

    // The change of the input box: parse and refresh. Public so that a
    // benchmark can time one keystroke's work directly.
    void InputBoxChanged();

    // Shrinks fonts and places together until the whole window, frame
    // included, fits `available`; never grows past the layout as drawn.
    // Runs on the first show for the window's screen, before the window is
    // made, so that the window manager places the frame where asked.
    void FitInto(const QRect& available);
    // The window manager's frame as drawn, or room for one where not known yet.
    QMargins FrameMargins() const;
    double LayoutScale() const { return layoutScale_; }

    // Audio (form1_audio.cpp). File / Open Recording decodes a recording off
    // this thread; File / Listen opens the Listen window. What either hears is
    // appended to the input box as new lines, as if pasted.
    void SetRecordingPathChooser(LogPathChooser chooser);
    void OpenRecordingCommand();
    void OpenRecording(const QString& path);
    // Opens the Listen window beside this one (see PlaceBeside).
    ListenWindow* ShowListen();
    void AppendInputLines(const QStringList& lines);
    // A line heard live. Past the store's room the records move on to the
    // page of box lines the newest belongs to, and where the record on show
    // was the newest one, the newest heard is shown.
    void AppendHeardLine(const QString& line);
    // The first box paragraph the records show: 0, or where heard lines
    // turned the page.
    int RecordsFromParagraph() const { return recordsFrom_; }

    int SelectedChannel() const { return selectedChannel_; }
    const FrameStore& Store() const { return store_; }

    void setVisible(bool visible) override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <typename Widget>
    Widget* Place(Widget* widget, const QString& name, TwipRect place, LayoutFont font = {});
    void ApplyLayoutScale(double scale);

    void BuildMenus();
    void BuildFileMenu(QMenu* file);
    void BuildControls(QWidget* client);
    void BuildChannelRows();

    // Channel names and units into their rows; empties value boxes 0 to 3.
    void InitChannels();
    // Record navigation and the view of one record.
    void RecordScrolled(int value);
    void ShowCounter();
    void ShowFrame(int record);
    void ShowStatusFlags(int channel, int value);
    // Channel choice and its chart.
    void ChannelOptionToggled(int channel, bool on);
    void SelectChannel(int channel);
    void ShowChannelHistory(int channel);
    // Brings the whole window up to date after the store was rebuilt.
    void RefreshAfterLoad();
    void LoadLogFile(const QString& path);

    void ShowMessage(const StripMessage& message);
    void FitMessageToStrip();
    QString ChooseLogPath();
    void BuildAudioMenuItems(QMenu* file);
    void PlaceListen();
    void RecordingDecoded(const QString& path, const live::RecordingLines& heard);
    void EndRecordingProgress();
    void StartLineCount(const QString& path, const LogLoadResult& head);
    void StopLineCount();
    void LineCountDone();
    void ExportDone();

    FrameStore store_;
    int recordsFrom_ = 0;
    bool appendingHeard_ = false;
    int selectedChannel_ = 0;
    BusyPointer busy_;
    LogPathChooser chooser_;
    ExportTargetChooser exportChooser_;
    // What File / Export writes: the log last opened, or the input box once
    // it has been edited since.
    QString exportLogPath_;
    bool anythingLoaded_ = false;
    // The count of a huge log's lines runs on another thread; a new load or
    // closing the window stops it.
    std::stop_source countStop_;
    QFutureWatcher<LogLineCount>* count_ = nullptr;
    bool counting_ = false;
    bool exporting_ = false;
    QString countedPath_;
    LogLoadResult countedHead_;
    QFutureWatcher<exporter::FileExportResult>* export_ = nullptr;
    ExportTarget exportTarget_;
    QString exportedLogPath_;
    QString lastLogFolder_; // this session only: nothing is kept between sessions
    StripMessage message_;
    double layoutScale_ = 1.0;
    bool fittedToScreen_ = false;
    ScaledLayout layout_;

    QWidget* client_ = nullptr;
    QPlainTextEdit* inputBox_ = nullptr;
    QGroupBox* telemetryFrame_ = nullptr;
    std::array<QRadioButton*, kChannelCount> channelOptions_{};
    std::array<QLabel*, kChannelCount> channelNames_{};
    std::array<QLineEdit*, kChannelCount> valueBoxes_{};
    std::array<QLabel*, kChannelCount> unitLabels_{};
    std::array<QLabel*, 8> flagLabels_{};
    QLabel* rawLine_ = nullptr;
    QLabel* frameTime_ = nullptr;
    QGroupBox* chartBox_ = nullptr;
    ChannelChart* chart_ = nullptr;
    QLineEdit* logPath_ = nullptr;
    QLineEdit* counter_ = nullptr;
    QScrollBar* recordScroll_ = nullptr;
    QLabel* messageStrip_ = nullptr;
    QPointer<InfoDialog> info_;
    LogPathChooser recordingChooser_;
    QString lastRecordingFolder_; // this session only
    QPointer<ListenWindow> listen_;
    live::RecordingDecode* recordingDecode_ = nullptr;
    QProgressDialog* recordingProgress_ = nullptr;
};

} // namespace vornak::window
