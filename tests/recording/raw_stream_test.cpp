/*
 * Feeds raw 16-bit samples and a WAV file to RecordingReader, from disk or through a pipe, and
 * checks the floats, counts and errors that come out. A status that tests false means success, and
 * success with an empty block means the end of the input. On a pipe that end comes only once the
 * writing end is closed. The longer streams are sent from a second thread, because a write blocks
 * while the pipe is full.
 */
#include "recording/recording_reader.h"
#include "sound_file_writer.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace vornak::recording {
namespace {

using RawRecording = testing_files::TempFolder;

// Little-endian signed 16-bit: 0, 0x4000, -0x8000, 0x7FFF, then a lone byte.
const std::string kRawBytes("\x00\x00\x00\x40\x00\x80\xff\x7f\x01", 9);
// Each value is the integer over 32768: 0x4000 is 16384, giving 0.5, and 0x7FFF gives 32767/32768.
// All are exact in a float, so the tests can compare for equality; the ninth byte gives no sample.
const std::vector<float> kRawSamples{0.0F, 0.5F, -1.0F, 0.999969482421875F};

// Both ends of a pipe, closed on the way out.
struct Pipe {
    Pipe() { EXPECT_EQ(::pipe(Ends), 0); }
    ~Pipe()
    {
        CloseWriter();
        ::close(Ends[0]);
    }
    void Send(std::string_view bytes) const
    {
        EXPECT_EQ(::write(Ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    void CloseWriter()
    {
        if (Ends[1] >= 0)
            ::close(Ends[1]);
        // Marks the end as closed, so the destructor does not close a number that may by then
        // belong to another descriptor.
        Ends[1] = -1;
    }
    int Ends[2] = {-1, -1};
};

// Stops at a failed read as well as at the end and drops the status, so a failure shows up as
// missing samples.
std::vector<float> ReadAll(RecordingReader& reader)
{
    std::vector<float> all;
    std::vector<float> block;
    while (!reader.ReadBlock(block) && !block.empty())
        all.insert(all.end(), block.begin(), block.end());
    return all;
}

TEST_F(RawRecording, FileOfSigned16BitSamplesDropsALoneLastByte)
{
    RecordingReader reader;
    ASSERT_FALSE(reader.OpenRawFile(Write("pass.raw", kRawBytes), 22050));
    EXPECT_EQ(reader.SampleRate(), 22050);
    EXPECT_EQ(reader.TotalFrames(), 4U);
    EXPECT_EQ(ReadAll(reader), kRawSamples);
    EXPECT_EQ(reader.Progress(), 1.0);
}

TEST_F(RawRecording, MissingRawFileIsNotFound)
{
    RecordingReader reader;
    const RecordingStatus status = reader.OpenRawFile(folder_ / "absent.raw", 8000);
    EXPECT_EQ(status.Outcome, RecordingOutcome::NotFound);
    EXPECT_EQ(status.Reason, "No such file or directory");
}

// A pipe hands over whatever the writer wrote, often an odd number of bytes:
// the half sample must wait for its other half, not shift every sample after it.
TEST_F(RawRecording, StreamInOddChunksKeepsEverySampleWhole)
{
    std::string bytes;
    std::vector<float> expected;
    for (int i = 0; i < 3000; ++i) {
        const auto value = static_cast<std::int16_t>(i * 37 - 40000 % 65536);
        bytes.push_back(static_cast<char>(static_cast<std::uint16_t>(value) & 0xFF));
        bytes.push_back(static_cast<char>(static_cast<std::uint16_t>(value) >> 8));
        expected.push_back(static_cast<float>(value) / 32768.0F);
    }
    Pipe pipe;
    std::thread writer([&] {
        // One round is 20 bytes, with writes ending at 1, 4, 6, 11, 18, 19 and 20, so three of the
        // seven, at 1, 11 and 19, split a sample.
        const std::size_t chunks[] = {1, 3, 2, 5, 7, 1, 1};
        std::size_t at = 0;
        for (std::size_t n = 0; at < bytes.size(); ++n) {
            const std::size_t size = std::min(chunks[n % 7], bytes.size() - at);
            pipe.Send(std::string_view(bytes).substr(at, size));
            at += size;
            if (n % 16 == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        pipe.CloseWriter();
    });
    RecordingReader reader;
    ASSERT_FALSE(reader.OpenRawStream(pipe.Ends[0], 8000));
    const std::vector<float> samples = ReadAll(reader);
    writer.join();
    EXPECT_EQ(samples, expected);
    EXPECT_EQ(reader.TotalFrames(), std::nullopt);
    EXPECT_EQ(reader.Progress(), std::nullopt);
    EXPECT_EQ(reader.FramesRead(), 3000U);
}

// A live receiver: samples are handed on as they come, not held back until a
// whole block has arrived.
TEST_F(RawRecording, StreamHandsOnWhatHasArrived)
{
    Pipe pipe;
    RecordingReader reader;
    ASSERT_FALSE(reader.OpenRawStream(pipe.Ends[0], 8000));
    pipe.Send(std::string("\x00\x40\x00", 3));
    std::vector<float> block;
    // The writing end is still open, so a reader that waited for a full block would hang here. The
    // third byte is only half a sample and must not show up yet.
    ASSERT_FALSE(reader.ReadBlock(block));
    EXPECT_EQ(block, std::vector<float>{0.5F});
    // With the 0x00 already sent this makes 0xC000, which is -16384, or -0.5.
    pipe.Send(std::string("\xc0", 1));
    pipe.CloseWriter();
    ASSERT_FALSE(reader.ReadBlock(block));
    EXPECT_EQ(block, std::vector<float>{-0.5F});
    ASSERT_FALSE(reader.ReadBlock(block));
    EXPECT_TRUE(block.empty());
}

TEST_F(RawRecording, ReadErrorOnTheStreamGivesTheSystemsReason)
{
    RecordingReader reader;
    // Opening succeeds even with a bad descriptor; the error appears at the first read.
    ASSERT_FALSE(reader.OpenRawStream(-1, 8000));
    std::vector<float> block;
    const RecordingStatus status = reader.ReadBlock(block);
    EXPECT_EQ(status.Outcome, RecordingOutcome::ReadFailed);
    EXPECT_EQ(status.Reason, "Bad file descriptor");
}

// `sox ... -t wav - | vornak-listen -`: a WAV file through a pipe.
TEST_F(RawRecording, WavThroughAPipeReadsWithoutKnowingItsLength)
{
    std::vector<short> samples;
    for (int i = 0; i < 5000; ++i)
        samples.push_back(static_cast<short>(i % 2 == 0 ? 8192 : -8192));
    const auto path = folder_ / "pass.wav";
    ASSERT_TRUE(testing_files::WriteShorts(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 11025, 1, samples));
    const std::string bytes = Read(path);
    Pipe pipe;
    std::thread writer([&] {
        pipe.Send(bytes);
        pipe.CloseWriter();
    });
    RecordingReader reader;
    const RecordingStatus status = reader.OpenStream(pipe.Ends[0]);
    std::vector<float> mono;
    if (!status)
        mono = ReadAll(reader);
    // Joined before the status is asserted: a failed assertion returns at once, and destroying a
    // thread not yet joined ends the program.
    writer.join();
    ASSERT_FALSE(status) << status.Reason;
    EXPECT_EQ(reader.SampleRate(), 11025);
    ASSERT_EQ(mono.size(), 5000U);
    EXPECT_EQ(mono[0], 0.25F);
    EXPECT_EQ(mono[4999], -0.25F);
}

} // namespace
} // namespace vornak::recording
