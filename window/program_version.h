#pragma once

#include <string_view>

namespace vornak::window {

inline constexpr std::string_view kProgramVersion = VORNAK_VERSION; // the project version, 0.1
inline constexpr std::string_view kReleaseDate = "May 08, 2013";

// Contact lines of the Info dialog; reserved example names, nothing real.
inline constexpr std::string_view kHomePage = "www.example.org";
inline constexpr std::string_view kEmailAddress = "qf2hv@example.org";

} // namespace vornak::window
