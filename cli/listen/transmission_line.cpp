#include "transmission_line.h"

#include "clock_text.h"

#include "decoding/heard_line.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace vornak::listen {

namespace {

// Estimates carry a few significant digits at most; rounding keeps the JSON
// free of binary noise such as 12.340000000000002.
// Dividing by a power of ten (not multiplying by its inverse) gives the
// double nearest the decimal, which prints as that decimal.
double Rounded(double value, double scale)
{
    return std::round(value * scale) / scale;
}

std::int64_t Milliseconds(double seconds)
{
    return std::llround(seconds * 1000.0);
}

} // namespace

std::string TransmissionLine(const listening::Transmission& heard, const LineFormat& format)
{
    if (!format.JsonLines) {
        if (!format.Timestamps)
            return heard.Text + '\n';
        return HeardLine(ClockText(format.StartMs.value_or(0) + Milliseconds(heard.StartSeconds)), heard.Text) + '\n';
    }
    nlohmann::ordered_json object;
    object["start"] = static_cast<double>(Milliseconds(heard.StartSeconds)) / 1000.0;
    object["end"] = static_cast<double>(Milliseconds(heard.EndSeconds)) / 1000.0;
    if (format.StartMs) {
        object["start_utc"] = UtcText(*format.StartMs + Milliseconds(heard.StartSeconds));
        object["end_utc"] = UtcText(*format.StartMs + Milliseconds(heard.EndSeconds));
    }
    object["pitch_hz"] = Rounded(heard.PitchHz, 10);
    object["wpm"] = Rounded(heard.Wpm, 10);
    object["snr_db"] = Rounded(heard.SnrDb, 10);
    object["confidence"] = Rounded(heard.Confidence, 1000);
    object["certain"] = heard.Certain;
    object["text"] = heard.Text;
    // Replace keeps the line valid UTF-8 whatever bytes the text holds.
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n';
}

} // namespace vornak::listen
