#pragma once

#include "letter_doubts.h"

#include <cstddef>

namespace vornak::listening {

// Every mark of letter i that weighs under kFaintestMark still stands
// plainly in phase with the carrier the marks around it measured: it was
// heard, only weaker than the level around it says (a fade's slope the
// level did not follow). False where the reading carries no phase.
bool FaintMarksHeardInPhase(const ReadingOnGrid& read, std::size_t i);

} // namespace vornak::listening
