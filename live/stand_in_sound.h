#pragma once

#include "sound_source.h"

#include <QAudioFormat>
#include <QIODevice>

#include <memory>

namespace vornak::live {

// A given device read in place of a sound device (tests, benchmarks). It
// ends only as a device does by itself: a read that fails.
class StandInSound : public SoundSource {
    Q_OBJECT

public:
    StandInSound(std::unique_ptr<QIODevice> device, const QAudioFormat& format);

    QIODevice* Start() override;
    void Stop() override {}
    QAudioFormat Format() const override { return format_; }
    QString Description() const override;
    QString Problem() const override;

private:
    QIODevice* device_; // a child, so that it moves to the listening thread with its source
    QAudioFormat format_;
};

} // namespace vornak::live
