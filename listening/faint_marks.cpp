#include "faint_marks.h"

#include "morse_code.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <optional>

namespace vornak::listening {

namespace {
// Where a Rayleigh fade's null nears, a mark's power falls to a few times
// the noise while the level measured on the marks either side still says
// tens or hundreds, and the mark weighs as a sure silence. Its phase still
// follows the carrier's. Noise alone stands this many of its standard
// deviations in phase with a known carrier at about one place in 700 (a
// few in 700 over the quarter dot a mark may slip), and each faint mark of
// the letter must. In Rayleigh fading with drift at +10 dB, sure frames
// went from 176 to 184 over seeds 1 to 20 and from 182 to 189 over 21 to
// 40, without drift at +30 dB from 246 to 255 and 255 to 273, with no new
// wrong frame; a bar of 2.5 gained no more, 4 two frames less.
constexpr double kInPhaseDeviations = 3;
// The carrier's phase known to within about half a radian.
constexpr float kKnownPhaseKappa = 4;

// How far, in noise standard deviations, the matched filter's output at
// `step` stands in phase with the carrier measured there; nothing where
// the phase is not known well enough.
std::optional<double> InPhase(const ReadingOnGrid& read, std::size_t step)
{
    const CarrierEstimate& carrier = read.Carrier[step];
    if (carrier.Kappa < kKnownPhaseKappa || std::abs(carrier.Phasor) <= 0)
        return std::nullopt;
    const std::complex<double> unit = std::complex<double>(carrier.Phasor) / double(std::abs(carrier.Phasor));
    return (std::complex<double>(read.Phasor[step]) * std::conj(unit)).real() / std::sqrt(read.Noise / 2);
}
} // namespace

bool FaintMarksHeardInPhase(const ReadingOnGrid& read, std::size_t i)
{
    const std::size_t steps = std::min({read.Evidence.size(), read.Phasor.size(), read.Carrier.size()});
    if (steps == 0)
        return false;
    // A mark may sit a quarter dot off its place, as the frame search lets it.
    const auto slip = static_cast<std::size_t>(read.StepsPerDot / 4);
    for (int dot : KeyedDots(read.Reading.Letters[i])) {
        const std::size_t at = read.Reading.Starts[i] + static_cast<std::size_t>(dot * read.StepsPerDot);
        if (at >= steps)
            return false;
        if (read.Evidence[at] >= kFaintestMark)
            continue;
        bool heard = false;
        for (std::size_t t = at > slip ? at - slip : 0; t <= at + slip && t < steps && !heard; ++t)
            heard = InPhase(read, t).value_or(0) >= kInPhaseDeviations;
        if (!heard)
            return false;
    }
    return true;
}

} // namespace vornak::listening
