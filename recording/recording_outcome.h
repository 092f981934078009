#pragma once

#include <string>

namespace vornak::recording {

// Why a recording could not be opened or read. The reason text is the
// system's own, or libsndfile's put in the program's words, for the user.
enum class RecordingOutcome {
    Ok,
    NotFound,      // no such file
    NoAccess,      // not permitted to read it
    CannotOpen,    // the system refused to open it for another reason
    IsFolder,      // a folder, not a file
    Empty,         // a file of no bytes at all
    NotAudio,      // opened, but libsndfile does not read it as audio
    ReadFailed,    // failed part way through
};

struct RecordingStatus {
    RecordingOutcome Outcome = RecordingOutcome::Ok;
    std::string Reason; // empty when Ok

    explicit operator bool() const { return Outcome != RecordingOutcome::Ok; }
};

} // namespace vornak::recording
