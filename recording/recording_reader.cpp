/*
 * Turns a path or a descriptor into blocks of mono floats. Each Open call installs one of two
 * sources behind a common Read(): one decodes through libsndfile and averages the channels, the
 * other builds 16-bit samples from raw bytes. ReadBlock() forwards to that source and counts what
 * it yields, which Progress() sets against the total. A source opened from a path owns its
 * descriptor; one opened on a stream only borrows the caller's.
 */
#include "recording_reader.h"

#include "sound_file_reason.h"

#include <sndfile.h>

#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string>

namespace vornak::recording {

namespace {

// Sorts an errno value into an outcome and keeps the system's text as the reason. ENOTDIR counts
// as not found: a part of the path is a plain file, so nothing can lie beneath it.
RecordingStatus SystemFailure(int error)
{
    RecordingOutcome outcome = RecordingOutcome::CannotOpen;
    if (error == ENOENT || error == ENOTDIR)
        outcome = RecordingOutcome::NotFound;
    else if (error == EACCES || error == EPERM)
        outcome = RecordingOutcome::NoAccess;
    else if (error == EISDIR)
        outcome = RecordingOutcome::IsFolder;
    return {outcome, std::strerror(error)};
}

// A descriptor this reader opened, closed with it.
class OwnedDescriptor {
public:
    OwnedDescriptor() = default;
    explicit OwnedDescriptor(int descriptor) : descriptor_(descriptor) {}
    ~OwnedDescriptor()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    // A copy would close the same descriptor twice, the second time perhaps hitting an unrelated
    // file that had got the number since.
    OwnedDescriptor(const OwnedDescriptor&) = delete;
    OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;

    int Get() const { return descriptor_; }

private:
    int descriptor_ = -1;
};

// Opens a path for reading, refusing folders with the system's own reason:
// open() alone would accept a folder and leave libsndfile to give a puzzling
// one. An empty file is named so too, where libsndfile would call its format
// unknown.
RecordingStatus OpenPath(const std::filesystem::path& path, std::unique_ptr<OwnedDescriptor>& owned)
{
    int descriptor = -1;
    // A signal can interrupt open() before it finishes; that is no failure of the file, so it is
    // tried again.
    do {
        descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        return SystemFailure(errno);
    // Handed over before the checks below, so that their early returns close the descriptor
    // through the caller's pointer.
    owned = std::make_unique<OwnedDescriptor>(descriptor);
    struct stat info {};
    if (::fstat(descriptor, &info) != 0)
        return SystemFailure(errno);
    if (S_ISDIR(info.st_mode))
        return SystemFailure(EISDIR);
    // Only a regular file's size counts here: a pipe also reports 0 while data are still to come.
    if (S_ISREG(info.st_mode) && info.st_size == 0)
        return {RecordingOutcome::Empty, "The file is empty"};
    return {};
}

// libsndfile reports no length for a pipe (the largest count instead).
std::optional<std::uint64_t> KnownFrames(const SF_INFO& info)
{
    if (info.frames < 0 || info.frames == std::numeric_limits<sf_count_t>::max())
        return std::nullopt;
    return static_cast<std::uint64_t>(info.frames);
}

} // namespace

namespace detail {

class SampleSource {
public:
    virtual ~SampleSource() = default;
    // Replaces the content of `block`. An empty block with an Ok status means the end, so a source
    // must not return one while more may follow.
    virtual RecordingStatus Read(std::vector<float>& block, std::size_t maxFrames) = 0;
};

} // namespace detail

namespace {

class SoundFileSource final : public detail::SampleSource {
public:
    SoundFileSource(std::unique_ptr<OwnedDescriptor> owned, SNDFILE* file, int channels)
        : owned_(std::move(owned)), file_(file), channels_(static_cast<std::size_t>(channels))
    {
    }
    // This body runs before the members are destroyed, so libsndfile finishes while the descriptor
    // is still open.
    ~SoundFileSource() override { sf_close(file_); }

