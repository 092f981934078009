/*
 * Cleans libsndfile's message of its prefix, outer spaces and closing stop, then looks the rest up
 * in a table of plainer wordings. A message not in the table is passed on as cleaned.
 */
#include "sound_file_reason.h"

#include <array>
#include <cctype>
#include <string_view>
#include <utility>

namespace vornak::recording {
namespace {

// What libsndfile says, cleaned, and what a user needs to hear instead.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kPlainReasons{{
    {"format not recognised", "Not a sound file in a format the program reads"},
    {"file contains data in an unknown format", "Not a sound file in a format the program reads"},
    {"file contains data in an unimplemented format", "A sound format the program cannot read"},
    {"supported file format but file is malformed", "The file is damaged"},
    {"flac decoder lost sync", "The FLAC data are damaged or cut off here"},
}};

// The casts matter: std::tolower is undefined for a negative char, which a byte above 127 can be.
bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

} // namespace

std::string SoundFileReason(std::string_view libraryText)
{
    std::string_view text = libraryText;
    // At most one prefix is cut. "Error : Format not recognised." becomes "Format not recognised",
    // which the table then matches whatever its case.
    for (const std::string_view prefix : {std::string_view("System error :"), std::string_view("Error :")}) {
        if (StartsWithNoCase(text, prefix)) {
            text.remove_prefix(prefix.size());
            break;
        }
    }
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == '.' || text.back() == ' ' || text.back() == '\n'))
        text.remove_suffix(1);
    // Reached by an empty message, or one of nothing but a prefix, spaces and stops.
    if (text.empty())
        return "The sound library gave no reason";

    for (const auto& [said, plain] : kPlainReasons) {
        // Equal lengths turn the prefix test into a whole match, so a longer message that merely
        // starts alike keeps its detail.
        if (text.size() == said.size() && StartsWithNoCase(text, said))
            return std::string(plain);
    }
    return std::string(text);
}

} // namespace vornak::recording
