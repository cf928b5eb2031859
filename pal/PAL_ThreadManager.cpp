/*
 * Starts detached threads on heap records and hands out mutexes, read-write locks and conditions
 * as pointers into per-manager lists. A thread runs its function and exit callback, then removes
 * itself from its owner's list under both the global handover mutex and the owner's mutex before
 * freeing its record. A destroyed manager flags its threads to stop, waits up to stopWait
 * milliseconds, then moves the remaining threads to the static spare manager, or leaves them with
 * no manager when it is the spare itself. Priority bands come from one shared cache, filled on
 * first use or by SetPriorityRange.
 */
#include "pal/PAL_ThreadManager.h"

#include "core/Core_Memory.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>

namespace PAL {

namespace {

// Shared by all managers; filled from the SCHED_OTHER range on first GetPriorities call unless
// SetPriorityRange came first.
ThreadPriorities g_priorities;
bool g_prioritiesSet = false;

// Held while a thread looks up its manager to unregister and while a dying
// manager hands its threads over, so no thread can be between reading the
// old manager and locking its mutex when that manager goes away.
pthread_mutex_t g_handover = PTHREAD_MUTEX_INITIALIZER;

// Matches by address, because handles are pointers to list nodes rather than copies.
template <typename T>
bool EraseNode(std::list<T>& list, T* item)
{
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (&*it == item) {
            list.erase(it);
            return true;
        }
    }
    return false;
}

template <typename T>
bool Contains(std::list<T>& list, T* item)
{
    for (auto& node : list) {
        if (&node == item)
            return true;
    }
    return false;
}

} // namespace

// Example: min 1 and max 99 give normal 50, low 1 + 49 / 2 = 25 and high 50 + 49 / 2 = 74.
ThreadPriorities ComputeThreadPriorities(int min, int max)
{
    ThreadPriorities p;
    p.min = min;
    p.max = max;
    p.normal = (min + max) / 2;
    p.low = min + (p.normal - min) / 2;
    p.high = p.normal + (max - p.normal) / 2;
    return p;
}

const ThreadPriorities& ThreadManager::GetPriorities()
{
    if (!g_prioritiesSet) {
        g_priorities = ComputeThreadPriorities(sched_get_priority_min(SCHED_OTHER),
                                               sched_get_priority_max(SCHED_OTHER));
        g_prioritiesSet = true;
    }
    return g_priorities;
}

void ThreadManager::SetPriorityRange(int min, int max)
{
    g_priorities = ComputeThreadPriorities(min, max);
    g_prioritiesSet = true;
}

ThreadManager& ThreadManager::GetSpareManager()
{
    // Constructed on the first call; ordinary managers call this first so the spare outlives them.
    static ThreadManager spare{SpareTag{}};
    return spare;
}

ThreadManager::ThreadManager()
{
    // The spare is finished first, so it is destroyed after this manager.
    GetSpareManager();
    Construct();
}

ThreadManager::ThreadManager(SpareTag) : isSpare(true)
{
    Construct();
}

void ThreadManager::Construct()
{
    creator = pthread_self();
    // The manager's own mutex lives in its mutexes list, so the destructor destroys it with the
    // others.
    mutex = CreateMutex(PTHREAD_MUTEX_NORMAL);
    GetPriorities();
}

ThreadManager::~ThreadManager()
{
    // Set first so StopAllThreads waits for threads and hands leftovers over instead of only
    // flagging them.
    shuttingDown = 1;
    StopAllThreads(false);
    for (auto& m : mutexes) {
        if (pthread_mutex_trylock(&m) == 0)
            pthread_mutex_unlock(&m);
        pthread_mutex_destroy(&m);
    }
    for (auto& l : rwlocks) {
        if (pthread_rwlock_trywrlock(&l) == 0)
            pthread_rwlock_unlock(&l);
        pthread_rwlock_destroy(&l);
    }
    for (auto& c : conditions) {
        // Waiters are woken before the condition is destroyed.
        pthread_cond_broadcast(&c);
        pthread_cond_destroy(&c);
    }
    mutex = nullptr;
}

// ---------------------------------------------------------------- threads

