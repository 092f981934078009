#include "frame_store.h"

#include "beacon_line.h"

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

void StoreBeaconLine(std::string_view line, FrameRecord& record)
{
    switch (KindOfLine(line)) {
    case LineKind::TFrame: {
        const TFrameValues frame = DecodeTFrame(line);
        record.Raw.assign(line);
        record.Instant = frame.Instant;
        record.Time = frame.Instant ? DateTimeText(*frame.Instant) : std::string{};
        record.Values = frame.Values;
        break;
    }
    case LineKind::EFrame:
        record.Raw.assign(line);
        record.Time.assign(EFrameTimeField(line));
        break;
    case LineKind::Other:
        break;
    }
}

} // namespace vornak
