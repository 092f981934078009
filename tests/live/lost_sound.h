#pragma once

#include "live/sample_input.h"
#include "live/sound_source.h"

#include <QPointer>

#include <functional>

namespace stand_in {

// Hands out the given bytes, then nothing more, and calls `lost` from inside
// the read that handed out the last of them. Deleted from inside its own
// read it stops the test at once, as a real device would sooner or later.
class TrippingInput : public vornak::live::SampleInput {

public:
    TrippingInput(QByteArray bytes, const QAudioFormat& format, std::function<void()> lost)
        : SampleInput(std::move(bytes), format, {})
        , lost_(std::move(lost))
    {
    }
    ~TrippingInput() override
    {
        if (reading_)
            qFatal("the sound device was deleted from inside its own read");
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        reading_ = true;
        const qint64 got = SampleInput::readData(data, maxSize);
        if (!tripped_ && Watch()->Drained) {
            tripped_ = true;
            lost_();
        }
        reading_ = false;
        return got;
    }

private:
    std::function<void()> lost_;
    bool reading_ = false;
    bool tripped_ = false;
};

// Stands in for Qt's source of a sound device whose sound server goes away
// once the given bytes were read. Qt's deletes the device it handed out and
// only then says it stopped, from an event of its own; a source may also
// say so from inside a read. Stopping it deletes its device, as Qt's does.
class LostSound : public vornak::live::SoundSource {

public:
    enum class Way { DeviceGoneFirst, SaidWhileRead };
    static inline const QString kReason = QStringLiteral("the sound server went away");

    LostSound(QByteArray bytes, const QAudioFormat& format, Way way)
        : bytes_(std::move(bytes))
        , format_(format)
        , way_(way)
    {
    }

    QIODevice* Start() override
    {
        device_ = new TrippingInput(bytes_, format_, [this] { Lose(); });
        device_->setParent(this);
        return device_;
    }
    void Stop() override { delete device_; }
    QAudioFormat Format() const override { return format_; }
    QString Description() const override { return QStringLiteral("a server that goes away"); }
    QString Problem() const override { return {}; }

private:
    void Lose()
    {
        if (way_ == Way::SaidWhileRead) {
            emit Failed(kReason);
            return;
        }
        QMetaObject::invokeMethod(
            this,
            [this] {
                delete device_;
                emit Failed(kReason);
            },
            Qt::QueuedConnection);
    }

    QByteArray bytes_;
    QAudioFormat format_;
    Way way_;
    QPointer<TrippingInput> device_;
};

} // namespace stand_in
