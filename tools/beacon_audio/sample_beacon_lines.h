#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vornak::beacon_audio {

// Realistic beacon lines with the call sign ahead, words split as the beacon
// keys them, e.g. "QZ9K/B T5A3B2C1 W3 UA TT TWSN AE ...". Field values are
// random hexadecimal numbers sent with the beacon's cut letters for some
// decimal digits; one line in `eFrameEvery` is a short E frame (0: none).
// The same seed gives the same lines.
std::vector<std::string> SampleBeaconLines(std::size_t count, std::uint64_t seed, std::size_t eFrameEvery = 4);

} // namespace vornak::beacon_audio
