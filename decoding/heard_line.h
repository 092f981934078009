#pragma once

#include <string>
#include <string_view>

namespace vornak {

// A heard transmission's text behind a clock time, as the input box, the
// day log and `vornak-listen --timestamps` write it; a paste cuts the time
// off again.
//
// A doubtful transmission arrives as "?QZ9K/B T5A3?2C1...". The paste cuts a
// line with a colon at the call sign, which would drop that leading '?' and
// let "T5A3?2C1..." pass for a telemetry frame; so the line also carries a
// '?' right behind its first call sign: "12:34:56 ?QZ9K/B ?T5A3?2C1...".
std::string HeardLine(std::string_view clockText, std::string_view text);

} // namespace vornak
