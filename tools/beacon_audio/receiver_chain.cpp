#include "receiver_chain.h"

#include <liquid/liquid.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vornak::beacon_audio {
namespace {

// Butterworth sections, as an SSB filter's skirts are steep.
constexpr unsigned kFilterOrder = 6;
// The AGC holds its output's peaks here, and gains no more than this much:
// with nothing but hiss it settles at the largest gain.
constexpr double kAgcTarget = 0.3;
constexpr double kAgcMostGain = 30;

void Filter(std::span<float> samples, liquid_iirdes_bandtype band, double cutoff)
{
    iirfilt_rrrf filter = iirfilt_rrrf_create_prototype(LIQUID_IIRDES_BUTTER, band, LIQUID_IIRDES_SOS, kFilterOrder,
                                                        static_cast<float>(cutoff), 0.0f, 1.0f, 60.0f);
    // liquid takes a non-const input pointer; in place is allowed.
    iirfilt_rrrf_execute_block(filter, samples.data(), static_cast<unsigned>(samples.size()), samples.data());
    iirfilt_rrrf_destroy(filter);
}

} // namespace

void ApplyReceiver(std::span<float> samples, double sampleRate, const ReceiverSettings& settings)
{
    if (samples.empty())
        return;
    if (settings.Passband) {
        Filter(samples, LIQUID_IIRDES_HIGHPASS, settings.LowHz / sampleRate);
        if (settings.HighHz < 0.45 * sampleRate)
            Filter(samples, LIQUID_IIRDES_LOWPASS, settings.HighHz / sampleRate);
    }
    if (settings.Agc) {
        const double attack = 1 - std::exp(-1 / (settings.AgcAttackSeconds * sampleRate));
        const double release = 1 - std::exp(-1 / (settings.AgcReleaseSeconds * sampleRate));
        double envelope = kAgcTarget / kAgcMostGain;
        for (float& sample : samples) {
            const double level = std::abs(static_cast<double>(sample));
            envelope += (level > envelope ? attack : release) * (level - envelope);
            const double gain = std::min(kAgcMostGain, kAgcTarget / std::max(envelope, 1e-12));
            sample = static_cast<float>(sample * gain);
        }
    }
}

} // namespace vornak::beacon_audio
