/*
 * Checks how command line arguments end up in ListenOptions, without starting the program. The
 * tests go through Parse, which builds an argv and hands back the parser's status. That status is
 * asserted first, because the fields mean something only if parsing succeeded.
 */
#include "cli/listen/listen_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vornak::listen {
namespace {

// Parses as the program does; the status -1 means "go on".
int Parse(std::vector<std::string> arguments, ListenOptions& options)
{
    // The parser expects the program's name at index 0. It must go in before the pointers are
    // collected, since inserting moves the strings.
    arguments.insert(arguments.begin(), "vornak-listen");
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    return ParseListenOptions(static_cast<int>(argv.size()), argv.data(), options);
}

TEST(ListenOptions, DefaultsLeaveEverythingToTheDecoder)
{
    ListenOptions options;
    ASSERT_EQ(Parse({"pass.wav"}, options), -1);
    EXPECT_EQ(options.Recording, "pass.wav");
    EXPECT_FALSE(options.Raw);
    EXPECT_FALSE(options.Timestamps);
    EXPECT_FALSE(options.JsonLines);
    // An empty optional tells "not given" apart from any number the user could give.
    EXPECT_EQ(options.StartMs, std::nullopt);
    EXPECT_EQ(options.PitchHz, std::nullopt);
    EXPECT_EQ(options.Wpm, std::nullopt);
}

TEST(ListenOptions, EveryOptionReachesItsField)
{
    ListenOptions options;
    // A lone "-" is taken as the recording, not as an option. The fraction .5 of the start time
    // adds 500 ms.
    ASSERT_EQ(Parse({"--raw", "--rate", "22050", "--timestamps", "--start", "2026-12-13T01:02:03.5Z", "--pitch",
                     "812.5", "--wpm", "22", "-"},
                    options),
              -1);
    EXPECT_EQ(options.Recording, "-");
    EXPECT_TRUE(options.Raw);
    EXPECT_EQ(options.RawRate, 22050);
    EXPECT_TRUE(options.Timestamps);
    EXPECT_EQ(options.StartMs, 1'797'123'723'500);
    EXPECT_EQ(options.PitchHz, 812.5);
    EXPECT_EQ(options.Wpm, 22);

    // This needs a second parse, because --jsonl and --timestamps exclude each other.
    ListenOptions json;
    ASSERT_EQ(Parse({"--jsonl", "pass.flac"}, json), -1);
    EXPECT_TRUE(json.JsonLines);
}

TEST(ListenOptions, HintsAtTheirLimitsAreTaken)
{
    ListenOptions options;
    // Both ends of each range belong to it: 300 to 3000 Hz and 8 to 40 WPM. The second parse
    // reuses the object, so its values must replace the first ones.
    ASSERT_EQ(Parse({"--pitch", "300", "--wpm", "40", "pass.wav"}, options), -1);
    EXPECT_EQ(options.PitchHz, 300);
    EXPECT_EQ(options.Wpm, 40);
    ASSERT_EQ(Parse({"--pitch", "3000", "--wpm", "8", "pass.wav"}, options), -1);
    EXPECT_EQ(options.PitchHz, 3000);
    EXPECT_EQ(options.Wpm, 8);
}

} // namespace
} // namespace vornak::listen
