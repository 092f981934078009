// The CSV and JSON Lines writers in-process, on memory buffers.
#include "cli/csv_writer.h"
#include "cli/export_columns.h"
#include "cli/iso_time_text.h"
#include "cli/jsonl_writer.h"
#include "cli/log_export.h"
#include "cli/number_text.h"
#include "decoding/frame_layout.h"
#include "support/sample_frames.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vornak::exporter {
namespace {

// What `write` gives through the writer for `format`, in memory.
template <typename Write>
std::string WrittenAs(Format format, Write write)
{
    char* bytes = nullptr;
    std::size_t size = 0;
    // The stream allocates the buffer itself and fills in both variables only on a flush or close,
    // so they must outlive it and the buffer must be freed here.
    std::FILE* memory = ::open_memstream(&bytes, &size);
    {
        // The inner block ends the sink and writers while the stream is still open, so nothing
        // they do on destruction can reach a closed FILE.
        OutputSink sink(memory);
        CsvWriter csv(sink);
        JsonLinesWriter json(sink);
        // The cast to the base class gives both branches of the conditional a common type.
        write(format == Format::Csv ? static_cast<RecordWriter&>(csv) : json);
    }
    std::fclose(memory);
    std::string out(bytes, size);
    std::free(bytes);
    return out;
}

// An export written to memory.
std::string Exported(std::string_view text, Format format, ExportOptions options = {})
{
    return WrittenAs(format, [&](RecordWriter& writer) { ExportText(text, options, writer, {}); });
}

const std::string kCsvHeader =
    "line,kind,raw,time,Error Code 1,Error Code 2 [V],Error Code 3,Time in Safe Mode [m],"
    "Main Bus Voltage [V],Status 1,Status 2,Status 3,Batt A Voltage [V],Batt B Voltage [V],"
    "Batt A Temp [C],Batt B Temp [C],Power Balance,Firmware Version,Crash Counter,"
    "RF Power forward [dBm],RF Power reflect [dBm],RX signal strength [dBm]\n";

const std::string kSampleValues =
    "19,42,0,313,3.4626,165,240,15,2.4249,2.4242,-1.132400000000004,7.434400000000004,71,2,3,51,22,89";

const std::string kMixedText = "noise, \"quoted\"\r\n" + std::string(samples::kReceivedTFrame) + "\n" +
                               "E12AB34Z0123456789ABCDEF0123456789ABC\r" + std::string(46, 'T');

TEST(CsvWriter, HeaderAndOneRowPerLineWithQuotingAndEmptyCells)
{
    // A row has 22 cells whatever its kind, so the first row needs 19 commas after the raw text:
    // one for the time and 18 for the channels. The all-T frame is all zero digits, which leaves
    // only the offsets 0.013 and -61.1.
    EXPECT_EQ(Exported(kMixedText, Format::Csv),
              kCsvHeader +
                  "1,other,\"NOISE,\"\"QUOTED\"\"\",,,,,,,,,,,,,,,,,,,\n"
                  "2,T,T5A3B2C1W3UATTTWSNAEA5F00FZNZN5H6THMUSSSW65NTT,2015-07-13T12:44:49Z," +
                  kSampleValues +
                  "\n"
                  "3,E,E12AB34Z0123456789ABCDEF0123456789ABC,12AB34Z,,,,,,,,,,,,,,,,,,\n"
                  "4,T," + std::string(46, 'T') +
                  ",2012-07-13T11:01:20Z,0,0,0,0,0,0,0,0,0,0.013,-61.1,-61.1,0,0,0,0,0,0\n");
}

TEST(CsvWriter, ReceivedTimeWithCommaOrQuoteIsQuoted)
{
    // E, seven time characters and 29 zeros make the 37 characters of an E frame. The comma and
    // quote fall within the time, so both the raw and the time cell need quoting.
    const std::string out = Exported("E1,3\"5Z7" + std::string(29, '0'), Format::Csv);
    EXPECT_EQ(out.substr(kCsvHeader.size()),
              "1,E,\"E1,3\"\"5Z7" + std::string(29, '0') + "\",\"1,3\"\"5Z7\",,,,,,,,,,,,,,,,,,\n");
}

const std::string kJsonNulls =
    "\"error_code_1\":null,\"error_code_2\":null,\"error_code_3\":null,\"time_in_safe_mode\":null,"
    "\"main_bus_voltage\":null,\"status_1\":null,\"status_2\":null,\"status_3\":null,"
    "\"batt_a_voltage\":null,\"batt_b_voltage\":null,\"batt_a_temp\":null,\"batt_b_temp\":null,"
    "\"power_balance\":null,\"firmware_version\":null,\"crash_counter\":null,"
    "\"rf_power_forward\":null,\"rf_power_reflect\":null,\"rx_signal_strength\":null}\n";

TEST(JsonLinesWriter, FixedKeysAndNullForEmptyCells)
{
    // The three kinds differ in `time`: null for other text, an ISO date for a T frame, and the
    // seven characters as received for an E frame.
    const std::string text = "x\n" + std::string(samples::kReceivedTFrame) + "\nE12AB34Z0123456789ABCDEF0123456789ABC";
    EXPECT_EQ(Exported(text, Format::JsonLines),
              "{\"line\":1,\"kind\":\"other\",\"raw\":\"X\",\"time\":null," + kJsonNulls +
                  "{\"line\":2,\"kind\":\"T\",\"raw\":\"T5A3B2C1W3UATTTWSNAEA5F00FZNZN5H6THMUSSSW65NTT\","
                  "\"time\":\"2015-07-13T12:44:49Z\",\"error_code_1\":19,\"error_code_2\":42,\"error_code_3\":0,"
                  "\"time_in_safe_mode\":313,\"main_bus_voltage\":3.4626,\"status_1\":165,\"status_2\":240,"
                  "\"status_3\":15,\"batt_a_voltage\":2.4249,\"batt_b_voltage\":2.4242,"
                  "\"batt_a_temp\":-1.132400000000004,\"batt_b_temp\":7.434400000000004,\"power_balance\":71,"
                  "\"firmware_version\":2,\"crash_counter\":3,\"rf_power_forward\":51,\"rf_power_reflect\":22,"
                  "\"rx_signal_strength\":89}\n"
                  "{\"line\":3,\"kind\":\"E\",\"raw\":\"E12AB34Z0123456789ABCDEF0123456789ABC\",\"time\":\"12AB34Z\"," +
                  kJsonNulls);
}

TEST(JsonLinesWriter, StaysValidUtf8ForAnyBytes)
{
    const std::string out = Exported(std::string("a\xff\"\x01\xC3\xA9", 6), Format::JsonLines);
    // The stray byte FF becomes U+FFFD (EF BF BD), the quote and the control byte are escaped, and
    // the valid two-byte character passes through unchanged.
    const std::string start = "{\"line\":1,\"kind\":\"other\",\"raw\":\"A\xEF\xBF\xBD\\\"\\u0001\xC3\xA9\",";
    EXPECT_EQ(out.substr(0, start.size()), start);
}

TEST(ExportText, EveryLineIsWrittenNotOnlyTheFirstHundred)
{
    std::string text;
    for (int i = 0; i < 150; ++i)
        text += std::string(samples::kReceivedTFrame) + "\r\n";
    const std::string out = Exported(text, Format::Csv);
    // 150 frames and the empty line the final break opens, as in the window
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1 + 151);
    // The leading line break ties the match to the start of a row, so digits inside another cell
    // cannot satisfy it.
    EXPECT_NE(out.find("\n150,T,"), std::string::npos);
    EXPECT_NE(out.find("\n151,other,,,"), std::string::npos);
}

