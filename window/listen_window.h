#pragma once

#include "live/live_listening.h"
#include "live/sound_source.h"

#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QMediaDevices;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace vornak::window {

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
    live::LiveSettings SettingsWithHints() const;

    live::LiveListening listening_;
    live::LiveSettings settings_;
    StandInFactory standIn_;
    QMediaDevices* devices_ = nullptr;

    QComboBox* device_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* stop_ = nullptr;
    QProgressBar* level_ = nullptr;
    QLabel* tone_ = nullptr;
    QLabel* speed_ = nullptr;
    QLabel* lock_ = nullptr;
    QSpinBox* pitchHint_ = nullptr;
    QSpinBox* wpmHint_ = nullptr;
    WaterfallView* waterfall_ = nullptr;
    QLabel* dayLog_ = nullptr;
    QLabel* status_ = nullptr;
};

} // namespace vornak::window
