/*
 * Hands a ready-made QIODevice to the listener as its sound source, opening it on Start() unless
 * it is open already.
 */
#include "stand_in_sound.h"

namespace vornak::live {

StandInSound::StandInSound(std::unique_ptr<QIODevice> device, const QAudioFormat& format)
    : device_(device.release())
    , format_(format)
{
    // The parent deletes the device, now that the unique_ptr has let go of it.
    device_->setParent(this);
}

QIODevice* StandInSound::Start()
{
    if (!device_->isOpen() && !device_->open(QIODevice::ReadOnly))
        return nullptr;
    return device_;
}

QString StandInSound::Description() const
{
    return tr("test input");
}

QString StandInSound::Problem() const
{
    return device_->errorString();
}

} // namespace vornak::live
