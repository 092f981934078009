#pragma once

#include <string>
#include <string_view>

namespace vornak::recording {

// libsndfile's error text as a reason in the program's own words, to follow
// "cannot read the recording …:" as the system's reasons do: without
// libsndfile's "Error :" prefix or its closing full stop (the caller ends the
// sentence), and the messages users meet most put plainly.
std::string SoundFileReason(std::string_view libraryText);

} // namespace vornak::recording
