#include "live_listening.h"

#include "capture_worker.h"
#include "sound_source.h"

#include <QMediaDevices>
#include <QThread>
#include <QTimer>

#include <utility>

namespace vornak::live {

LiveListening::LiveListening(QObject* parent)
    : QObject(parent)
{
    qRegisterMetaType<HeardTransmission>();
    qRegisterMetaType<LiveTick>();
}

LiveListening::~LiveListening()
{
    Stop();
    if (thread_ != nullptr) {
        thread_->quit();
        thread_->wait();
    }
}

CaptureWorker* LiveListening::Launch(LiveSettings settings)
{
    Stop();
    if (thread_ == nullptr) {
        // One thread for every pass: Qt's sources share one connection to the
        // sound server, which stays with the thread that started the first of
        // them; when the server goes, that thread's event loop lets it go and
        // makes it again once the server is back, between reads and never
        // beside one.
        thread_ = new QThread(this);
        thread_->setObjectName(QStringLiteral("listening"));
        thread_->start();
    }
    worker_ = new CaptureWorker(std::move(settings));
    worker_->moveToThread(thread_);
    connect(worker_, &CaptureWorker::Started, this, &LiveListening::Started);
    connect(worker_, &CaptureWorker::Tick, this, &LiveListening::Tick);
    connect(worker_, &CaptureWorker::Heard, this, &LiveListening::Heard);
    connect(worker_, &CaptureWorker::Failed, this, &LiveListening::Failed);
    // A pass stopped from here may still report Stopped after the next began.
    const unsigned pass = ++pass_;
    connect(worker_, &CaptureWorker::Stopped, this, [this, pass] { WorkerStopped(pass); });
    return worker_;
}

void LiveListening::Start(const QAudioDevice& device, LiveSettings settings)
{
    CaptureWorker* worker = Launch(std::move(settings));
    deviceId_ = device.id();
    deviceName_ = device.description();
    deviceFormat_ = device.preferredFormat();
    // A device pulled out is not always an error on the stream: the sound
    // server may move the stream to another input without a word. The device
    // list changes for certain, but Qt 6.4 does not always say so; it is
    // also looked at every second.
    if (devices_ == nullptr) {
        devices_ = new QMediaDevices(this);
        connect(devices_, &QMediaDevices::audioInputsChanged, this, &LiveListening::CheckDeviceStillThere);
        deviceCheck_ = new QTimer(this);
        connect(deviceCheck_, &QTimer::timeout, this, &LiveListening::CheckDeviceStillThere);
    }
    deviceCheck_->start(1000);
    QMetaObject::invokeMethod(worker, [worker, device] { worker->OpenDevice(device); });
}

void LiveListening::StartStandIn(std::unique_ptr<SoundSource> source, LiveSettings settings)
{
    CaptureWorker* worker = Launch(std::move(settings));
    deviceId_.clear();
    source->moveToThread(thread_);
    SoundSource* taken = source.release();
    QMetaObject::invokeMethod(worker, [worker, taken] { worker->Open(taken); });
}

void LiveListening::CheckDeviceStillThere()
{
    if (worker_ == nullptr || deviceId_.isEmpty()) {
        if (deviceCheck_ != nullptr)
            deviceCheck_->stop();
        return;
    }
    // A device whose format changed has most often been made anew, and the
    // sound server has moved the stream to another input without a word;
    // Start takes the device up again in its new format.
    bool listed = false;
    for (const QAudioDevice& input : QMediaDevices::audioInputs()) {
        if (input.id() != deviceId_)
            continue;
        if (input.preferredFormat() == deviceFormat_)
            return;
        listed = true;
    }
    const QString message = listed ? tr("Listening stopped: the input device %1 changed its sound format.").arg(deviceName_)
                                   : tr("Listening stopped: the input device %1 is gone.").arg(deviceName_);
    Stop();
    // Queued behind the last lines the decoder reported while stopping, so the
    // message comes after them, as it does when the device itself fails.
    QMetaObject::invokeMethod(this, [this, message] { emit Failed(message); }, Qt::QueuedConnection);
}

void LiveListening::Stop()
{
    if (worker_ == nullptr)
        return;
    CaptureWorker* worker = worker_;
    // Blocking: the decoder's last transmission is in the day log when this returns.
    QMetaObject::invokeMethod(worker, [worker] { worker->Close(); }, Qt::BlockingQueuedConnection);
    Retire();
}

void LiveListening::WorkerStopped(unsigned pass)
{
    if (pass != pass_)
        return;
    // After a failure the worker has closed itself.
    Retire();
    emit Stopped();
}

void LiveListening::Retire()
{
    if (worker_ == nullptr)
        return;
    // On its own thread, after whatever was still queued for it.
    std::exchange(worker_, nullptr)->deleteLater();
}

} // namespace vornak::live
