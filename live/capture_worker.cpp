#include "capture_worker.h"

#include "clock_text.h"
#include "decoding/heard_line.h"
#include "device_sound.h"
#include "sound_source.h"

#include <QIODevice>
#include <QTimer>

#include <cmath>
#include <exception>
#include <utility>

namespace vornak::live {
namespace {

// The waterfall shows the band a CW tone is tuned to, at this many rows a second.
constexpr double kTopHz = 3200;
constexpr double kRowsPerSecond = 8;
// Reads at least this often; the device buffer holds far more.
constexpr int kPollMs = 20;
constexpr qint64 kReadBytes = 1 << 16;

} // namespace

CaptureWorker::CaptureWorker(LiveSettings settings)
    : settings_(std::move(settings))
    , dayLog_(settings_.DayLogFolder)
{
}

CaptureWorker::~CaptureWorker()
{
    Release();
}

void CaptureWorker::OpenDevice(const QAudioDevice& device)
{
    if (device.isNull()) {
        Fail(tr("No input device to listen to."));
        return;
    }
    Open(new DeviceSound(device));
}

void CaptureWorker::Open(SoundSource* source)
{
    source_.reset(source);
    // A source's word, as its device's, may come from inside its own code (a
    // read, its sound server gone): the device is read and closed only once
    // that has returned.
    connect(source_.get(), &SoundSource::Failed, this, &CaptureWorker::SourceFailed, Qt::QueuedConnection);
    input_ = source_->Start();
    if (input_ == nullptr) {
        Fail(tr("Cannot listen to %1: %2.").arg(source_->Description(), source_->Problem()));
        return;
    }
    if (Begin(source_->Format(), source_->Description()))
        connect(input_, &QIODevice::readyRead, this, &CaptureWorker::Pump, Qt::QueuedConnection);
}

bool CaptureWorker::Begin(const QAudioFormat& format, const QString& description)
{
    converter_.emplace(format);
    if (!converter_->Supported()) {
        Fail(tr("Cannot listen to %1: its sample format is not supported.").arg(description));
        return false;
    }
    sampleRate_ = format.sampleRate();
    try {
        listener_.emplace(sampleRate_, settings_.Hints,
                          [this](const listening::Transmission& heard) { OnTransmission(heard); });
    } catch (const std::exception& error) {
        Fail(tr("Cannot listen to %1: %2.").arg(description, QString::fromUtf8(error.what())));
        return false;
    }
    spectrum_ = std::make_unique<BandSpectrum>(sampleRate_, kTopHz, kRowsPerSecond,
                                               [this](SpectrumRow row) { OnRow(std::move(row)); });
    rowSeconds_ = 1.0 / kRowsPerSecond;
    rows_ = 0;
    startUtc_ = settings_.StartUtc.value_or(std::chrono::system_clock::now());
    buffer_.resize(kReadBytes);
    open_ = true;

    poll_ = new QTimer(this);
    poll_->setTimerType(Qt::PreciseTimer);
    connect(poll_, &QTimer::timeout, this, &CaptureWorker::Pump);
    poll_->start(kPollMs);
    sinceSound_.start();
    emit Started(description, static_cast<int>(sampleRate_));
    return true;
}

void CaptureWorker::Pump()
{
    if (!open_)
        return;
    // A device its source deleted is not read; the source's word follows.
    while (input_ != nullptr) {
        const qint64 got = input_->read(buffer_.data(), buffer_.size());
        if (got < 0) {
            const QString reason = input_->errorString();
            Fail(reason.isEmpty() || reason == QLatin1String("Unknown error")
                     ? tr("Listening stopped: the input device is gone.")
                     : tr("Listening stopped: %1.").arg(reason));
            return;
        }
        if (got == 0)
            break;
        sinceSound_.restart();
        converter_->Convert(QByteArray::fromRawData(buffer_.constData(), got), samples_);
        for (const float sample : samples_)
            squares_ += static_cast<double>(sample) * sample;
        squaresCount_ += samples_.size();
        // The decoder first, so a line is never held back behind a waterfall row.
        listener_->Feed(samples_);
        if (!open_)
            return;
        spectrum_->Feed(samples_);
        if (got < buffer_.size())
            break;
    }
    if (sinceSound_.elapsed() > settings_.SilenceLimit.count())
        Fail(tr("Listening stopped: no sound from the input device for %1 s.")
                 .arg(static_cast<double>(settings_.SilenceLimit.count()) / 1000.0));
}

void CaptureWorker::OnRow(SpectrumRow row)
{
    LiveTick tick;
    tick.AtSeconds = static_cast<double>(++rows_) * rowSeconds_;
    tick.BinHz = row.BinHz;
    tick.PowerDb = QVector<float>(row.PowerDb.begin(), row.PowerDb.end());
    // Several rows can come out of one block read; they share its level.
    if (squaresCount_ > 0)
        levelDb_ = 10.0 * std::log10(squares_ / static_cast<double>(squaresCount_) + 1e-12);
    squares_ = 0;
    squaresCount_ = 0;
    tick.LevelDb = levelDb_;
    tick.State = listener_->State();
    emit Tick(tick);
}

void CaptureWorker::OnTransmission(const listening::Transmission& transmission)
{
    // The clock of the transmission's start, counted in samples from the first
    // one: the time stays true however late the thread reads.
    const auto heardAt = startUtc_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                         std::chrono::duration<double>(transmission.StartSeconds));
    const std::string line = HeardLine(UtcClockText(heardAt), transmission.Text);
    HeardTransmission heard;
    heard.Heard = transmission;
    heard.Line = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    const DayLogResult logged = dayLog_.Append(heardAt, line);
    heard.DayLogPath = QString::fromStdString(logged.Path.string());
    if (logged.Outcome != DayLogOutcome::Written)
        heard.DayLogError = tr("Cannot write the day log %1: %2").arg(heard.DayLogPath, QString::fromStdString(logged.Reason));
    emit Heard(heard);
}

void CaptureWorker::SourceFailed(const QString& reason)
{
    if (open_)
        Fail(tr("Listening stopped: %1.").arg(reason));
}

void CaptureWorker::Fail(const QString& message)
{
    Release();
    emit Failed(message);
    emit Stopped();
}

void CaptureWorker::Close()
{
    Release();
    emit Stopped();
}

void CaptureWorker::Release()
{
    // Done first and in this order, so that the events Qt's source runs while
    // it is deleted find nothing left to do.
    const bool wasOpen = std::exchange(open_, false);
    delete poll_;
    poll_ = nullptr;
    if (input_ != nullptr)
        disconnect(input_, nullptr, this, nullptr);
    input_ = nullptr;
    std::unique_ptr<SoundSource> source = std::move(source_);
    if (source) {
        disconnect(source.get(), nullptr, this, nullptr);
        source->Stop();
    }
    // What was under way when the input ended is still reported.
    if (wasOpen && listener_)
        listener_->Finish();
    listener_.reset();
    spectrum_.reset();
    source.reset();
}

} // namespace vornak::live
