#pragma once

#include "busy_pointer.h"
#include "decoding/channel_table.h"
#include "decoding/frame_store.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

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
    using LogPathChooser = std::function<QString(QWidget* parent)>;

    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    // Stands in for the open dialog, for tests and scripts.
    void SetLogPathChooser(LogPathChooser chooser);

    // Channel names and units into their rows; empties value boxes 0 to 3.
    void InitChannels();

    // Record navigation and the view of one record.
    void ShowCounter();
    void ShowFrame(int record);
    void ShowStatusFlags(int channel, int value);

    // Channel choice and its chart.
    void SelectChannel(int channel);
    void ShowChannelHistory(int channel);

    // Brings the whole window up to date after the store was rebuilt.
    void RefreshAfterLoad();

    // File / Open, and the same road for a path chosen another way (a drop).
    void OpenLogCommand();
    void OpenLog(const QString& path);
    void LoadLogFile(const QString& path);

    void ShowInfo();
    void Exit();

    // Audio (form1_audio.cpp). File / Open Recording decodes a recording off
    // this thread; File / Listen opens the Listen window. What either hears is
    // appended to the input box as new lines, as if pasted.
    void SetRecordingPathChooser(LogPathChooser chooser);
    void OpenRecordingCommand();
    void OpenRecording(const QString& path);
    ListenWindow* ShowListen();
    void AppendInputLines(const QStringList& lines);

    // Event handlers, public so that a benchmark can time them directly.
    void Text8Change();
    void HScroll1Change(int value);

    int SelectedChannel() const { return selectedChannel_; }
    const FrameStore& Store() const { return store_; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void BuildControls(QWidget* client);
    void BuildChannelRows();
    void Option1Toggled(int channel, bool on);
    void ShowLoadMessage(const QString& message);
    QString ChooseLogPath();
    void BuildAudioMenuItems(QMenu* file);
    void RecordingDecoded(const QString& path, const live::RecordingLines& heard);
    void EndRecordingProgress();

    FrameStore store_;
    int selectedChannel_ = 0;
    BusyPointer busy_;
    LogPathChooser chooser_;

    QPlainTextEdit* text8_ = nullptr;
    QGroupBox* frame2_ = nullptr;
    std::array<QRadioButton*, kChannelCount> option1_{};
    std::array<QLabel*, kChannelCount> label1_{};
    std::array<QLineEdit*, kChannelCount> text1_{};
    std::array<QLabel*, kChannelCount> label2_{};
    std::array<QLabel*, 8> label3_{};
    QLabel* label4_ = nullptr;
    QLabel* label5_ = nullptr;
    QGroupBox* frame1_ = nullptr;
    ChannelChart* chart_ = nullptr;
    QLineEdit* text7_ = nullptr;
    QLineEdit* text2_ = nullptr;
    QScrollBar* hScroll1_ = nullptr;
    QLabel* message_ = nullptr;
    QPointer<InfoDialog> info_;
    LogPathChooser recordingChooser_;
    QPointer<ListenWindow> listen_;
    live::RecordingDecode* recordingDecode_ = nullptr;
    QProgressDialog* recordingProgress_ = nullptr;
};

} // namespace vornak::window
