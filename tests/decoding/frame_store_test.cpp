/*
 * Exercises the fixed store of decoded lines: BeginLoad empties it, AddLine hands out the next
 * record to decode into, and Frames reads records by a number counted from 1.
 */
#include "decoding/frame_store.h"

#include "support/sample_frames.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace vornak {
namespace {

TEST(FrameStore, StartsEmpty)
{
    const FrameStore store;
    EXPECT_EQ(store.FrameCount(), 0);
    EXPECT_EQ(store.Frames(1), FrameRecord{});
    EXPECT_EQ(store.Frames(100), FrameRecord{});
}

TEST(FrameStore, RecordsOutsideOneToHundredDoNotExist)
{
    const FrameStore store;
    EXPECT_THROW(store.Frames(0), std::out_of_range);
    EXPECT_THROW(store.Frames(101), std::out_of_range);
}

TEST(FrameStore, CountStopsAtCapacity)
{
    FrameStore store;
    store.BeginLoad();
    for (int i = 1; i <= kFrameCapacity; ++i)
        ASSERT_NE(store.AddLine(), nullptr);
    // A full store answers with a null pointer and leaves the count alone, so callers must test
    // the result before decoding into it.
    EXPECT_EQ(store.AddLine(), nullptr);
    EXPECT_EQ(store.FrameCount(), kFrameCapacity);
}

TEST(FrameStore, NewLoadClearsEveryRecordOfTheLastOne)
{
    FrameStore store;
    store.BeginLoad();
    for (int i = 0; i < 3; ++i)
        DecodeLineInto(samples::kNormalisedTFrame, false, false, *store.AddLine());
    store.BeginLoad();
    // Nothing is decoded into this record, so it is empty only if BeginLoad or AddLine cleared it.
    store.AddLine();
    EXPECT_EQ(store.FrameCount(), 1);
    EXPECT_EQ(store.Frames(1), FrameRecord{});
    EXPECT_EQ(store.Frames(3), FrameRecord{});
}

} // namespace
} // namespace vornak
