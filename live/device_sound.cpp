#include "device_sound.h"

#include "server_inputs.h"

#include <QAudioSource>

namespace vornak::live {
namespace {

// A sound server on this machine answers in milliseconds; one that does not
// within this is left to Qt.
constexpr std::chrono::milliseconds kAskServerLimit{1000};

QAudioFormat WantedFormat(const QAudioDevice& device)
{
    // 48 kHz mono float when the device takes it, else 16-bit, else its own.
    QAudioFormat format;
    format.setSampleRate(48000);
    format.setChannelCount(1);
    for (const auto sampleFormat : {QAudioFormat::Float, QAudioFormat::Int16}) {
        format.setSampleFormat(sampleFormat);
        if (device.isFormatSupported(format))
            return format;
    }
    return device.preferredFormat();
}

QString AudioErrorText(QAudio::Error error)
{
    switch (error) {
    case QAudio::OpenError:
        return QObject::tr("the input device could not be opened");
    case QAudio::IOError:
        return QObject::tr("the input device stopped delivering sound");
    case QAudio::UnderrunError:
        return QObject::tr("the input device ran dry");
    case QAudio::FatalError:
        // Qt's only word for a sound server that is not running or has gone away.
        return QObject::tr("the sound server does not answer");
    case QAudio::NoError:
        break;
    }
    return QObject::tr("the input device stopped");
}

} // namespace

DeviceSound::DeviceSound(const QAudioDevice& device)
    : device_(device)
{
    // Qt's own buffer size is kept: the sound server then hands sound over
    // every 50 ms or so. A larger one is filled in larger, rarer lumps, each
    // of which delays a line heard by as much.
    source_ = std::make_unique<QAudioSource>(device_, WantedFormat(device_));
    connect(source_.get(), &QAudioSource::stateChanged, this, [this](QAudio::State state) {
        if (started_ && state == QAudio::StoppedState && source_->error() != QAudio::NoError)
            emit Failed(AudioErrorText(source_->error()));
    });
}

DeviceSound::~DeviceSound() = default;

QIODevice* DeviceSound::Start()
{
    // Asked before Qt is: Qt would wait for ever for an input the server lacks.
    if (AskServerForInput(device_.id().toStdString(), kAskServerLimit) == ServerInput::Absent) {
        problem_ = tr("the sound server no longer has it");
        return nullptr;
    }
    QIODevice* input = source_->start();
    started_ = input != nullptr && source_->error() == QAudio::NoError;
    return started_ ? input : nullptr;
}

void DeviceSound::Stop()
{
    started_ = false;
    source_->stop();
}

QAudioFormat DeviceSound::Format() const
{
    return source_->format();
}

QString DeviceSound::Description() const
{
    return device_.description();
}

QString DeviceSound::Problem() const
{
    return problem_.isEmpty() ? AudioErrorText(source_->error()) : problem_;
}

} // namespace vornak::live
