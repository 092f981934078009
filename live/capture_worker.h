#pragma once

#include "band_spectrum.h"
#include "day_log.h"
#include "live_types.h"
#include "mono_samples.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class QIODevice;
class QTimer;

namespace vornak::live {

class SoundSource;

// Lives on the listening thread: reads the sound device (or a stand-in),
// feeds the decoder and the waterfall, writes each line heard to the day log
// the moment it is heard, and reports. A device that fails is closed, the
// decoder told the input ended (so a transmission under way is still
// reported), and Failed then Stopped are sent.
class CaptureWorker : public QObject {
    Q_OBJECT

public:
    explicit CaptureWorker(LiveSettings settings);
    ~CaptureWorker() override;

    // Each runs on the worker's thread.
    void OpenDevice(const QAudioDevice& device);
    void Open(SoundSource* source); // takes the source
    void Close();

signals:
    void Started(const QString& description, int sampleRate);
    void Tick(const vornak::live::LiveTick& tick);
    void Heard(const vornak::live::HeardTransmission& heard);
    void Failed(const QString& message);
    void Stopped();

private:
    bool Begin(const QAudioFormat& format, const QString& description);
    void Pump();
    void SourceFailed(const QString& reason);
    void Fail(const QString& message);
    void Release();
    void OnTransmission(const listening::Transmission& transmission);
    void OnRow(SpectrumRow row);

    LiveSettings settings_;
    DayLog dayLog_;
    std::unique_ptr<SoundSource> source_;
    // Owned by the source, which may delete it before it says it failed.
    QPointer<QIODevice> input_;
    QTimer* poll_ = nullptr;
    std::optional<MonoSamples> converter_;
    std::optional<listening::Listener> listener_;
    std::unique_ptr<BandSpectrum> spectrum_;
    std::vector<float> samples_;
    QByteArray buffer_;
    QElapsedTimer sinceSound_;
    std::chrono::system_clock::time_point startUtc_;
    double sampleRate_ = 0;
    double rowSeconds_ = 0;
    std::uint64_t rows_ = 0;
    double squares_ = 0;
    std::uint64_t squaresCount_ = 0;
    double levelDb_ = -100;
    bool open_ = false;
};

} // namespace vornak::live
