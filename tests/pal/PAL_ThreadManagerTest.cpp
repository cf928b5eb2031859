/*
 * Exercises the PAL thread manager: how three priority levels come from a min..max range, how
 * managed threads start, get their data pointer back, poll their stop flag and sleep so a stop can
 * wake them, and what stopping, stopping all and destroying a manager do, including handing a
 * thread that will not stop to the spare manager. It then covers the mutex, read-write lock and
 * condition handles a manager creates and destroys. Threads are watched only through atomics
 * polled by WaitFor with a bound, so a hang fails the test instead of blocking the run.
 */
#include "pal/PAL_ThreadManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Waits (bounded) until the predicate holds; returns whether it did.
template <typename Pred>
bool WaitFor(Pred pred, int timeoutMs = 5000)
{
    // The deadline is fixed once; the predicate is tested before the deadline, so one that already
    // holds returns true even with a zero timeout.
    auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!pred()) {
        if (Clock::now() > end)
            return false;
        // Polling every millisecond keeps the wait responsive without spinning a core.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// One row of expected levels for a given range.
struct PriorityCase {
    int min, max;
    int low, normal, high;
};

TEST(ThreadPriorities, LevelsFromRange)
{
    // The rows fit normal as the midpoint rounded toward zero, high as the midpoint of normal and
    // max, and low as the midpoint of min and normal rounded down: -15..15 gives 0, then (0+15)/2
    // = 7, then -7.5 down to -8.
    const PriorityCase cases[] = {
        {-15, 15, -8, 0, 7},
        {0, 0, 0, 0, 0},
        {1, 99, 25, 50, 74},
        {-20, 19, -10, 0, 9},  // (-1) / 2 rounds toward zero
        {-2, 1, -1, 0, 0},
    };
    for (const auto& c : cases) {
        PAL::ThreadPriorities p = PAL::ComputeThreadPriorities(c.min, c.max);
        // The range itself must come back unchanged alongside the derived levels.
        EXPECT_EQ(p.min, c.min);
        EXPECT_EQ(p.max, c.max);
        EXPECT_EQ(p.low, c.low) << c.min << ".." << c.max;
        EXPECT_EQ(p.normal, c.normal) << c.min << ".." << c.max;
        EXPECT_EQ(p.high, c.high) << c.min << ".." << c.max;
    }
}

TEST(ThreadPriorities, InjectedRangeReplacesProcessLevels)
{
    PAL::ThreadManager manager;
    // The range is process-wide and later tests create threads with it, so it is saved here and
    // put back at the end.
    const PAL::ThreadPriorities saved = PAL::ThreadManager::GetPriorities();
    // The same range as the first row above, so low is -8 and high 7.
    PAL::ThreadManager::SetPriorityRange(-15, 15);
    EXPECT_EQ(PAL::ThreadManager::GetPriorities().low, -8);
    EXPECT_EQ(PAL::ThreadManager::GetPriorities().high, 7);

    // Levels the system's policy does not accept still give a running thread.
    std::atomic<bool> ran{false};
    // No exit callback; the body reaches the flag only through the data pointer passed here.
    PAL::Thread* t = manager.CreateThread(
        [](PAL::Thread* self) { static_cast<std::atomic<bool>*>(self->GetData())->store(true); },
        nullptr, &ran, PAL::ThreadManager::GetPriorities().high, false);
    EXPECT_NE(t, nullptr);
    EXPECT_TRUE(WaitFor([&] { return ran.load(); }));
    PAL::ThreadManager::SetPriorityRange(saved.min, saved.max);
}

// A worker in the usual shape: poll IsRunning, sleep interruptibly.
struct Worker {
    // Counts loop passes, so a test can wait until the worker is really running.
    std::atomic<int> passes{0};
    std::atomic<bool> sleepInterrupted{false};
    // Starts at 1, so reading -1 later proves WorkerExit stored the thread's exit code.
    std::atomic<int> exitCodeSeen{1};
    // Set from bodyDone inside the exit callback, so it is true only if the callback ran after the
    // body returned.
    std::atomic<bool> exitRanAfterBody{false};
    std::atomic<bool> bodyDone{false};
};

void WorkerBody(PAL::Thread* t)
{
    auto* w = static_cast<Worker*>(t->GetData());
    // Loops until the manager clears the thread's running state; each pass sleeps 30 ms, so a stop
    // is seen within one sleep.
    while (PAL::Thread::IsRunning(t)) {
        ++w->passes;
        // A false return means the sleep was cut short, not that the full 30 ms passed.
        if (!PAL::SleepThread(30, t))
            w->sleepInterrupted = true;
    }
    w->bodyDone = true;
}

void WorkerExit(PAL::Thread* t)
{
    auto* w = static_cast<Worker*>(t->GetData());
    // The exit callback runs on a record whose exit code is already set; the tests expect -1 for a
    // stopped thread.
    w->exitCodeSeen = t->GetExitCode();
    w->exitRanAfterBody = w->bodyDone.load();
}

TEST(ThreadManager, StoppedWorkerEndsWithExitCodeMinusOne)
{
    PAL::ThreadManager manager;
    Worker w;
    PAL::Thread* t = manager.CreateThread(WorkerBody, WorkerExit, &w,
                                          PAL::ThreadManager::GetPriorities().normal, false);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetManager(), &manager);
    ASSERT_TRUE(WaitFor([&] { return w.passes.load() >= 2; }));
    // One registered thread while the worker loops.
    EXPECT_EQ(manager.GetThreadCount(), 1u);

    // The test does not rely on this call waiting; it polls below until the thread has
    // unregistered.
    manager.StopThread(t, false);
    ASSERT_TRUE(WaitFor([&] { return manager.GetThreadCount() == 0; }));
    EXPECT_EQ(w.exitCodeSeen.load(), -1);
    EXPECT_TRUE(w.exitRanAfterBody.load());
}

