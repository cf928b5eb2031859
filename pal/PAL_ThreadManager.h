#pragma once

#include "pal/PAL_Thread.h"

#include <pthread.h>

#include <cstddef>
#include <list>

namespace PAL {

// Scheduling priorities handed to CreateThread and StopThread.
struct ThreadPriorities {
    int min = 0;
    int low = 0;
    int normal = 0;
    int high = 0;
    int max = 0;
};

// The levels for a scheduling range; halves round toward zero.
ThreadPriorities ComputeThreadPriorities(int min, int max);

typedef pthread_mutex_t* MutexHandle;
typedef pthread_rwlock_t* RWLockHandle;
typedef pthread_cond_t* ConditionHandle;

// Makes and owns threads, mutexes, read-write locks and condition variables.
// Threads stop cooperatively: StopThread raises a flag that the thread polls
// through Thread::IsRunning and SleepThread.
class ThreadManager {
public:
    ThreadManager();
    ~ThreadManager();
    ThreadManager(const ThreadManager&) = delete;
    ThreadManager& operator=(const ThreadManager&) = delete;

    // Process-wide levels, taken from the normal policy's range by the first
    // manager constructed.
    static const ThreadPriorities& GetPriorities();
    // Replaces the range the levels are computed from.
    static void SetPriorityRange(int min, int max);
    // Receives the threads that outlive the manager that made them.
    static ThreadManager& GetSpareManager();

    Thread* CreateThread(ThreadFunction function, ThreadFunction exitCallback, void* data,
                         int priority, bool inheritScheduling);
    void StopThread(Thread* thread, bool lowerPriority);
    void StopAllThreads(bool lowerPriority);
    // Threads of this manager that have not ended yet.
    std::size_t GetThreadCount();

    MutexHandle CreateMutex(int kind);
    bool LockMutex(MutexHandle mutex);
    bool UnlockMutex(MutexHandle mutex);
    bool DestroyMutex(MutexHandle mutex);

    RWLockHandle CreateRWLock();
    bool ReadLock(RWLockHandle lock);
    bool WriteLock(RWLockHandle lock);
    bool TryWriteLock(RWLockHandle lock);
    bool UnlockRWLock(RWLockHandle lock);
    bool DestroyRWLock(RWLockHandle lock);

    ConditionHandle CreateCondition();
    bool SignalCondition(ConditionHandle condition, bool broadcast);
    bool WaitCondition(ConditionHandle condition, MutexHandle mutex);
    bool DestroyCondition(ConditionHandle condition);

private:
    struct SpareTag {};
    explicit ThreadManager(SpareTag);
    void Construct();
    static void* ThreadMain(void* record);
    static void Unregister(Thread* thread);
    void LowerPriority(Thread* thread);

    pthread_t creator;
    std::list<Thread*> threads;
    std::list<pthread_mutex_t> mutexes;
    std::list<pthread_rwlock_t> rwlocks;
    std::list<pthread_cond_t> conditions;
    MutexHandle mutex = nullptr;
    unsigned char shuttingDown = 0;
    int stopWait = 500;
    bool isSpare = false;
};

} // namespace PAL
