/*
 * Plays a byte buffer as a sequential device, at once or paced by the steady clock. Due works out
 * how far the stream may be read by now, and bytesAvailable and readData both measure the read
 * position against it. The first read starts the clock, so in real time nothing is available
 * before it. Progress goes into shared atomics that other threads can watch.
 */
#include "sample_input.h"

#include <algorithm>
#include <cmath>

namespace vornak::live {

SampleInput::SampleInput(QByteArray bytes, const QAudioFormat& format, Options options)
    : bytes_(std::move(bytes))
    , format_(format)
    , options_(std::move(options))
{
    // Unbuffered stops QIODevice from reading ahead, which would run the position past what the
    // reader took.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

QByteArray SampleInput::Int16Bytes(std::span<const float> samples, int channels)
{
    QByteArray bytes;
    bytes.resize(static_cast<qsizetype>(samples.size() * static_cast<std::size_t>(channels) * 2));
    auto* out = reinterpret_cast<qint16*>(bytes.data());
    for (const float sample : samples) {
        // The upper limit is one step below 1.0, because 1.0 would scale to 32768 and overflow;
        // 0.5 gives 16384 and -1.0 gives -32768.
        const auto value = static_cast<qint16>(std::lround(std::clamp(sample, -1.0F, 32767.0F / 32768.0F) * 32768.0F));
        for (int c = 0; c < channels; ++c)
            *out++ = value;
    }
    return bytes;
}

qint64 SampleInput::Due() const
{
    qint64 end = bytes_.size();
    if (options_.RealTime) {
        // A device hands out only what has been heard by now, in whole frames.
        if (!started_)
            return 0;
        const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - *started_);
        // Cut down to whole frames: 10 ms at 48000 Hz is 480 frames, or 960 bytes in 16-bit mono.
        const qint64 frames = static_cast<qint64>(std::chrono::duration<double>(elapsed).count() * format_.sampleRate());
        end = std::min(end, frames * format_.bytesPerFrame());
    }
    if (options_.FailAtByte)
        end = std::min(end, *options_.FailAtByte);
    return end;
}

qint64 SampleInput::bytesAvailable() const
{
    return std::max<qint64>(0, Due() - position_) + QIODevice::bytesAvailable();
}

qint64 SampleInput::readData(char* data, qint64 maxSize)
{
    if (!started_) {
        started_ = std::chrono::steady_clock::now();
        progress_->StartNs = std::chrono::duration_cast<std::chrono::nanoseconds>(started_->time_since_epoch()).count();
    }
    // Due stops at the same byte, so everything before it is delivered before the error.
    if (options_.FailAtByte && position_ >= *options_.FailAtByte) {
        setErrorString(options_.FailReason);
        return -1;
    }
    // Zero here means nothing is due yet, not an error.
    const qint64 count = std::clamp<qint64>(Due() - position_, 0, maxSize);
    std::copy_n(bytes_.constData() + position_, count, data);
    position_ += count;
    progress_->BytesOut = position_;
    if (position_ == bytes_.size())
        progress_->Drained = true;
    return count;
}

} // namespace vornak::live