TEST(ThreadManager, SleepWakesEarlyWhenStopped)
{
    PAL::ThreadManager manager;
    Worker w;
    PAL::Thread* t = manager.CreateThread(
        [](PAL::Thread* self) {
            auto* w = static_cast<Worker*>(self->GetData());
            ++w->passes;
            // A 60 s sleep far exceeds WaitFor's 5 s bound, so the count reaching zero below shows
            // the stop woke this sleep early.
            w->sleepInterrupted = !PAL::SleepThread(60000, self);
            w->exitCodeSeen = self->GetExitCode();
        },
        nullptr, &w, 0, true);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(WaitFor([&] { return w.passes.load() == 1; }));
    manager.StopThread(t, true);
    ASSERT_TRUE(WaitFor([&] { return manager.GetThreadCount() == 0; }));
    EXPECT_TRUE(w.sleepInterrupted.load());
    EXPECT_EQ(w.exitCodeSeen.load(), -1);
}

TEST(ThreadManager, SleepWithoutThreadOrTimeIsPlain)
{
    // With no thread there is no stop to wake on, so each sleep runs out and reports true.
    EXPECT_TRUE(PAL::SleepThread(0, nullptr));
    EXPECT_TRUE(PAL::SleepThread(2, nullptr));
    // A null thread never counts as running.
    EXPECT_FALSE(PAL::Thread::IsRunning(nullptr));
}

TEST(ThreadManager, EmptyThreadEndsAndUnregisters)
{
    PAL::ThreadManager manager;
    void* data = &manager;
    // A null body: the thread has nothing to do, ends at once and leaves the manager's list.
    PAL::Thread* t = manager.CreateThread(nullptr, nullptr, data, 0, false);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(WaitFor([&] { return manager.GetThreadCount() == 0; }));
    // The record is gone; stopping it must not touch it.
    manager.StopThread(t, true);
    // A null thread is accepted and ignored.
    manager.StopThread(nullptr, true);
    EXPECT_EQ(manager.GetThreadCount(), 0u);
}

