#include "recording/sound_file_reason.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ReasonCase {
    const char* Said;
    const char* Shown;
};

class SoundFileReasonCase : public ::testing::TestWithParam<ReasonCase> {};

// libsndfile's texts end in a full stop and some open with "Error :"; put
// after "Cannot read the recording …:" they read as "Error : … sync..".
TEST_P(SoundFileReasonCase, ReadsAsTheProgramsOwnReason)
{
    EXPECT_EQ(vornak::recording::SoundFileReason(GetParam().Said), GetParam().Shown);
}

INSTANTIATE_TEST_SUITE_P(
    LibraryTexts, SoundFileReasonCase,
    ::testing::Values(ReasonCase{"Error : flac decoder lost sync.", "The FLAC data are damaged or cut off here"},
                      ReasonCase{"Format not recognised.", "Not a sound file in a format the program reads"},
                      ReasonCase{"File contains data in an unknown format.", "Not a sound file in a format the program reads"},
                      ReasonCase{"System error : No such file or directory.", "No such file or directory"},
                      ReasonCase{"Unspecified internal error.", "Unspecified internal error"},
                      ReasonCase{"Error : something new...", "something new"},
                      ReasonCase{"", "The sound library gave no reason"}));

} // namespace
