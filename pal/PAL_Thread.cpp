/*
 * Stop checks and stop-aware sleeping for threads made by ThreadManager, read from the flags the
 * manager sets on each record.
 */
#include "pal/PAL_Thread.h"

#include "core/Core_Stopwatch.h"

#include <sched.h>
#include <unistd.h>

namespace PAL {

bool Thread::IsRunning(Thread* thread)
{
    if (!thread)
        return false;
    if (!thread->stopRequested.load() && thread->manager.load())
        return true;
    // Records the stop by setting the exit code to -1 each time the thread is found not running.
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
    Core::Stopwatch watch;
    watch.Start();
    // Polls in 1 ms steps, so SleepThread(5, t) returns true after about 5 ms unless a stop
    // request or a cleared manager ends it early with false.
    while (Thread::IsRunning(thread)) {
        if (watch.GetElapsedMs() >= milliseconds)
            return true;
        usleep(1000);
    }
    return false;
}

} // namespace PAL
