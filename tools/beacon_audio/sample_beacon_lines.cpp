#include "sample_beacon_lines.h"

#include "decoding/beacon_line.h"
#include "decoding/frame_layout.h"
#include "portable_random.h"

#include <array>

namespace vornak::beacon_audio {
namespace {

// How the beacon sends a hexadecimal digit: the decimal digits it may cut
// come either way, so frames hold both forms.
char SendDigit(int digit, PortableRandom& random)
{
    constexpr std::string_view kHex = "0123456789ABCDEF";
    // Cut letters for 0-9; a blank where the beacon never cuts (5, 6).
    constexpr std::string_view kCut = "TWUSH  MZN";
    const char cut = digit < 10 ? kCut[static_cast<std::size_t>(digit)] : ' ';
    if (cut != ' ' && random.Chance(0.6))
        return cut;
    return kHex[static_cast<std::size_t>(digit)];
}

std::string Field(std::size_t width, PortableRandom& random)
{
    std::string text;
    for (std::size_t i = 0; i < width; ++i)
        text += SendDigit(static_cast<int>(random.Below(16)), random);
    return text;
}

std::string TFrame(PortableRandom& random)
{
    std::string line = std::string(kCallSign) + " T" + Field(kTimeField.Width, random);
    for (const FieldLayout& field : kChannelFields)
        line += " " + Field(field.Width, random);
    line += " " + Field(2, random); // positions 45-46, sent but not decoded
    return line;
}

// E frames: E, a seven-character time field, then 29 further characters,
// keyed in groups of four.
std::string EFrame(PortableRandom& random)
{
    std::string line = std::string(kCallSign) + " E" + Field(7, random);
    std::size_t left = kEFrameLength - 8;
    while (left > 0) {
        const std::size_t width = std::min<std::size_t>(4, left);
        line += " " + Field(width, random);
        left -= width;
    }
    return line;
}

} // namespace

std::vector<std::string> SampleBeaconLines(std::size_t count, std::uint64_t seed, std::size_t eFrameEvery)
{
    PortableRandom random(seed);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < count; ++i)
        lines.push_back(eFrameEvery > 0 && i % eFrameEvery == eFrameEvery - 1 ? EFrame(random) : TFrame(random));
    return lines;
}

} // namespace vornak::beacon_audio
