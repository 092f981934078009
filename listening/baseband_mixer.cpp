/*
 * Mixes a tone down to 0 Hz and thins the samples out by a whole factor. Oscillator and sums carry
 * over between calls, so a block may span several of them.
 */
#include "baseband_mixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vornak::listening {

namespace {
constexpr double kBasebandRate = 400;
}

// Rounding to a whole factor puts the output only near 400 a second: 44100 gives a factor of 110
// and about 400.9.
BasebandMixer::BasebandMixer(double sampleRate)
    : rate_(sampleRate),
      factor_(static_cast<unsigned>(std::max(1.0, std::round(sampleRate / kBasebandRate)))),
      outputRate_(sampleRate / factor_)
{
}

void BasebandMixer::Process(std::span<const float> samples, double toneHz, std::vector<std::complex<float>>& out)
{
    const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi * toneHz / rate_);
    const double d = factor_;
    // The two sets of weights add up to d * d (10 + 6 = 16 for d = 4), so a steady tone keeps its
    // amplitude.
    const double norm = 1.0 / (d * d);
    for (float x : samples) {
        const std::complex<double> v = phasor_ * static_cast<double>(x);
        phasor_ *= step;
        const double i = count_;
        rising_ += (i + 1) * v;
        falling_ += (d - 1 - i) * v;
        if (++count_ == factor_) {
            // Triangle over the last two blocks: rising weights of the one
            // before, falling weights of this one.
            out.push_back(std::complex<float>((lastRising_ + falling_) * norm));
            lastRising_ = rising_;
            rising_ = falling_ = {};
            count_ = 0;
            // Repeated products let the length drift from 1 by rounding; dividing it out keeps the
            // phase.
            phasor_ /= std::abs(phasor_);
        }
    }
}

} // namespace vornak::listening
