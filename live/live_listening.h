#pragma once

#include "live_types.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QObject>

#include <memory>

class QMediaDevices;
class QThread;
class QTimer;

namespace vornak::live {

class CaptureWorker;
class SoundSource;

// Listening from the window's side: starts and stops passes on the listening
// thread (one for all of them) and hands on, on the window's thread, what
// they report. One pass at a time; Stop waits only for the thread to close
// the device and end the decoder.
class LiveListening : public QObject {
    Q_OBJECT

public:
    explicit LiveListening(QObject* parent = nullptr);
    ~LiveListening() override;

    void Start(const QAudioDevice& device, LiveSettings settings);
    // A stand-in for the sound device (tests, benchmarks): read on the
    // listening thread, which takes it over.
    void StartStandIn(std::unique_ptr<SoundSource> source, LiveSettings settings);
    void Stop();
    bool Listening() const { return worker_ != nullptr; }

signals:
    void Started(const QString& description, int sampleRate);
    void Tick(const vornak::live::LiveTick& tick);
    void Heard(const vornak::live::HeardTransmission& heard);
    void Failed(const QString& message);
    void Stopped();

private:
    CaptureWorker* Launch(LiveSettings settings);
    void WorkerStopped(unsigned pass);
    void Retire();
    void CheckDeviceStillThere();

    QThread* thread_ = nullptr;
    CaptureWorker* worker_ = nullptr;
    QMediaDevices* devices_ = nullptr;
    QTimer* deviceCheck_ = nullptr;
    QByteArray deviceId_;
    QString deviceName_;
    QAudioFormat deviceFormat_;
    unsigned pass_ = 0;
};

} // namespace vornak::live
