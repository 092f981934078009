/*
 * Turns a stream of samples into power spectra at a steady rate. Feed writes each sample into a
 * ring as long as the FFT and, after every hop samples, has Row window the ring, transform it and
 * hand the bins to the sink. The sink runs inside Feed, on the caller's thread, so a slow one
 * holds up the feeding.
 */
#include "band_spectrum.h"

#include "listening/fftw_plan_lock.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vornak::live {
namespace {

std::size_t FftSizeFor(double sampleRate)
{
    // The next power of two giving bins no wider than 12 Hz: a CW tone and its
    // neighbour a few tens of Hz away stay apart on the waterfall.
    std::size_t size = 256;
    // At 48 kHz the target is 4000, so the size becomes 4096 and a bin 11.7 Hz wide. Above about
    // 786 kHz the cap of 65,536 lets bins grow wider than 12 Hz.
    while (static_cast<double>(size) < sampleRate / 12.0 && size < (std::size_t{1} << 16))
        size *= 2;
    return size;
}

} // namespace

struct BandSpectrum::Impl {
    // At 48 kHz, with a top of 3200 Hz and 8 rows a second, hop is 6000 and bins is 275, the last
    // centred near 3211 Hz.
    Impl(double sampleRate, double topHz, double rowsPerSecond, RowSink rowSink)
        : size(FftSizeFor(sampleRate))
        , hop(std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(sampleRate / rowsPerSecond))))
        , binHz(sampleRate / static_cast<double>(size))
        , bins(std::min(size / 2 + 1, static_cast<std::size_t>(std::ceil(topHz / binHz)) + 1))
        , sink(std::move(rowSink))
        , history(size, 0.0F)
        , window(size)
    {
        double windowSum = 0;
        for (std::size_t i = 0; i < size; ++i) {
            window[i] = static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) /
                                                                 static_cast<double>(size)));
            windowSum += window[i];
        }
        // A full-scale sine reads 0 dB in its bin.
        scale = 2.0 / windowSum;
        input = fftwf_alloc_real(size);
        output = fftwf_alloc_complex(size / 2 + 1);
        // FFTW's planner is not thread-safe, so making and destroying plans takes the shared lock;
        // executing a plan needs none.
        const std::lock_guard lock(listening::FftwPlanLock());
        plan = fftwf_plan_dft_r2c_1d(static_cast<int>(size), input, output, FFTW_ESTIMATE);
    }

    ~Impl()
    {
        {
            const std::lock_guard lock(listening::FftwPlanLock());
            fftwf_destroy_plan(plan);
        }
        fftwf_free(input);
        fftwf_free(output);
    }

    void Row()
    {
        // history is a ring; `next` is its oldest sample.
        for (std::size_t i = 0; i < size; ++i)
            input[i] = history[(next + i) % size] * window[i];
        fftwf_execute(plan);
        SpectrumRow row;
        row.BinHz = binHz;
        row.PowerDb.resize(bins);
        for (std::size_t k = 0; k < bins; ++k) {
            const double re = output[k][0] * scale;
            const double im = output[k][1] * scale;
            // The small term keeps digital silence at -200 dB instead of minus infinity.
            row.PowerDb[k] = static_cast<float>(10.0 * std::log10(re * re + im * im + 1e-20));
        }
        sink(std::move(row));
    }

    // Members initialise in this order: size comes before all that is computed from it, and binHz
    // before bins.
    std::size_t size;
    std::size_t hop;
    double binHz;
    std::size_t bins;
    RowSink sink;
    std::vector<float> history;
    std::vector<float> window;
    double scale = 1;
    std::size_t next = 0;
    std::size_t sinceRow = 0;
    float* input = nullptr;
    fftwf_complex* output = nullptr;
    fftwf_plan plan = nullptr;
};

BandSpectrum::BandSpectrum(double sampleRate, double topHz, double rowsPerSecond, RowSink sink)
    : impl_(std::make_unique<Impl>(sampleRate, topHz, rowsPerSecond, std::move(sink)))
{
}

BandSpectrum::~BandSpectrum() = default;

std::size_t BandSpectrum::FftSize() const
{
    return impl_->size;
}

void BandSpectrum::Feed(std::span<const float> samples)
{
    Impl& s = *impl_;
    for (const float sample : samples) {
        s.history[s.next] = sample;
        s.next = (s.next + 1) % s.size;
        // next has already moved on, so Row starts at the oldest sample; until size samples have
        // come in, that is one of history's initial zeros.
        if (++s.sinceRow == s.hop) {
            s.sinceRow = 0;
            s.Row();
        }
    }
}

} // namespace vornak::live
