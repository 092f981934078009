/*
 * Turns interleaved device bytes into averaged mono floats, carrying an incomplete frame over from
 * one call to the next. Convert joins new bytes to the held ones, mixes the whole frames and drops
 * what it used, so chunks must come in stream order and each stream needs its own object.
 */
#include "mono_samples.h"

#include <cstdint>
#include <cstring>

namespace vornak::live {
namespace {

template <typename Sample>
float Read(const char* bytes)
{
    Sample value;
    // Copied rather than cast, so the bytes need no particular alignment.
    std::memcpy(&value, bytes, sizeof value);
    // Unsigned 8-bit sound is centred on 128: 0 gives -1.0 and 192 gives 0.5. 32-bit values are
    // divided as doubles, which hold them exactly, and rounded to float once.
    if constexpr (std::is_same_v<Sample, float>)
        return value;
    else if constexpr (std::is_same_v<Sample, std::uint8_t>)
        return (static_cast<float>(value) - 128.0F) / 128.0F;
    else if constexpr (std::is_same_v<Sample, std::int16_t>)
        return static_cast<float>(value) / 32768.0F;
    else
        return static_cast<float>(static_cast<double>(value) / 2147483648.0);
}

template <typename Sample>
void Mix(const char* bytes, qsizetype frames, int channels, std::vector<float>& out)
{
    const float share = 1.0F / static_cast<float>(channels);
    out.resize(static_cast<std::size_t>(frames));
    for (qsizetype f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) {
            sum += Read<Sample>(bytes);
            bytes += sizeof(Sample);
        }
        out[static_cast<std::size_t>(f)] = sum * share;
    }
}

} // namespace

MonoSamples::MonoSamples(const QAudioFormat& format)
    : format_(format)
{
}

bool MonoSamples::Supported() const
{
    return format_.isValid() && format_.channelCount() > 0 && format_.sampleFormat() != QAudioFormat::Unknown;
}

void MonoSamples::Convert(const QByteArray& bytes, std::vector<float>& out)
{
    out.clear();
    // This also keeps the frame size below from being a zero divisor.
    if (!Supported())
        return;
    pending_.append(bytes);
    const int frameBytes = format_.bytesPerFrame();
    // Rounds down: 10 bytes of 16-bit stereo make 2 frames of 4 bytes, and 2 bytes wait.
    const qsizetype frames = pending_.size() / frameBytes;
    const int channels = format_.channelCount();
    const char* data = pending_.constData();
    switch (format_.sampleFormat()) {
    case QAudioFormat::UInt8:
        Mix<std::uint8_t>(data, frames, channels, out);
        break;
    case QAudioFormat::Int16:
        Mix<std::int16_t>(data, frames, channels, out);
        break;
    case QAudioFormat::Int32:
        Mix<std::int32_t>(data, frames, channels, out);
        break;
    case QAudioFormat::Float:
        Mix<float>(data, frames, channels, out);
        break;
    default:
        break;
    }
    // Must follow the mixing, which reads through a pointer into this buffer.
    pending_.remove(0, frames * frameBytes);
}

} // namespace vornak::live