    // Mono decodes straight into `block`; more channels go through `interleaved_` and are
    // averaged. A stereo frame of 0.5 and -0.1 sums to 0.4 and, scaled by 1/2, gives 0.2.
    RecordingStatus Read(std::vector<float>& block, std::size_t maxFrames) override
    {
        block.clear();
        if (channels_ == 1) {
            block.resize(maxFrames);
            const sf_count_t got = sf_readf_float(file_, block.data(), static_cast<sf_count_t>(maxFrames));
            // Cut to what was decoded; the zeros left by the first resize would otherwise pass for
            // silence and be counted as frames.
            block.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        } else {
            interleaved_.resize(maxFrames * channels_);
            const sf_count_t got = sf_readf_float(file_, interleaved_.data(), static_cast<sf_count_t>(maxFrames));
            const std::size_t frames = got > 0 ? static_cast<std::size_t>(got) : 0;
            block.resize(frames);
            const float scale = 1.0F / static_cast<float>(channels_);
            for (std::size_t frame = 0; frame < frames; ++frame) {
                float sum = 0;
                for (std::size_t channel = 0; channel < channels_; ++channel)
                    sum += interleaved_[frame * channels_ + channel];
                block[frame] = sum * scale;
            }
        }
        // A short count alone cannot tell the end from a failure, so the library's error state
        // decides. Samples decoded just before a failure are dropped with it.
        if (sf_error(file_) != SF_ERR_NO_ERROR) {
            block.clear();
            return {RecordingOutcome::ReadFailed, SoundFileReason(sf_strerror(file_))};
        }
        return {};
    }

private:
    std::unique_ptr<OwnedDescriptor> owned_; // closed after file_
    SNDFILE* file_;
    std::size_t channels_;
    // A member rather than a local, so its memory is reused from block to block.
    std::vector<float> interleaved_;
};

class RawSource final : public detail::SampleSource {
public:
    // The descriptor comes separately because `owned` is null when the caller keeps it.
    RawSource(std::unique_ptr<OwnedDescriptor> owned, int descriptor)
        : owned_(std::move(owned)), descriptor_(descriptor)
    {
    }

