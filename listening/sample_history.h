#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vornak::listening {

// The last stretch of a stream, numbered from the first value ever pushed,
// so a transmission can be decoded as a whole once it ends while memory stays
// bounded however long the input.
template <typename T>
class SampleHistory {
public:
    explicit SampleHistory(std::size_t capacity) : ring_(std::max<std::size_t>(capacity, 1)) {}

    void Push(T value)
    {
        ring_[Slot(next_)] = value;
        ++next_;
    }
    std::int64_t Next() const { return next_; }
    std::int64_t Oldest() const { return std::max<std::int64_t>(0, next_ - static_cast<std::int64_t>(ring_.size())); }
    // Value n; n must lie in [Oldest(), Next()).
    const T& At(std::int64_t n) const { return ring_[Slot(n)]; }

private:
    std::size_t Slot(std::int64_t n) const { return static_cast<std::size_t>(n % static_cast<std::int64_t>(ring_.size())); }
    std::vector<T> ring_;
    std::int64_t next_ = 0;
};

} // namespace vornak::listening
