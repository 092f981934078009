/*
 * Hands out records from one fixed array: BeginLoad empties it and zeroes the count, then AddLine
 * returns the next record until the count reaches kFrameCapacity.
 */
#include "frame_store.h"

#include <stdexcept>

namespace vornak {

const FrameRecord& FrameStore::Frames(int n) const
{
    if (n < 1 || n > kFrameCapacity)
        throw std::out_of_range("frame record number outside 1 to 100");
    return records_[static_cast<std::size_t>(n - 1)];
}

void FrameStore::BeginLoad()
{
    records_.fill(FrameRecord{});
    frameCount_ = 0;
}

FrameRecord* FrameStore::AddLine()
{
    if (frameCount_ >= kFrameCapacity)
        return nullptr;
    ++frameCount_;
    return &records_[static_cast<std::size_t>(frameCount_ - 1)];
}

} // namespace vornak