Thread* ThreadManager::CreateThread(ThreadFunction function, ThreadFunction exitCallback,
                                    void* data, int priority, bool inheritScheduling)
{
    Thread* record = new (__FILE__, __LINE__) Thread();
    record->function = function;
    record->exitCallback = exitCallback;
    record->data = data;
    record->manager = this;

    pthread_attr_init(&record->attributes);
    // Nobody joins these threads; each frees its own record in Unregister.
    pthread_attr_setdetachstate(&record->attributes, PTHREAD_CREATE_DETACHED);
    // Priorities outside what the normal policy accepts would make creation
    // fail, so they are brought into its range.
    sched_param param{};
    param.sched_priority = std::clamp(priority, sched_get_priority_min(SCHED_OTHER),
                                      sched_get_priority_max(SCHED_OTHER));
    pthread_attr_setschedpolicy(&record->attributes, SCHED_OTHER);
    pthread_attr_setschedparam(&record->attributes, &param);
    pthread_attr_setinheritsched(&record->attributes, inheritScheduling ? PTHREAD_INHERIT_SCHED
                                                                        : PTHREAD_EXPLICIT_SCHED);

    if (!LockMutex(mutex)) {
        pthread_attr_destroy(&record->attributes);
        delete record;
        return nullptr;
    }
    // Listed before the thread starts and while the mutex is held, so the new thread cannot
    // unregister and free the record before handle is stored below.
    threads.push_back(record);
    pthread_t handle;
    // The thread unregisters under this mutex, so the record outlives the call.
    if (pthread_create(&handle, &record->attributes, &ThreadManager::ThreadMain, record) != 0) {
        threads.remove(record);
        UnlockMutex(mutex);
        pthread_attr_destroy(&record->attributes);
        delete record;
        return nullptr;
    }
    record->handle = handle;
    UnlockMutex(mutex);
    return record;
}

// Callbacks must not keep the record: it is freed right after the exit callback returns.
void* ThreadManager::ThreadMain(void* param)
{
    Thread* record = static_cast<Thread*>(param);
    if (record->function)
        record->function(record);
    if (record->exitCallback)
        record->exitCallback(record);
    Unregister(record);
    return nullptr;
}

void ThreadManager::Unregister(Thread* record)
{
    // Lock order is the handover mutex, then the owner's mutex, the same order StopAllThreads
    // uses, so the two cannot deadlock.
    pthread_mutex_lock(&g_handover);
    ThreadManager* owner = record->manager.load();
    // A record handed to no manager is still freed, just without removal from any list.
    if (owner && owner->LockMutex(owner->mutex)) {
        owner->threads.remove(record);
        owner->UnlockMutex(owner->mutex);
    }
    pthread_mutex_unlock(&g_handover);
    pthread_attr_destroy(&record->attributes);
    delete record;
}

void ThreadManager::LowerPriority(Thread* record)
{
    // The cached minimum is clamped again, as SetPriorityRange may have set values outside the
    // policy's range.
    pthread_setschedprio(record->handle, std::clamp(GetPriorities().min,
                                                    sched_get_priority_min(SCHED_OTHER),
                                                    sched_get_priority_max(SCHED_OTHER)));
}

void ThreadManager::StopThread(Thread* thread, bool lowerPriority)
{
    if (!thread || !LockMutex(mutex))
        return;
    // The record may already be freed by its thread: only touch it while it
    // is still listed.
    if (std::find(threads.begin(), threads.end(), thread) != threads.end()) {
        // Only a flag: the thread ends when its own code sees it through IsRunning or SleepThread.
        thread->stopRequested = 1;
        if (lowerPriority)
            LowerPriority(thread);
    }
    UnlockMutex(mutex);
}

void ThreadManager::StopAllThreads(bool lowerPriority)
{
    if (LockMutex(mutex)) {
        for (Thread* t : threads) {
            t->stopRequested = 1;
            if (lowerPriority)
                LowerPriority(t);
        }
        UnlockMutex(mutex);
    }
    // Outside destruction the call only flags threads and returns without waiting.
    if (!shuttingDown)
        return;

    // Example: with stopWait 100, at most about 100 checks one millisecond apart.
    for (int i = 0; i < stopWait && GetThreadCount() != 0; ++i)
        usleep(1000);

    pthread_mutex_lock(&g_handover);
    if (LockMutex(mutex)) {
        // The spare has no heir, so its leftover threads end up with no manager.
        ThreadManager* heir = isSpare ? nullptr : &GetSpareManager();
        if (!threads.empty()) {
            if (heir && heir->LockMutex(heir->mutex)) {
                for (Thread* t : threads) {
                    // Re-pointing under the handover mutex ensures a thread unregistering right
                    // now removes itself from the heir's list.
                    t->manager = heir;
                    heir->threads.push_back(t);
                }
                heir->UnlockMutex(heir->mutex);
            } else {
                // With a null manager, IsRunning answers false for these threads.
                for (Thread* t : threads)
                    t->manager = nullptr;
            }
            threads.clear();
        }
        UnlockMutex(mutex);
    }
    pthread_mutex_unlock(&g_handover);
}

