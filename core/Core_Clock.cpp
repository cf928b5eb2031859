#include "core/Core_Clock.h"

#include <time.h>

namespace Core {

namespace {

double MonotonicMs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1000000.0;
}

} // namespace

void SelectTimeSource() {}

double GetTimeMs() { return MonotonicMs(); }

} // namespace Core
