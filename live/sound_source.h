#pragma once

#include <QAudioFormat>
#include <QObject>
#include <QString>

class QIODevice;

namespace vornak::live {

// What the listening thread reads: a sound device through Qt, or a stand-in
// for one. As Qt's audio source does, a source owns the device it hands out,
// may delete that device when its sound goes away before it says so, and
// may say so from inside a read of that device.
class SoundSource : public QObject {
    Q_OBJECT

public:
    // The device to read, or null when the sound cannot be had (Problem() says why).
    virtual QIODevice* Start() = 0;
    virtual void Stop() = 0;
    virtual QAudioFormat Format() const = 0;
    virtual QString Description() const = 0;
    virtual QString Problem() const = 0;

signals:
    // The sound stopped for good; `reason` completes "Listening stopped: ...".
    void Failed(const QString& reason);
};

} // namespace vornak::live
