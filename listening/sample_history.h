#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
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
    // Values in order; a ring slot at a time was a division each, a tenth
    // of the listener's time.
    void Push(std::span<const T> values)
    {
        const auto count = static_cast<std::int64_t>(values.size());
        if (values.size() > ring_.size())
            values = values.last(ring_.size()); // the rest would be overwritten
        const std::size_t at = Slot(next_ + count - static_cast<std::int64_t>(values.size()));
        const std::size_t first = std::min(values.size(), ring_.size() - at);
        std::copy(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(first), ring_.begin() + static_cast<std::ptrdiff_t>(at));
        std::copy(values.begin() + static_cast<std::ptrdiff_t>(first), values.end(), ring_.begin());
        next_ += count;
    }
    std::int64_t Next() const { return next_; }
    std::int64_t Oldest() const { return std::max<std::int64_t>(0, next_ - static_cast<std::int64_t>(ring_.size())); }
    // Value n; n must lie in [Oldest(), Next()).
    const T& At(std::int64_t n) const { return ring_[Slot(n)]; }
    // Values [from, from + out.size()), which must lie in [Oldest(), Next()).
    void CopyTo(std::int64_t from, std::span<T> out) const
    {
        const std::size_t at = Slot(from);
        const std::size_t first = std::min(out.size(), ring_.size() - at);
        std::copy(ring_.begin() + static_cast<std::ptrdiff_t>(at), ring_.begin() + static_cast<std::ptrdiff_t>(at + first), out.begin());
        std::copy(ring_.begin(), ring_.begin() + static_cast<std::ptrdiff_t>(out.size() - first), out.begin() + static_cast<std::ptrdiff_t>(first));
    }

private:
    std::size_t Slot(std::int64_t n) const { return static_cast<std::size_t>(n % static_cast<std::int64_t>(ring_.size())); }
    std::vector<T> ring_;
    std::int64_t next_ = 0;
};

} // namespace vornak::listening