    // With `maxFrames` 4 the buffer holds 8 bytes. If 5 arrive, they make two samples and the
    // fifth moves to the front; the next read then starts at index 1 and asks for 7.
    RecordingStatus Read(std::vector<float>& block, std::size_t maxFrames) override
    {
        block.clear();
        // Two bytes at least, so that one stays free beside a carried byte: a read of no bytes
        // returns 0 and would look like the end. Resizing keeps the carried byte at index 0.
        bytes_.resize(std::max<std::size_t>(maxFrames, 1) * 2);
        for (;;) {
            const ssize_t got = ::read(descriptor_, bytes_.data() + carried_, bytes_.size() - carried_);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return {RecordingOutcome::ReadFailed, std::strerror(errno)};
            if (got == 0)
                return {}; // the end; a lone carried byte is half a sample and goes
            const std::size_t total = carried_ + static_cast<std::size_t>(got);
            const std::size_t samples = total / 2;
            block.resize(samples);
            for (std::size_t i = 0; i < samples; ++i) {
                const auto low = static_cast<unsigned>(bytes_[2 * i]);
                const auto high = static_cast<unsigned>(bytes_[2 * i + 1]);
                // The low byte comes first, and the cast to a signed type brings back the sign:
                // bytes 0x00 0x80 give 0x8000, which is -32768 and becomes -1.0.
                const auto value = static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
                block[i] = static_cast<float>(value) / 32768.0F;
            }
            // A pipe may hand over an odd number of bytes: keep the half sample for the next read.
            carried_ = total % 2;
            if (carried_ != 0)
                bytes_[0] = bytes_[total - 1];
            // A single byte makes no sample yet, and an empty block would signal the end, so the
            // loop reads on.
            if (samples > 0)
                return {};
        }
    }

private:
    std::unique_ptr<OwnedDescriptor> owned_;
    int descriptor_;
    std::vector<unsigned char> bytes_;
    std::size_t carried_ = 0;
};

} // namespace

// These are defined here because SampleSource is incomplete in the header, and unique_ptr needs
// the whole type to delete it.
RecordingReader::RecordingReader() = default;
RecordingReader::~RecordingReader() = default;
RecordingReader::RecordingReader(RecordingReader&&) noexcept = default;
RecordingReader& RecordingReader::operator=(RecordingReader&&) noexcept = default;

RecordingStatus RecordingReader::OpenFile(const std::filesystem::path& path)
{
    // The earlier recording is closed first, so a failed open leaves none to read.
    source_.reset();
    std::unique_ptr<OwnedDescriptor> owned;
    // A status converts to true when it holds a failure, so this branch is the error path.
    if (RecordingStatus status = OpenPath(path, owned))
        return status;
    // libsndfile reads through our descriptor and leaves closing it to its one owner.
    SF_INFO info{};
    SNDFILE* file = sf_open_fd(owned->Get(), SFM_READ, &info, SF_FALSE);
    // There is no handle to ask after a failed open; a null one gets the library's error for that
    // open.
    if (file == nullptr)
        return {RecordingOutcome::NotAudio, SoundFileReason(sf_strerror(nullptr))};
    source_ = std::make_unique<SoundFileSource>(std::move(owned), file, info.channels);
    sampleRate_ = info.samplerate;
    framesRead_ = 0;
    totalFrames_ = KnownFrames(info);
    return {};
}

RecordingStatus RecordingReader::OpenStream(int descriptor)
{
    source_.reset();
    SF_INFO info{};
    SNDFILE* file = sf_open_fd(descriptor, SFM_READ, &info, SF_FALSE);
    if (file == nullptr)
        return {RecordingOutcome::NotAudio, SoundFileReason(sf_strerror(nullptr))};
    // With no owner passed and SF_FALSE above, nothing here closes the caller's descriptor.
    source_ = std::make_unique<SoundFileSource>(nullptr, file, info.channels);
    sampleRate_ = info.samplerate;
    framesRead_ = 0;
    totalFrames_ = KnownFrames(info);
    return {};
}

RecordingStatus RecordingReader::OpenRawFile(const std::filesystem::path& path, double sampleRate)
{
    source_.reset();
    std::unique_ptr<OwnedDescriptor> owned;
    if (RecordingStatus status = OpenPath(path, owned))
        return status;
    struct stat info {};
    totalFrames_.reset();
    // Two bytes make a sample, and an odd last byte is left out as Read() leaves it out: 1001
    // bytes give 500. Anything but a regular file has no known length.
    if (::fstat(owned->Get(), &info) == 0 && S_ISREG(info.st_mode))
        totalFrames_ = static_cast<std::uint64_t>(info.st_size) / 2;
    // Taken before the move, which leaves `owned` null.
    const int descriptor = owned->Get();
    source_ = std::make_unique<RawSource>(std::move(owned), descriptor);
    sampleRate_ = sampleRate;
    framesRead_ = 0;
    return {};
}

RecordingStatus RecordingReader::OpenRawStream(int descriptor, double sampleRate)
{
    source_ = std::make_unique<RawSource>(nullptr, descriptor);
    sampleRate_ = sampleRate;
    framesRead_ = 0;
    totalFrames_.reset();
    return {};
}

double RecordingReader::SampleRate() const
{
    return sampleRate_;
}

std::optional<std::uint64_t> RecordingReader::TotalFrames() const
{
    return totalFrames_;
}

std::uint64_t RecordingReader::FramesRead() const
{
    return framesRead_;
}

std::optional<double> RecordingReader::Progress() const
{
    if (!totalFrames_)
        return std::nullopt;
    // An empty recording is complete at once; dividing would give 0/0.
    if (*totalFrames_ == 0)
        return 1.0;
    // Capped because a file that grows while it is read can yield more samples than were counted
    // at opening.
    return std::min(1.0, static_cast<double>(framesRead_) / static_cast<double>(*totalFrames_));
}

RecordingStatus RecordingReader::ReadBlock(std::vector<float>& block, std::size_t maxFrames)
{
    block.clear();
    if (!source_)
        return {RecordingOutcome::ReadFailed, "no recording is open"};
    RecordingStatus status = source_->Read(block, maxFrames);
    // Both sources leave the block empty on failure, so a failed read adds nothing.
    framesRead_ += block.size();
    return status;
}

} // namespace vornak::recording
