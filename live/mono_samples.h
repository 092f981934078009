#pragma once

#include <QAudioFormat>
#include <QByteArray>

#include <vector>

namespace vornak::live {

// Turns the bytes a sound device delivers, interleaved in its own sample
// format, into mono floats at full scale +-1 (channels averaged). Bytes of a
// frame cut between two reads are kept for the next.
class MonoSamples {
public:
    explicit MonoSamples(const QAudioFormat& format);

    bool Supported() const;
    // Replaces `out` with the whole frames in `bytes` and those held back before.
    void Convert(const QByteArray& bytes, std::vector<float>& out);

private:
    QAudioFormat format_;
    QByteArray pending_;
};

} // namespace vornak::live