TEST(ExportText, LengthCountsCharactersLikeTheWindow)
{
    // 45 letters T and a sharp s are 46 characters; 44 and an e acute are 45.
    const std::string out = Exported(std::string(45, 'T') + "\xC3\x9F\n" + std::string(44, 'T') + "\xC3\xA9",
                                     Format::Csv);
    EXPECT_NE(out.find("\n1,T,"), std::string::npos);
    // Counting bytes would swap the two results: the first line has 47 bytes, the second 46.
    EXPECT_NE(out.find("\n2,other,"), std::string::npos);
}

TEST(ExportText, PastedTextIsCutAtTheCallSignOnlyWhenAsked)
{
    const std::string line = "12:34:56 " + std::string(samples::kReceivedTFrame);
    ExportOptions cut;
    cut.CutAtCallSign = true;
    EXPECT_NE(Exported(line, Format::Csv, cut).find("\n1,T,"), std::string::npos);
    // Without the cut only the call sign and blanks go; the eight clock characters stay in front
    // and make 54 characters, too long for a frame.
    EXPECT_NE(Exported(line, Format::Csv).find("\n1,other,12:34:56T"), std::string::npos);
}

// A log is decoded on a second thread in batches; the rows must come out
// complete and in input order, as the one-thread export of the same text.
TEST(ExportLog, ManyBatchesKeepInputOrder)
{
    std::string text;
    for (int i = 0; i < 9000; ++i) {
        // Noise on each seventh line and alternating line endings make neighbouring rows differ,
        // so a swapped or lost line shows up in the comparison.
        text += i % 7 == 0 ? "noise " + std::to_string(i) : std::string(samples::kReceivedTFrame);
        text += i % 2 == 0 ? "\r\n" : "\n";
    }
    text += "last";
    for (const Format format : {Format::Csv, Format::JsonLines}) {
        // The stream reads straight from the string's own buffer, so `text` must not change until
        // it is closed.
        std::FILE* in = ::fmemopen(text.data(), text.size(), "rb");
        const std::string fromLog =
            WrittenAs(format, [&](RecordWriter& writer) { EXPECT_FALSE(ExportLog(in, ExportOptions{}, writer, {})); });
        std::fclose(in);
        EXPECT_EQ(fromLog, Exported(text, format));
        EXPECT_NE(fromLog.find("9001"), std::string::npos);
    }
}

