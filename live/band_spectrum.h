#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace vornak::live {

// One waterfall row: the power in each bin from 0 Hz to TopHz, in dB full scale.
struct SpectrumRow {
    double BinHz = 0;
    std::vector<float> PowerDb;
};

// Cuts the audio into rows for the waterfall: a Hann-windowed FFT (FFTW) of
// about 12 Hz resolution, a few rows a second, over the band a CW tone is
// tuned to. Streaming, with memory fixed by the sample rate.
class BandSpectrum {
public:
    using RowSink = std::function<void(SpectrumRow)>;

    BandSpectrum(double sampleRate, double topHz, double rowsPerSecond, RowSink sink);
    ~BandSpectrum();
    BandSpectrum(const BandSpectrum&) = delete;
    BandSpectrum& operator=(const BandSpectrum&) = delete;

    void Feed(std::span<const float> samples);

    std::size_t FftSize() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace vornak::live
