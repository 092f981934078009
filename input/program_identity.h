#pragma once

#include <string_view>

namespace vornak {

// Who the program is, wherever it says so: the companion file's banner, the
// window caption and the Info dialog.
inline constexpr std::string_view kProgramTitle = "Vornak-1 CW Telemetry Decoder";
inline constexpr std::string_view kAuthorCall = "QF2HV";
inline constexpr std::string_view kAuthorCredit = "by QF2HV";
static_assert(kAuthorCredit.ends_with(kAuthorCall));

// The program's icon among the window's compiled-in resources.
inline constexpr std::string_view kIconResourcePath = ":/vornak/satellite_icon.png";

} // namespace vornak
