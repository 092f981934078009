#pragma once

#include <complex>
#include <span>
#include <vector>

namespace vornak::listening {

// Takes out what the live tone tracker left of the tone's offset in a whole
// transmission's baseband: how far the carrier turns between samples a
// little apart, in overlapping windows of 2.5 s, each to a fraction of a
// hertz, smoothed over the transmission (apart at any step of the tone, as
// a receiver correcting Doppler in steps makes) and turned back out of the
// samples. The matched filter is only a dot wide in frequency (17 Hz at
// 20 WPM), so a few hertz left cost signal. Returns the mean offset taken out, in Hz.
double RefineTone(std::vector<std::complex<float>>& baseband, double rate);

} // namespace vornak::listening
