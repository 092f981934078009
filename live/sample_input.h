#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <QIODevice>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace vornak::live {

// A stand-in for the sound device: hands out given audio as a device would,
// all at once or at the pace of real time, and can fail part way through as
// a pulled cable does. Tests and benchmarks listen to it in place of a
// QAudioSource.
class SampleInput : public QIODevice {
    Q_OBJECT

public:
    // Seen from other threads while the listening thread reads.
    struct Progress {
        std::atomic<bool> Drained{false}; // every byte handed out
        std::atomic<qint64> BytesOut{0};
        // When the first byte was asked for, on the steady clock: sample n
        // is "heard" n / rate seconds later.
        std::atomic<std::int64_t> StartNs{0};
    };

    struct Options {
        bool RealTime = false;
        std::optional<qint64> FailAtByte; // read fails from here on
        QString FailReason = QStringLiteral("the cable was pulled");
    };

    SampleInput(QByteArray bytes, const QAudioFormat& format, Options options);

    // Mono floats as 16-bit samples on `channels` equal channels.
    static QByteArray Int16Bytes(std::span<const float> samples, int channels);

    std::shared_ptr<Progress> Watch() const { return progress_; }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 Due() const;

    QByteArray bytes_;
    QAudioFormat format_;
    Options options_;
    qint64 position_ = 0;
    std::optional<std::chrono::steady_clock::time_point> started_;
    std::shared_ptr<Progress> progress_ = std::make_shared<Progress>();
};

} // namespace vornak::live
