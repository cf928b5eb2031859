#include "bench/playthrough/KELMIR_PlayClock.h"

#include <ctime>

namespace {

bool g_held = false;
long g_seconds = 0;

} // namespace

void PlayClock::Hold(long seconds)
{
    g_seconds = seconds;
    g_held = true;
}

// Takes the place of the C library's clock in this program.
extern "C" time_t time(time_t* out)
{
    time_t now;
    if (g_held) {
        now = static_cast<time_t>(g_seconds);
    } else {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        now = ts.tv_sec;
    }
    if (out)
        *out = now;
    return now;
}
