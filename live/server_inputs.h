#pragma once

#include <chrono>
#include <string>

namespace vornak::live {

enum class ServerInput { Present, Absent, Unknown };

// Asks the sound server itself whether it has the input `name`, within
// `limit`: once a server came back, Qt 6.4 still lists the inputs the old
// one had, and waits for ever for a stream on an input the server lacks.
// Unknown when the server cannot be asked.
ServerInput AskServerForInput(const std::string& name, std::chrono::milliseconds limit);

} // namespace vornak::live
