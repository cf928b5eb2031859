/*
 * Reads the monotonic clock and returns it in milliseconds; SelectTimeSource has nothing to
 * choose, so it does nothing.
 */
#include "core/Core_Clock.h"

#include <time.h>

namespace Core {

void SelectTimeSource() {}

double GetTimeMs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1000000.0;
}

} // namespace Core
