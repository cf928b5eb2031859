#include "pal/PAL_Thread.h"

#include <sched.h>
#include <time.h>
#include <unistd.h>

namespace PAL {

namespace {
double NowMs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1.0e6;
}
} // namespace

bool Thread::IsRunning(Thread* thread)
{
    if (!thread)
        return false;
    if (!thread->stopRequested.load() && thread->manager.load())
        return true;
    thread->exitCode = -1;
    return false;
}

void* Thread::SetData(void* value)
{
    data = value;
    return value;
}

bool SleepThread(unsigned int milliseconds, Thread* thread)
{
    if (!thread || milliseconds == 0) {
        if (milliseconds == 0)
            sched_yield();
        else
            usleep(milliseconds * 1000u);
        return true;
    }
    double start = NowMs();
    while (Thread::IsRunning(thread)) {
        if (NowMs() - start >= milliseconds)
            return true;
        usleep(1000);
    }
    return false;
}

} // namespace PAL