std::size_t ThreadManager::GetThreadCount()
{
    if (!LockMutex(mutex))
        return 0;
    std::size_t n = threads.size();
    UnlockMutex(mutex);
    return n;
}

// ---------------------------------------------------------------- mutexes

MutexHandle ThreadManager::CreateMutex(int kind)
{
    pthread_mutexattr_t attr;
    if (pthread_mutexattr_init(&attr) != 0)
        return nullptr;
    if (pthread_mutexattr_settype(&attr, kind) != 0) {
        pthread_mutexattr_destroy(&attr);
        return nullptr;
    }
    mutexes.emplace_back();
    // List nodes never move, so this pointer stays valid until DestroyMutex erases the node.
    MutexHandle m = &mutexes.back();
    int rc = pthread_mutex_init(m, &attr);
    pthread_mutexattr_destroy(&attr);
    if (rc != 0) {
        mutexes.pop_back();
        return nullptr;
    }
    return m;
}

bool ThreadManager::LockMutex(MutexHandle m)
{
    return m && pthread_mutex_lock(m) == 0;
}

bool ThreadManager::UnlockMutex(MutexHandle m)
{
    return m && pthread_mutex_unlock(m) == 0;
}

bool ThreadManager::DestroyMutex(MutexHandle m)
{
    // Rejects handles that belong to another manager or were already destroyed.
    if (!m || !Contains(mutexes, m))
        return false;
    // A mutex somebody holds is left alone: unlocking it would release the
    // holder's lock, and destroying it is undefined.
    if (pthread_mutex_trylock(m) != 0)
        return false;
    pthread_mutex_unlock(m);
    if (pthread_mutex_destroy(m) != 0)
        return false;
    // Once its own mutex is gone, LockMutex fails, so thread creation returns nullptr and
    // GetThreadCount returns 0.
    if (m == mutex)
        mutex = nullptr;
    EraseNode(mutexes, m);
    return true;
}

// ------------------------------------------------------- read-write locks

RWLockHandle ThreadManager::CreateRWLock()
{
    rwlocks.emplace_back();
    RWLockHandle l = &rwlocks.back();
    if (pthread_rwlock_init(l, nullptr) != 0) {
        rwlocks.pop_back();
        return nullptr;
    }
    return l;
}

bool ThreadManager::ReadLock(RWLockHandle l)
{
    return l && pthread_rwlock_rdlock(l) == 0;
}

bool ThreadManager::WriteLock(RWLockHandle l)
{
    return l && pthread_rwlock_wrlock(l) == 0;
}

bool ThreadManager::TryWriteLock(RWLockHandle l)
{
    return l && pthread_rwlock_trywrlock(l) == 0;
}

bool ThreadManager::UnlockRWLock(RWLockHandle l)
{
    return l && pthread_rwlock_unlock(l) == 0;
}

bool ThreadManager::DestroyRWLock(RWLockHandle l)
{
    if (!l || !Contains(rwlocks, l))
        return false;
    // As with mutexes, a lock that is still held is left alone.
    if (pthread_rwlock_trywrlock(l) != 0)
        return false;
    pthread_rwlock_unlock(l);
    if (pthread_rwlock_destroy(l) != 0)
        return false;
    EraseNode(rwlocks, l);
    return true;
}

// ------------------------------------------------------------- conditions

ConditionHandle ThreadManager::CreateCondition()
{
    conditions.emplace_back();
    ConditionHandle c = &conditions.back();
    if (pthread_cond_init(c, nullptr) != 0) {
        conditions.pop_back();
        return nullptr;
    }
    return c;
}

bool ThreadManager::SignalCondition(ConditionHandle c, bool broadcast)
{
    if (!c)
        return false;
    return (broadcast ? pthread_cond_broadcast(c) : pthread_cond_signal(c)) == 0;
}

bool ThreadManager::WaitCondition(ConditionHandle c, MutexHandle m)
{
    // The caller must hold m; pthread_cond_wait releases it while waiting and takes it back before
    // returning.
    return c && m && pthread_cond_wait(c, m) == 0;
}

bool ThreadManager::DestroyCondition(ConditionHandle c)
{
    if (!c || !Contains(conditions, c))
        return false;
    // Waiters are woken before destruction is tried; a failed destroy leaves the condition listed.
    pthread_cond_broadcast(c);
    if (pthread_cond_destroy(c) != 0)
        return false;
    EraseNode(conditions, c);
    return true;
}

} // namespace PAL