TEST(ThreadManager, DataPointerRoundTrips)
{
    PAL::ThreadManager manager;
    std::atomic<bool> release{false};
    std::atomic<void*> seen{nullptr};
    // Lives on the test's stack; that holds only because the test waits below for the thread to
    // end before returning.
    struct Shared {
        std::atomic<bool>* release;
        std::atomic<void*>* seen;
    } shared{&release, &seen};
    PAL::Thread* t = manager.CreateThread(
        [](PAL::Thread* self) {
            auto* s = static_cast<Shared*>(self->GetData());
            s->seen->store(self->GetData());
            // Keeps the thread registered until the test has checked the pointer.
            while (!s->release->load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        },
        nullptr, &shared, 0, false);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(WaitFor([&] { return seen.load() != nullptr; }));
    EXPECT_EQ(seen.load(), &shared);
    release = true;
    ASSERT_TRUE(WaitFor([&] { return manager.GetThreadCount() == 0; }));
}

// State shared with StubbornBody: started signals the body began, release lets it leave, sawStop
// records the flag.
struct Stubborn {
    std::atomic<bool> started{false};
    std::atomic<bool> release{false};
    std::atomic<bool> sawStop{false};
};

// Ignores the stop flag until the test releases it.
void StubbornBody(PAL::Thread* self)
{
    auto* s = static_cast<Stubborn*>(self->GetData());
    s->started = true;
    while (!s->release.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Read after release, so it shows whether someone raised the stop flag while the body ignored
    // it.
    s->sawStop = !PAL::Thread::IsRunning(self);
}

TEST(ThreadManager, DestroyHandsStubbornThreadToSpare)
{
    PAL::ThreadManager& spare = PAL::ThreadManager::GetSpareManager();
    // The spare manager is process-wide and may already hold threads of other tests, so its count
    // is compared against this starting value.
    const std::size_t spareBefore = spare.GetThreadCount();
    Stubborn s;
    PAL::Thread* t = nullptr;
    auto manager = std::make_unique<PAL::ThreadManager>();
    t = manager->CreateThread(
        StubbornBody,
        nullptr, &s, 0, false);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(WaitFor([&] { return s.started.load(); }));

    auto begin = Clock::now();
    // Runs the destructor; the body ignores its stop flag, so the destructor's wait must expire
    // before it gives the thread away.
    manager.reset();
    auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin);
    // The test expects the destructor to have waited at least 450 ms for the thread.
    EXPECT_GE(waited.count(), 450);

    EXPECT_EQ(spare.GetThreadCount(), spareBefore + 1);
    // The Thread record outlives its first manager and now names the spare one.
    EXPECT_EQ(t->GetManager(), &spare);
    s.release = true;
    // Once released, the body returns and the thread leaves the spare manager, bringing its count
    // back.
    ASSERT_TRUE(WaitFor([&] { return spare.GetThreadCount() == spareBefore; }));
    // True here shows the destructor raised the stop flag before handing the thread over.
    EXPECT_TRUE(s.sawStop.load());
}

TEST(ThreadManager, DestroyWaitsForCooperativeThreads)
{
    // Declared outside the inner scope so the worker's state outlives the manager whose destructor
    // waits for it.
    Worker w;
    {
        PAL::ThreadManager manager;
        ASSERT_NE(manager.CreateThread(WorkerBody, WorkerExit, &w, 0, false), nullptr);
        ASSERT_TRUE(WaitFor([&] { return w.passes.load() >= 1; }));
    }
    // The destructor's grace period was enough for the worker to finish.
    EXPECT_TRUE(w.bodyDone.load());
    EXPECT_EQ(w.exitCodeSeen.load(), -1);
}

TEST(ThreadManager, StopAllOutsideShutdownDoesNotWait)
{
    PAL::ThreadManager manager;
    Stubborn s;
    PAL::Thread* t = manager.CreateThread(
        StubbornBody,
        nullptr, &s, 0, false);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(WaitFor([&] { return s.started.load(); }));
    // Returns while the thread still runs; the flag is raised but nothing is waited for.
    manager.StopAllThreads(false);
    // Still listed: only the flag was raised.
    EXPECT_EQ(manager.GetThreadCount(), 1u);
    EXPECT_EQ(t->GetManager(), &manager);
    s.release = true;
    ASSERT_TRUE(WaitFor([&] { return manager.GetThreadCount() == 0; }));
    // The flag raised by StopAllThreads is seen once the body looks.
    EXPECT_TRUE(s.sawStop.load());
}

// ---------------------------------------------------------------- mutexes

TEST(ThreadManagerMutex, NullHandlesFail)
{
    // Every call given a null handle must fail with false rather than fault.
    PAL::ThreadManager m;
    EXPECT_FALSE(m.LockMutex(nullptr));
    EXPECT_FALSE(m.UnlockMutex(nullptr));
    EXPECT_FALSE(m.DestroyMutex(nullptr));
    EXPECT_FALSE(m.ReadLock(nullptr));
    EXPECT_FALSE(m.WriteLock(nullptr));
    EXPECT_FALSE(m.TryWriteLock(nullptr));
    EXPECT_FALSE(m.UnlockRWLock(nullptr));
    EXPECT_FALSE(m.DestroyRWLock(nullptr));
    EXPECT_FALSE(m.SignalCondition(nullptr, true));
    EXPECT_FALSE(m.DestroyCondition(nullptr));
    // Real handles here make sure the two WaitCondition checks below fail on their null argument
    // alone.
    PAL::MutexHandle mx = m.CreateMutex(0);
    PAL::ConditionHandle c = m.CreateCondition();
    EXPECT_FALSE(m.WaitCondition(nullptr, mx));
    EXPECT_FALSE(m.WaitCondition(c, nullptr));
}

TEST(ThreadManagerMutex, ExcludesConcurrentWriters)
{
    PAL::ThreadManager m;
    PAL::MutexHandle mx = m.CreateMutex(0);
    ASSERT_NE(mx, nullptr);
    long counter = 0;
    // Four threads of 20000 locked increments each must total 80000; an increment lost to a race
    // would show as a smaller count.
    auto work = [&] {
        for (int i = 0; i < 20000; ++i) {
            // An ASSERT inside the lambda only returns from that thread's lambda, not from the
            // test.
            ASSERT_TRUE(m.LockMutex(mx));
            ++counter;
            ASSERT_TRUE(m.UnlockMutex(mx));
        }
    };
    std::vector<std::thread> ts;
    for (int i = 0; i < 4; ++i)
        ts.emplace_back(work);
    for (auto& t : ts)
        t.join();
    EXPECT_EQ(counter, 80000);
}

TEST(ThreadManagerMutex, KindIsThePosixType)
{
    PAL::ThreadManager m;
    // Two locks by one thread work only with a recursive mutex, and each needs its own unlock.
    PAL::MutexHandle rec = m.CreateMutex(PTHREAD_MUTEX_RECURSIVE);
    ASSERT_NE(rec, nullptr);
    EXPECT_TRUE(m.LockMutex(rec));
    EXPECT_TRUE(m.LockMutex(rec));
    EXPECT_TRUE(m.UnlockMutex(rec));
    EXPECT_TRUE(m.UnlockMutex(rec));

    PAL::MutexHandle check = m.CreateMutex(PTHREAD_MUTEX_ERRORCHECK);
    ASSERT_NE(check, nullptr);
    // An error-checking mutex refuses an unlock by a thread that does not hold it.
    EXPECT_FALSE(m.UnlockMutex(check));  // not held
    // A value that is no mutex type gives no handle.
    EXPECT_EQ(m.CreateMutex(12345), nullptr);
}

TEST(ThreadManagerMutex, DestroyLeavesAHeldMutexAlone)
{
    PAL::ThreadManager m;
    PAL::MutexHandle mx = m.CreateMutex(PTHREAD_MUTEX_ERRORCHECK);
    ASSERT_NE(mx, nullptr);

    // Stages: 1 the holder has the lock, 2 the main thread has tried to destroy it, 3 the holder
    // has unlocked.
    std::atomic<int> stage{0};
    std::thread holder([&] {
        m.LockMutex(mx);
        stage = 1;
        while (stage.load() != 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Still ours: the failed destroy must not have released it.
        EXPECT_TRUE(m.UnlockMutex(mx));
        stage = 3;
    });
    ASSERT_TRUE(WaitFor([&] { return stage.load() == 1; }));
    // Destroying a mutex another thread holds must fail and leave the mutex in place.
    EXPECT_FALSE(m.DestroyMutex(mx));
    stage = 2;
    ASSERT_TRUE(WaitFor([&] { return stage.load() == 3; }));
    holder.join();

    // Once unlocked, the same handle can be destroyed; a second destroy finds nothing.
    EXPECT_TRUE(m.DestroyMutex(mx));
    EXPECT_FALSE(m.DestroyMutex(mx));  // already gone from the list
}

TEST(ThreadManagerMutex, HandleOfAnotherManagerIsNotDestroyed)
{
    PAL::ThreadManager a, b;
    PAL::MutexHandle mx = a.CreateMutex(0);
    // b does not own the handle, so it refuses it, and a can still use it afterwards.
    EXPECT_FALSE(b.DestroyMutex(mx));
    EXPECT_TRUE(a.LockMutex(mx));
    EXPECT_TRUE(a.UnlockMutex(mx));
}

// ------------------------------------------------------- read-write locks

TEST(ThreadManagerRWLock, ReadersShareWritersExclude)
{
    PAL::ThreadManager m;
    PAL::RWLockHandle l = m.CreateRWLock();
    ASSERT_NE(l, nullptr);
    // The main thread keeps this read lock while the other thread tries both kinds.
    ASSERT_TRUE(m.ReadLock(l));

    std::atomic<int> result{-1};
    std::thread other([&] {
        bool reader = m.ReadLock(l);
        if (reader)
            m.UnlockRWLock(l);
        // Result 1 means the second reader got in and the try-write was refused while the main
        // thread still reads; 3 or 0 would fail.
        result = (reader ? 1 : 0) + (m.TryWriteLock(l) ? 2 : 0);
    });
    other.join();
    EXPECT_EQ(result.load(), 1);  // second reader in, writer refused

    EXPECT_FALSE(m.DestroyRWLock(l));  // busy: left alone
    EXPECT_TRUE(m.UnlockRWLock(l));
    // With no reader left, a try-write now succeeds.
    EXPECT_TRUE(m.TryWriteLock(l));
    EXPECT_TRUE(m.UnlockRWLock(l));
    ASSERT_TRUE(m.WriteLock(l));
    EXPECT_TRUE(m.UnlockRWLock(l));
    EXPECT_TRUE(m.DestroyRWLock(l));
    EXPECT_FALSE(m.DestroyRWLock(l));
}

// ------------------------------------------------------------- conditions

TEST(ThreadManagerCondition, SignalAndBroadcastWakeWaiters)
{
    // Runs once signalling a single waiter and once broadcasting to three.
    for (bool broadcast : {false, true}) {
        PAL::ThreadManager m;
        PAL::MutexHandle mx = m.CreateMutex(0);
        PAL::ConditionHandle c = m.CreateCondition();
        ASSERT_NE(c, nullptr);
        const int waiters = broadcast ? 3 : 1;
        // Plain ints, guarded by mx in every thread that touches them.
        int ready = 0, go = 0, woken = 0;
        std::vector<std::thread> ts;
        for (int i = 0; i < waiters; ++i) {
            ts.emplace_back([&] {
                m.LockMutex(mx);
                ++ready;
                // Re-checks go under the mutex, so a wakeup before go is set just waits again and
                // a signal sent before the wait is not missed.
                while (!go)
                    EXPECT_TRUE(m.WaitCondition(c, mx));
                ++woken;
                m.UnlockMutex(mx);
            });
        }
        // Reads ready under the mutex; once it equals waiters, every waiter has counted itself and
        // released mx only by entering WaitCondition.
        ASSERT_TRUE(WaitFor([&] {
            m.LockMutex(mx);
            bool all = ready == waiters;
            m.UnlockMutex(mx);
            return all;
        }));
        m.LockMutex(mx);
        go = 1;
        // Sent while holding mx, with go already set, so each woken waiter leaves its loop.
        EXPECT_TRUE(m.SignalCondition(c, broadcast));
        m.UnlockMutex(mx);
        for (auto& t : ts)
            t.join();
        EXPECT_EQ(woken, waiters);
        EXPECT_TRUE(m.DestroyCondition(c));
        // The handle is gone from the manager's list after the first destroy.
        EXPECT_FALSE(m.DestroyCondition(c));
    }
}

TEST(ThreadManagerCondition, ManagerTearsDownWhatIsLeft)
{
    // Left-over primitives, one of them locked, are cleaned up by the
    // destructor (the sanitizer build checks nothing leaks or faults).
    PAL::ThreadManager m;
    PAL::MutexHandle mx = m.CreateMutex(0);
    // This mutex is still locked by the test thread when m is destroyed.
    m.LockMutex(mx);
    m.CreateRWLock();
    m.CreateCondition();
    SUCCEED();
}

} // namespace