// Dates are kept per day in a table indexed by the day's low bits: days that
// share a place must not take each other's text.
TEST(IsoTimeText, DaysSharingATablePlaceKeepTheirOwnDates)
{
    // One object serves all the calls below, so dates kept from earlier calls are still there for
    // later ones.
    IsoTimeText times;
    auto text = [&times](std::int64_t seconds) {
        std::array<char, IsoTimeText::kSize> out{};
        times.Put(out.data(), FrameInstant{std::chrono::seconds{seconds}});
        return std::string(out.data(), out.size());
    };
    EXPECT_EQ(text(0), "1970-01-01T00:00:00Z");
    // Day 4096 has the same low twelve bits as day 0, and 3661 seconds is 01:01:01. The next call
    // returns to day 0, whose date must be worked out again.
    EXPECT_EQ(text(4096LL * 86400 + 3661), "1981-03-20T01:01:01Z");
    EXPECT_EQ(text(59), "1970-01-01T00:00:59Z");
    // One second before the epoch belongs to day -1, so the split into day and time has to round
    // down, not towards zero.
    EXPECT_EQ(text(-1), "1969-12-31T23:59:59Z");
    EXPECT_EQ(text(1342177280), "2012-07-13T11:01:20Z");
}

TEST(ExportColumns, OneListFeedsBothHeaders)
{
    const auto& columns = ExportColumns();
    std::string header;
    for (const ExportColumn& column : columns)
        header += (header.empty() ? "" : ",") + column.CsvHeader;
    EXPECT_EQ(header + "\n", kCsvHeader);
    // Line, kind, raw and time take places 0 to 3, so channel 0 is column 4 and channel 17 is
    // column 21.
    EXPECT_EQ(columns[4].JsonKey, "error_code_1");
    EXPECT_EQ(columns[21].JsonKey, "rx_signal_strength");
}

// Every value each field can decode to is written as text that reads back to
// exactly the same double.
TEST(NumberText, EveryDecodableValueReadsBackExactly)
{
    NumberText numbers;
    for (std::size_t channel = 0; channel < kChannelCount; ++channel) {
        const FieldLayout& field = kChannelFields[channel];
        // Four bits per hex digit: a two-character field has 256 raw values, a four-character one
        // 65536.
        const unsigned limit = 1u << (4 * field.Width);
        for (unsigned raw = 0; raw < limit; ++raw) {
            char digits[8];
            std::snprintf(digits, sizeof digits, "%0*X", static_cast<int>(field.Width), raw);
            std::string frame(46, 'T');
            // Start counts from 1, string positions from 0. The other characters stay T, which
            // reads as zero, and the length stays 46, so the line is still a T frame.
            frame.replace(field.Start - 1, field.Width, digits);
            const double value = DecodeLine(frame, false).Values[channel];
            const std::string text(numbers.Of(value));
            // The comparison is exact on purpose; a tolerance would hide digits lost in the text.
            ASSERT_EQ(std::strtod(text.c_str(), nullptr), value) << "channel " << channel << " raw " << raw;
            // A decimal comma would split a CSV cell and break a JSON number.
            ASSERT_EQ(text.find(','), std::string::npos);
        }
    }
}

} // namespace
} // namespace vornak::exporter
