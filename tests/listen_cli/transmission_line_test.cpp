/*
 * Checks the exact line TransmissionLine produces from one transmission and a LineFormat: plain
 * text, text behind a clock time, or a JSON object. Heard() supplies the shared transmission,
 * which some tests alter for doubtful or malformed text, and Format() selects the output, with an
 * optional start that turns offsets into UTC.
 */
#include "cli/listen/transmission_line.h"
#include "support/sample_frames.h"

#include <gtest/gtest.h>

#include <string>

namespace vornak::listen {
namespace {

// The figures carry more digits than are printed, so the expected lines show how each is
// shortened.
listening::Transmission Heard()
{
    listening::Transmission heard;
    heard.StartSeconds = 3725.9876;
    heard.EndSeconds = 3774.0004;
    heard.PitchHz = 812.34;
    heard.Wpm = 19.96;
    heard.SnrDb = -3.25;
    heard.Confidence = 0.98765;
    heard.Certain = true;
    heard.Text = std::string(samples::kReceivedTFrame);
    return heard;
}

// Without startMs, times count from the beginning of the recording.
LineFormat Format(bool timestamps, bool jsonLines, std::optional<std::int64_t> startMs = std::nullopt)
{
    LineFormat format;
    format.Timestamps = timestamps;
    format.JsonLines = jsonLines;
    format.StartMs = startMs;
    return format;
}

const std::string kFrame(samples::kReceivedTFrame);
constexpr std::int64_t kStartMs = 1'797'123'723'000; // 2026-12-13T01:02:03Z

TEST(TransmissionLine, PlainIsTheTextAsHeard)
{
    EXPECT_EQ(TransmissionLine(Heard(), {}), kFrame + "\n");
}

// 3725.9876 s is 1 h 2 min 5.9876 s; the fraction is dropped, not rounded up to 06.
TEST(TransmissionLine, TimestampCountsFromTheRecordingsStart)
{
    EXPECT_EQ(TransmissionLine(Heard(), Format(true, false)), "01:02:05 " + kFrame + "\n");
}

TEST(TransmissionLine, TimestampWithAStartIsUtc)
{
    // 01:02:03 plus 3725.9876 s is 02:04:08.99.
    EXPECT_EQ(TransmissionLine(Heard(), Format(true, false, kStartMs)), "02:04:08 " + kFrame + "\n");
}

// In plain output a doubtful transmission gains no extra mark; its text already carries the
// question marks.
TEST(TransmissionLine, UnresolvedTextStaysAsHeard)
{
    listening::Transmission heard = Heard();
    heard.Text = "?QZ9K/B T5A3?2C1";
    heard.Certain = false;
    EXPECT_EQ(TransmissionLine(heard, {}), "?QZ9K/B T5A3?2C1\n");
}

// Pasted or exported with --cut-at-callsign, a timestamped line loses all
// before its call sign: the doubtful mark goes behind it too.
TEST(TransmissionLine, TimestampKeepsTheDoubtfulMarkPastTheCut)
{
    listening::Transmission heard = Heard();
    heard.Text = "?QZ9K/B T5A3?2C1";
    heard.Certain = false;
    EXPECT_EQ(TransmissionLine(heard, Format(true, false)), "01:02:05 ?QZ9K/B ?T5A3?2C1\n");
}

// Times and confidence keep three decimals, the other figures one: 3725.9876 becomes 3725.988,
// 19.96 becomes 20.0, and the tie -3.25 goes away from zero to -3.3.
TEST(TransmissionLine, JsonHasRoundedFiguresAndTheText)
{
    EXPECT_EQ(TransmissionLine(Heard(), Format(false, true)),
              "{\"start\":3725.988,\"end\":3774.0,\"pitch_hz\":812.3,\"wpm\":20.0,\"snr_db\":-3.3,"
              "\"confidence\":0.988,\"certain\":true,\"text\":\"" +
                  kFrame + "\"}\n");
}

// The start 01:02:03 plus 3774.0004 s (1 h 2 min 54 s) ends at 02:04:57.000. Unlike the clock
// prefix, UTC times here keep milliseconds.
TEST(TransmissionLine, JsonWithAStartAddsUtcTimes)
{
    EXPECT_EQ(TransmissionLine(Heard(), Format(false, true, kStartMs)),
              "{\"start\":3725.988,\"end\":3774.0,\"start_utc\":\"2026-12-13T02:04:08.988Z\","
              "\"end_utc\":\"2026-12-13T02:04:57.000Z\",\"pitch_hz\":812.3,\"wpm\":20.0,\"snr_db\":-3.3,"
              "\"confidence\":0.988,\"certain\":true,\"text\":\"" +
                  kFrame + "\"}\n");
}

// The byte 0xff cannot occur in UTF-8, so it comes out as the replacement character U+FFFD (ef bf
// bd), and the quote is escaped.
TEST(TransmissionLine, JsonStaysValidForStrayBytes)
{
    listening::Transmission heard = Heard();
    heard.Text = "QZ9K/B \xff\"T";
    const std::string line = TransmissionLine(heard, Format(false, true));
    EXPECT_NE(line.find("\"text\":\"QZ9K/B \xef\xbf\xbd\\\"T\"}"), std::string::npos) << line;
}

} // namespace
} // namespace vornak::listen
