#pragma once

#include <algorithm>
#include <complex>
#include <cstdint>
#include <vector>

namespace vornak::listening {

// The last few minutes of baseband samples, numbered from the first ever fed,
// so a transmission can be decoded as a whole once it ends while memory stays
// bounded however long the input.
class BasebandHistory {
public:
    explicit BasebandHistory(std::size_t capacity) : ring_(capacity) {}

    void Push(std::complex<float> z)
    {
        ring_[static_cast<std::size_t>(next_ % ring_.size())] = z;
        ++next_;
    }
    std::int64_t Next() const { return next_; }
    std::int64_t Oldest() const { return next_ > static_cast<std::int64_t>(ring_.size()) ? next_ - static_cast<std::int64_t>(ring_.size()) : 0; }
    // Samples [from, to), clipped to what is still held.
    std::vector<std::complex<float>> Copy(std::int64_t from, std::int64_t to) const
    {
        std::vector<std::complex<float>> out;
        for (std::int64_t n = std::max(from, Oldest()); n < std::min(to, next_); ++n)
            out.push_back(ring_[static_cast<std::size_t>(n % static_cast<std::int64_t>(ring_.size()))]);
        return out;
    }

private:
    std::vector<std::complex<float>> ring_;
    std::int64_t next_ = 0;
};

} // namespace vornak::listening
