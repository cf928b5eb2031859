#include "core/Core_Startup.h"

#include "core/Core_Clock.h"

#include <atomic>

namespace Core {

namespace {
std::atomic<int> g_startCount(0);
}

void CoreStartup(CoreContext& context)
{
    // The memory mutex is statically initialised (Core_Memory.cpp); only the
    // clock needs choosing, and the monotonic clock is always there.
    if (g_startCount.fetch_add(1) == 0)
        SelectTimeSource();
    context = 1;
}

void CoreShutdown(CoreContext& context)
{
    (void)context;
    int previous = g_startCount.load();
    while (previous > 0 && !g_startCount.compare_exchange_weak(previous, previous - 1)) {
    }
}

int GetCoreStartCount() { return g_startCount.load(); }

} // namespace Core
