#pragma once

#include "sound_source.h"

#include <QAudioDevice>

#include <memory>

class QAudioSource;

namespace vornak::live {

// A sound device through Qt Multimedia, at 48 kHz mono when it takes that.
class DeviceSound : public SoundSource {
    Q_OBJECT

public:
    explicit DeviceSound(const QAudioDevice& device);
    ~DeviceSound() override;

    QIODevice* Start() override;
    void Stop() override;
    QAudioFormat Format() const override;
    QString Description() const override;
    QString Problem() const override;

private:
    QAudioDevice device_;
    std::unique_ptr<QAudioSource> source_;
    QString problem_;
    bool started_ = false;
};

} // namespace vornak::live
