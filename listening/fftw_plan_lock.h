#pragma once

#include <mutex>

namespace vornak::listening {

// FFTW's planner is not thread-safe (executing a plan on new arrays is):
// every plan is made and destroyed under this lock.
inline std::mutex& FftwPlanLock()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace vornak::listening
