#pragma once

#include "live/live_listening.h"
#include "live/sound_source.h"
#include "live/tone_watch.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QMediaDevices;
class QBoxLayout;
class QProgressBar;
class QPushButton;

namespace vornak::window {

class HintSpinBox;
class WaterfallView;

// The Listen window: choose the input, start and stop, watch the level, the
// tone and speed the decoder is locked on and the waterfall; every line heard
// is handed on (to the input box) and is already in the day log shown here.
// Not modal; closing it stops listening.
class ListenWindow : public QWidget {
    Q_OBJECT

public:
    // Stands in for the sound device (tests).
    using StandInFactory = std::function<std::unique_ptr<live::SoundSource>()>;

    explicit ListenWindow(QWidget* owner);
    ~ListenWindow() override;

    void SetStandIn(StandInFactory factory);
    // The day log's folder and the clock of the first sample (tests).
    void SetSettings(live::LiveSettings settings);

    void StartListening();
    void StopListening();
    bool Listening() const;

    // Fonts and room shrink by `scale` with the main window's on a small screen.
    void SetLayoutScale(double scale);

signals:
    void LineHeard(const QString& line);
    void Message(const QString& message);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FillDevices();
    void OnStarted(const QString& description, int sampleRate);
    void OnTick(const live::LiveTick& tick);
    void OnHeard(const live::HeardTransmission& heard);
    void OnFailed(const QString& message);
    void OnStopped();
    void ShowStatus(const QString& text);
    void ShowReadings(const listening::ListenState& state);
    live::LiveSettings SettingsWithHints() const;

    live::LiveListening listening_;
    live::LiveSettings settings_;
    StandInFactory standIn_;
    QMediaDevices* devices_ = nullptr;
    // Whether the tone is heard now, and the strength of the last transmission.
    live::ToneWatch toneWatch_;
    std::optional<double> lastSnrDb_;
    QString description_;          // of the input listened to
    bool statusSaysListening_ = false;

    QComboBox* device_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* stop_ = nullptr;
    QProgressBar* level_ = nullptr;
    QLabel* tone_ = nullptr;
    QLabel* speed_ = nullptr;
    QLabel* lock_ = nullptr;
    HintSpinBox* pitchHint_ = nullptr;
    HintSpinBox* wpmHint_ = nullptr;
    WaterfallView* waterfall_ = nullptr;
    QLabel* dayLog_ = nullptr;
    QLabel* status_ = nullptr;
    QBoxLayout* layout_ = nullptr;
    QList<QLabel*> boldLabels_;
};

} // namespace vornak::window
