#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>

namespace vornak::beacon_audio {

// Random numbers that are the same with every standard library. The C++
// standard fixes the raw output of std::mt19937_64 but not how its
// distributions turn it into numbers, so a seed-pinned recording (and every
// count measured on one) would change with the library. The transforms here
// are this program's own.
class PortableRandom {
public:
    explicit PortableRandom(std::uint64_t seed) : engine_(seed) {}
    // One of several independent streams of a seed (SplitMix64 of the two),
    // so that one trouble of a recording drawing more or fewer numbers
    // leaves every other as it was.
    PortableRandom(std::uint64_t seed, std::uint64_t stream) : engine_(Mix(seed * 0x9E3779B97F4A7C15ULL + stream)) {}

    // Uniform on [0, 1): the top 53 bits of one draw.
    double Uniform() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }

    // Uniform on [low, high).
    double Uniform(double low, double high) { return low + (high - low) * Uniform(); }

    // 0 to count - 1, each as likely (the bias of a 64-bit draw taken modulo
    // a small count is far below anything measured).
    std::uint64_t Below(std::uint64_t count) { return engine_() % count; }

    bool Chance(double probability) { return Uniform() < probability; }

    // Standard normal, by Box and Muller: two draws give two values.
    double Normal()
    {
        if (spare_) {
            spare_ = false;
            return spareValue_;
        }
        const double u = 1.0 - Uniform(); // (0, 1]: the logarithm stays finite
        const double v = Uniform();
        const double radius = std::sqrt(-2.0 * std::log(u));
        const double angle = 2.0 * std::numbers::pi * v;
        spareValue_ = radius * std::sin(angle);
        spare_ = true;
        return radius * std::cos(angle);
    }

    double Normal(double mean, double deviation) { return mean + deviation * Normal(); }

    // Exponential with the given mean (waiting times of random events).
    double Exponential(double mean) { return -mean * std::log(1.0 - Uniform()); }

private:
    static std::uint64_t Mix(std::uint64_t z)
    {
        z += 0x9E3779B97F4A7C15ULL;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    std::mt19937_64 engine_;
    bool spare_ = false;
    double spareValue_ = 0;
};

} // namespace vornak::beacon_audio
