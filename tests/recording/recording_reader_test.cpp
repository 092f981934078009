/*
 * Checks that RecordingReader turns sound files into mono float samples and reports failures by
 * outcome and reason. The tests write their input into a per-test folder, open it with OpenFile,
 * then call ReadBlock until it fails or returns an empty block. Lossless formats must give back
 * exact values, Vorbis only length and power, and short or damaged files what precedes the break.
 * Further cases cover paths and contents that cannot be opened, one of them in a forked child,
 * because permission bits do not stop root.
 */
#include "recording/recording_reader.h"
#include "sound_file_writer.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace vornak::recording {
namespace {

using testing_files::ParamTempFolder;
using testing_files::TempFolder;

// A ramp in steps of 1/64 of full scale: exact in 8, 16 and 24 bits and in float.
float Ramp(std::size_t i)
{
    // The values run from -25/64 (-0.390625) at i = 0 to 24/64 (0.375) at i = 49, then repeat, so
    // a skipped or doubled frame shows up as a wrong value.
    return static_cast<float>(static_cast<int>(i % 50) - 25) / 64.0F;
}

// Collects blocks until ReadBlock fails or returns an empty one, which marks the end. A status
// converts to true on failure. EXPECT is used because ASSERT cannot leave a function that returns
// a value, so the caller still gets the samples read before a failure.
std::vector<float> ReadAll(RecordingReader& reader, std::size_t blockFrames = RecordingReader::kBlockFrames)
{
    std::vector<float> all;
    std::vector<float> block;
    for (;;) {
        const RecordingStatus status = reader.ReadBlock(block, blockFrames);
        EXPECT_FALSE(status) << status.Reason;
        if (status || block.empty())
            return all;
        all.insert(all.end(), block.begin(), block.end());
    }
}

// One format to test. Name becomes part of the test's name, so it may hold only letters, digits
// and underscores. FloatSamples chooses which of the two sample vectors is written.
struct FileCase {
    const char* Name;
    const char* Extension;
    int Format;
    int Rate;
    int Channels;
    bool FloatSamples;
};

class LosslessFile : public ParamTempFolder<FileCase> {};

// Integer files are written as 16-bit values (the ramp times 32768); the
// stereo files carry the ramp on the left and a steady quarter scale on the
// right, so mixing to mono gives (ramp + 0.25) / 2.
TEST_P(LosslessFile, ReadsEveryFrameAtItsRateMixedToMono)
{
    const FileCase& file = GetParam();
    // Read in blocks of 1000, this leaves 7 frames over, so the end of the file falls inside a
    // block.
    constexpr std::size_t kFrames = 10007; // not a whole number of blocks
    std::vector<short> shorts;
    std::vector<float> floats;
    for (std::size_t i = 0; i < kFrames; ++i) {
        // A step of 512 in 16 bits is 512 / 32768 = 1/64, the same step as in Ramp, so both
        // vectors describe the same signal.
        shorts.push_back(static_cast<short>((static_cast<int>(i % 50) - 25) * 512));
        floats.push_back(Ramp(i));
        if (file.Channels == 2) {
            // 8192 / 32768 = 0.25, the same right channel as in the float vector. It follows the
            // left sample because frames are interleaved.
            shorts.push_back(8192);
            floats.push_back(0.25F);
        }
    }
    const auto path = folder_ / (std::string("recording.") + file.Extension);
    ASSERT_TRUE(file.FloatSamples ? testing_files::WriteFloats(path, file.Format, file.Rate, file.Channels, floats)
                                  : testing_files::WriteShorts(path, file.Format, file.Rate, file.Channels, shorts));

    RecordingReader reader;
    const RecordingStatus status = reader.OpenFile(path);
    ASSERT_FALSE(status) << status.Reason;
    EXPECT_EQ(reader.SampleRate(), file.Rate);
    EXPECT_EQ(reader.TotalFrames(), kFrames);
    EXPECT_EQ(reader.Progress(), 0.0);

    const std::vector<float> mono = ReadAll(reader, 1000);
    ASSERT_EQ(mono.size(), kFrames);
    for (std::size_t i = 0; i < kFrames; ++i) {
        // Frame 0 in stereo gives (-25/64 + 16/64) / 2 = -9/128. Halves of 1/64 steps are exact in
        // a float, so the comparison below can demand equality without a tolerance.
        const float expected = file.Channels == 2 ? (Ramp(i) + 0.25F) / 2 : Ramp(i);
        ASSERT_EQ(mono[i], expected) << "frame " << i;
    }
    EXPECT_EQ(reader.FramesRead(), kFrames);
    EXPECT_EQ(reader.Progress(), 1.0);
}

// The cases vary container, sample width, rate and channel count together. The last argument names
// each test after its case instead of its index.
INSTANTIATE_TEST_SUITE_P(
    Formats, LosslessFile,
    ::testing::Values(FileCase{"Wav16Mono8000", "wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, false},
                      FileCase{"Wav24Stereo44100", "wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 44100, 2, false},
                      FileCase{"WavU8Mono11025", "wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 11025, 1, false},
                      FileCase{"WavFloatStereo48000", "wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000, 2, true},
                      FileCase{"WavDoubleMono22050", "wav", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 22050, 1, true},
                      FileCase{"Flac16Mono22050", "flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 22050, 1, false},
                      FileCase{"Flac24Stereo96000", "flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 96000, 2, false}),
    [](const ::testing::TestParamInfo<FileCase>& param) { return std::string(param.param.Name); });

using RecordingFile = TempFolder;

// Vorbis is lossy: the tone's power and the length survive, not the samples.
TEST_F(RecordingFile, OggVorbisStereoReadsAsOneToneOfTheSamePower)
{
    // At 16000 Hz an 800 Hz tone takes 20 samples per cycle, and the two seconds make 32000
    // frames.
    constexpr int kRate = 16000;
    constexpr std::size_t kFrames = kRate * 2;
    std::vector<float> stereo;
    for (std::size_t i = 0; i < kFrames; ++i) {
        const auto tone = static_cast<float>(0.5 * std::sin(2 * M_PI * 800.0 * static_cast<double>(i) / kRate));
        // Both channels carry the same tone, so their average is the tone itself. Adding them
        // without halving would double the amplitude and give four times the power.
        stereo.push_back(tone);
        stereo.push_back(tone);
    }
    const auto path = folder_ / "pass.ogg";
    ASSERT_TRUE(testing_files::WriteFloats(path, SF_FORMAT_OGG | SF_FORMAT_VORBIS, kRate, 2, stereo));

    RecordingReader reader;
    const RecordingStatus status = reader.OpenFile(path);
    ASSERT_FALSE(status) << status.Reason;
    EXPECT_EQ(reader.SampleRate(), kRate);
    const std::vector<float> mono = ReadAll(reader);
    ASSERT_EQ(mono.size(), kFrames);
    double power = 0;
    // Only the middle half is measured, frames 8000 to 23999. These 16000 frames hold 800 whole
    // cycles, so no partial cycle shifts the mean.
    for (std::size_t i = kFrames / 4; i < kFrames * 3 / 4; ++i)
        power += double(mono[i]) * mono[i];
    power /= kFrames / 2;
    EXPECT_NEAR(power, 0.125, 0.01); // a sine of amplitude 0.5 has power 0.5^2 / 2
}

TEST_F(RecordingFile, EmptyWavHasNoFramesAndEndsAtOnce)
{
    const auto path = folder_ / "empty.wav";
    ASSERT_TRUE(testing_files::WriteShorts(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, {}));
    RecordingReader reader;
    ASSERT_FALSE(reader.OpenFile(path));
    EXPECT_EQ(reader.TotalFrames(), 0U);
    // The block starts with one value in it, so finding it empty afterwards proves that ReadBlock
    // clears old content at the end of the file.
    std::vector<float> block{1.0F};
    EXPECT_FALSE(reader.ReadBlock(block));
    EXPECT_TRUE(block.empty());
    // With no frames at all, progress must be complete, not the result of dividing zero by zero.
    EXPECT_EQ(reader.Progress(), 1.0);
}

// A recording cut short while it was written (its header promises more)
// gives the samples that are there, then ends.
TEST_F(RecordingFile, TruncatedWavGivesTheSamplesPresent)
{
    const auto path = folder_ / "cut.wav";
    std::vector<short> samples(1000, 16384);
    ASSERT_TRUE(testing_files::WriteShorts(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, samples));
    // Cuts 200 samples of 2 bytes each off the end, which leaves 800 of the 1000. The value 16384
    // reads back as 16384 / 32768 = 0.5.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 200 * 2);
    RecordingReader reader;
    ASSERT_FALSE(reader.OpenFile(path));
    const std::vector<float> mono = ReadAll(reader);
    ASSERT_EQ(mono.size(), 800U);
    EXPECT_EQ(mono.front(), 0.5F);
    EXPECT_EQ(mono.back(), 0.5F);
}

// A file damaged part way through: what comes before the damage is read,
// then the failure is named in the program's words.
TEST_F(RecordingFile, DamagedFlacFailsPartWayWithTheReason)
{
    const auto path = folder_ / "damaged.flac";
    std::vector<short> samples;
    // The fixed seed gives the same file in every run. Noise hardly compresses, so the file stays
    // long enough for 20000 damaged bytes to fit after its middle.
    std::mt19937 random(5);
    for (int i = 0; i < 200000; ++i)
        samples.push_back(static_cast<short>(random() % 20000) - 10000);
    ASSERT_TRUE(testing_files::WriteShorts(path, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 8000, 1, samples));
    std::string bytes = Read(path);
    // The damage starts halfway, so the header stays intact and OpenFile still succeeds.
    for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 20000; ++i)
        bytes[i] = static_cast<char>(random());
    Write("damaged.flac", bytes);

    RecordingReader reader;
    ASSERT_FALSE(reader.OpenFile(path));
    std::vector<float> block;
    RecordingStatus status;
    std::size_t before = 0;
    // The status is kept from the last call, so after the loop it tells a failure from a normal
    // end, which would leave an empty block and no failure.
    while (!(status = reader.ReadBlock(block)) && !block.empty())
        before += block.size();
    EXPECT_EQ(status.Outcome, RecordingOutcome::ReadFailed);
    EXPECT_EQ(status.Reason, "The FLAC data are damaged or cut off here");
    // The noise is even throughout, so half the bytes hold roughly 100000 samples. The wide bounds
    // leave room for where the decoder notices the damage.
    EXPECT_GT(before, 50000U);
    EXPECT_LT(before, 200000U);
}

// Name does double duty: Prepare picks the file by it, and it names the test.
struct FailureCase {
    const char* Name;
    RecordingOutcome Outcome;
    const char* Reason; // empty: any non-empty reason
};

class UnreadableRecording : public ParamTempFolder<FailureCase> {
protected:
    // Returns the path to open, creating a file only where the case needs one. A name that matches
    // no branch, here BrokenHeader, gets the faulty WAV header. Its length of 44 is passed
    // explicitly, since the text holds zero bytes at which a plain C string would end. The literal
    // is split before "data" because the letters d and a would otherwise be read as further digits
    // of the hex escape.
    std::filesystem::path Prepare(const std::string& name)
    {
        if (name == "Missing")
            return folder_ / "absent.wav";
        if (name == "MissingFolderOnTheWay")
            return folder_ / "absent" / "pass.wav";
        if (name == "Folder")
            return folder_;
        if (name == "Text")
            return Write("pass.wav", "QZ9K/B T5A3B2C1 W3 UA TT TWSN AE A5 F0 0F ZN ZN 5H 6T HM U S SS W6 5N TT\n");
        if (name == "NameTooLong")
            return folder_ / (std::string(300, 'x') + ".wav");
        if (name == "EmptyFile")
            return Write("pass.wav", "");
        // A WAV header announcing 24-bit floating-point samples, which do not exist.
        return Write("pass.wav", std::string("RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x03\x00\x01\x00"
                                             "\x40\x1f\x00\x00\x00\x7d\x00\x00\x03\x00\x18\x00" "data\x00\x00\x00\x00",
                                             44));
    }
};

TEST_P(UnreadableRecording, FailsWithItsOutcomeAndReason)
{
    const FailureCase& failure = GetParam();
    RecordingReader reader;
    const RecordingStatus status = reader.OpenFile(Prepare(failure.Name));
    EXPECT_EQ(status.Outcome, failure.Outcome);
    if (*failure.Reason != '\0')
        EXPECT_EQ(status.Reason, failure.Reason);
    else
        EXPECT_FALSE(status.Reason.empty());
    // After a failed open, reading must report a failure too, not an empty block that would pass
    // for the end of a recording.
    std::vector<float> block;
    EXPECT_EQ(reader.ReadBlock(block).Outcome, RecordingOutcome::ReadFailed);
}

// Where the exact text matters it is spelled out; cases with an empty Reason only require that
// some reason is given.
INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableRecording,
    ::testing::Values(FailureCase{"Missing", RecordingOutcome::NotFound, "No such file or directory"},
                      FailureCase{"MissingFolderOnTheWay", RecordingOutcome::NotFound, "No such file or directory"},
                      FailureCase{"Folder", RecordingOutcome::IsFolder, "Is a directory"},
                      FailureCase{"NameTooLong", RecordingOutcome::CannotOpen, "File name too long"},
                      FailureCase{"Text", RecordingOutcome::NotAudio, ""},
                      FailureCase{"EmptyFile", RecordingOutcome::Empty, "The file is empty"},
                      FailureCase{"BrokenHeader", RecordingOutcome::NotAudio, ""}),
    [](const ::testing::TestParamInfo<FailureCase>& param) { return std::string(param.param.Name); });

// Run as "nobody" when the suite runs as root, since root reads any file.
struct ChildOutcome {
    RecordingOutcome Outcome;
    // A fixed array, because RunUnprivileged sends the result through a pipe as raw bytes and
    // accepts only trivially copyable types. A std::string would arrive with a pointer into the
    // child's memory.
    char Reason[64];
};

// The folder is opened to other users so that the child can reach the file; only the file's own
// mode of 0 is then left to refuse it.
TEST_F(RecordingFile, UnreadableFileIsRefusedWithTheSystemsReason)
{
    const auto path = folder_ / "locked.wav";
    ASSERT_TRUE(testing_files::WriteShorts(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, {1, 2, 3}));
    ::chmod(folder_.c_str(), 0755);
    ::chmod(path.c_str(), 0);
    ChildOutcome child{};
    ASSERT_TRUE(vornak::child_process::RunUnprivileged(
        [&] {
            RecordingReader reader;
            const RecordingStatus status = reader.OpenFile(path);
            ChildOutcome outcome{status.Outcome, {}};
            // copy() adds no terminating zero. The array starts zeroed and at most 63 characters
            // are copied, so the last byte ends the string.
            status.Reason.copy(outcome.Reason, sizeof outcome.Reason - 1);
            return outcome;
        },
        child));
    EXPECT_EQ(child.Outcome, RecordingOutcome::NoAccess);
    EXPECT_STREQ(child.Reason, "Permission denied");
}

} // namespace
} // namespace vornak::recording
