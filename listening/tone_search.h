#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace vornak::listening {

// Finds the beacon's tone (300-3000 Hz, or near a hinted pitch) in a running
// power spectrum and follows it as it drifts: the strongest steady peak over
// the spectrum's median (the noise floor) locks it; then an alpha-beta tracker
// on the peak near the tone follows the drift and its rate, so an S-curve of
// several Hz per second is followed without lag.
class ToneSearch {
public:
    ToneSearch(double sampleRate, std::optional<double> pitchHint);
    ~ToneSearch();
    ToneSearch(ToneSearch&&) noexcept;
    ToneSearch& operator=(ToneSearch&&) noexcept;

    // Feeds working-rate samples; updates the tone once per half spectrum
    // (every HopSamples() samples).
    void Process(std::span<const float> samples);
    std::size_t HopSamples() const { return size_ / 2; }

    bool Locked() const { return locked_; }
    double ToneHz() const { return toneHz_; }
    // Drift rate the tracker follows, Hz per second.
    double DriftHzPerSecond() const { return rateHz_; }
    // Peak power over the noise floor in one bin, on the slow spectrum.
    double PeakOverFloor() const { return peakOverFloor_; }
    double BinHz() const;
    // Power at the tone over the noise floor, averaged over 0.15 s: well
    // above 1 while the beacon keys, about 1 in its gaps.
    double Presence() const { return presence_; }

private:
    void Analyse();
    void NothingHeard(double hopSeconds);
    void Lose();
    double PeakNear(const std::vector<double>& spectrum, std::size_t from, std::size_t to, std::size_t& bin) const;
    double Floor(const std::vector<double>& spectrum);

    struct Fft;
    double rate_;
    std::optional<double> hint_;
    std::size_t size_;
    std::unique_ptr<Fft> fft_;
    std::vector<float> window_;
    std::vector<float> input_;
    std::vector<double> slow_;
    std::vector<double> fast_;
    std::vector<double> power_;
    double presencePower_ = 0;
    double floorSlow_ = 0;
    double floorFast_ = 0;
    double floorPresence_ = 0;
    std::vector<double> scratch_;
    std::size_t floorFrom_ = 0; // where the noise floor is measured
    std::size_t floorTo_ = 0;
    std::size_t bandFrom_ = 0;
    std::size_t bandTo_ = 0;
    bool locked_ = false;
    double toneHz_ = 0;
    double rateHz_ = 0;
    double peakOverFloor_ = 0;
    double presence_ = 0;
    double quietSeconds_ = 0;
    std::size_t hops_ = 0; // spectra averaged since the averages (re)started
    bool afterSilence_ = false;
};

} // namespace vornak::listening
