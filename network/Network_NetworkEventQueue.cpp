/*
 * Holds a session's waiting events and passes them to one handler function. Delivery runs in one
 * of three ways: the caller polls ProcessEvents, one dispatcher thread delivers, or a spawner
 * thread starts one handler thread per event up to a cap. Producers push under m_queueMutex and
 * signal m_readyCondition; deliverers pop under that mutex and call the handler with it released.
 * Start must succeed before any push is kept, because every push needs the queue mutex. Stop sets
 * m_stopping, tells the threads to end, waits on m_stopCondition until SignalStopped reports, then
 * waits a while for per-event threads.
 */
#include "network/Network_NetworkEventQueue.h"

#include "core/Core_Clock.h"

#include <pthread.h>
#include <time.h>

#include <algorithm>

namespace Network {

namespace {

// Wait before another try when a delivery thread could not be made.
constexpr double kRetrySpawnMs = 10.0;

// The queue whose dispatcher thread this is: a handler on it that stops the
// queue must not wait for its own thread.
thread_local const NetworkEventQueue* t_dispatcherOf = nullptr;

} // namespace

NetworkEventQueue::NetworkEventQueue() = default;

NetworkEventQueue::~NetworkEventQueue()
{
    // Stop comes first so that no thread still pops or dispatches while the leftover events are
    // freed.
    Stop();
    // Nothing is delivered any more: free what never reached a handler.
    for (NetworkEvent& e : m_events)
        e.FreeMessage();
    m_events.clear();
}

// The last parameter is ignored. maxThreads 0 picks one dispatcher thread (mode 1); any other
// value picks the spawner (mode 2), which runs at most maxThreads handler threads at once.
bool NetworkEventQueue::Start(DispatchFunction dispatch, bool threaded, int maxThreads, int priority, int)
{
    if (!dispatch)
        return false;
    // Each object is created only if the one before it exists, so checking m_readyCondition alone
    // tells whether all four were made.
    m_queueMutex = m_threads.CreateMutex(PTHREAD_MUTEX_NORMAL);
    m_stopMutex = m_queueMutex ? m_threads.CreateMutex(PTHREAD_MUTEX_NORMAL) : nullptr;
    m_stopCondition = m_stopMutex ? m_threads.CreateCondition() : nullptr;
    m_readyCondition = m_stopCondition ? m_threads.CreateCondition() : nullptr;
    if (!m_readyCondition) {
        m_queueMutex = m_stopMutex = nullptr;
        m_stopCondition = nullptr;
        return false;
    }
    m_dispatch = dispatch;
    // Polled mode starts no thread: the caller drives delivery through ProcessEvents, and Stop
    // returns at once because m_dispatcher stays null.
    if (!threaded) {
        m_mode = 0;
        return true;
    }
    m_maxThreads = maxThreads;
    // Reset before the thread starts, because Stop waits for this flag to turn true.
    m_dispatcherDone = false;
    m_dispatcher = m_threads.CreateThread(maxThreads == 0 ? &DispatcherThread : &SpawnerThread, nullptr,
                                          this, priority, false);
    if (!m_dispatcher) {
        m_queueMutex = m_stopMutex = nullptr;
        m_stopCondition = nullptr;
        m_dispatch = nullptr;
        return false;
    }
    m_mode = maxThreads == 0 ? 1 : 2;
    return true;
}

void NetworkEventQueue::Stop(int waitMs)
{
    // Only the first call on a threaded queue goes on; a repeat call or a polled queue returns
    // here.
    if (m_stopping.load() || !m_dispatcher)
        return;
    m_threads.LockMutex(m_queueMutex);
    // Set under the queue mutex, so a pusher that passed its first check sees the flag on its
    // recheck under the lock and drops its event.
    m_stopping = 1;
    // m_stopMutex is taken before the queue mutex is released, so SignalStopped, which needs it,
    // cannot set m_dispatcherDone and signal before this thread waits.
    m_threads.LockMutex(m_stopMutex);
    m_threads.StopAllThreads(false);
    // The broadcast wakes the dispatcher or spawner from WaitReady, so it rechecks IsRunning and
    // leaves its loop.
    m_threads.SignalCondition(m_readyCondition, true);
    m_threads.UnlockMutex(m_queueMutex);
    // On the dispatcher itself, it ends once its handler returns.
    while (!m_dispatcherDone && t_dispatcherOf != this)
        m_threads.WaitCondition(m_stopCondition, m_stopMutex);
    m_threads.UnlockMutex(m_stopMutex);
    m_dispatcher = nullptr;
    // Handlers still running on their own threads must not outlive the
    // session they were given.
    Core::Stopwatch waited;
    waited.Start();
    // Polls each millisecond while per-event threads lower m_running in EventThreadExit; after
    // waitMs it returns even if some still run.
    while (GetRunningThreads() > 0 && waited.GetElapsedMs() < waitMs)
        PAL::SleepThread(1, nullptr);
}

void NetworkEventQueue::Push(const NetworkEvent& event)
{
    if (m_stopping.load() || !m_queueMutex)
        return;
    if (!m_threads.LockMutex(m_queueMutex))
        return;
    // Rechecked under the lock: Stop sets m_stopping while holding this mutex, so no event is
    // added once Stop has begun.
    if (!m_stopping.load()) {
        m_events.push_back(event);
        m_threads.SignalCondition(m_readyCondition, true);
    }
    m_threads.UnlockMutex(m_queueMutex);
}

bool NetworkEventQueue::PushFromThread(const NetworkEvent& event, PAL::Thread* thread)
{
    std::vector<NetworkEvent> one{event};
    return PushAllFromThread(one, thread);
}

bool NetworkEventQueue::PushAllFromThread(std::vector<NetworkEvent>& events, PAL::Thread* thread)
{
    if (m_stopping.load() || !m_queueMutex || !thread || !PAL::Thread::IsRunning(thread))
        return false;
    if (!m_threads.LockMutex(m_queueMutex))
        return false;
    bool queued = false;
    // The thread check is repeated under the lock. On false nothing is moved and the caller keeps
    // its events.
    if (!m_stopping.load() && PAL::Thread::IsRunning(thread)) {
        for (NetworkEvent& e : events)
            m_events.push_back(std::move(e));
        queued = true;
    }
    m_threads.UnlockMutex(m_queueMutex);
    // Signalled after the unlock, the woken deliverer finds the mutex free.
    if (queued)
        m_threads.SignalCondition(m_readyCondition, true);
    return queued;
}

bool NetworkEventQueue::DeliverAllFromThread(std::vector<NetworkEvent>& events, PAL::Thread* thread)
{
    // Queues as usual unless there is one dispatcher thread and producer delivery is on.
    if (m_mode != 1 || !m_producerDelivery)
        return PushAllFromThread(events, thread);
    if (m_stopping.load() || !m_queueMutex || !thread || !PAL::Thread::IsRunning(thread))
        return false;
    if (!m_threads.LockMutex(m_queueMutex))
        return false;
    if (m_stopping.load() || !PAL::Thread::IsRunning(thread)) {
        m_threads.UnlockMutex(m_queueMutex);
        return false;
    }
    // Behind a running handler or waiting events: queued, as always.
    if (m_delivering || !m_events.empty()) {
        for (NetworkEvent& e : events)
            m_events.push_back(std::move(e));
        m_threads.UnlockMutex(m_queueMutex);
        m_threads.SignalCondition(m_readyCondition, true);
        return true;
    }
    // m_delivering, set under the lock, makes the dispatcher wait and other producers queue, so
    // handlers still run one at a time while this thread runs them without the lock.
    m_delivering = true;
    m_threads.UnlockMutex(m_queueMutex);
    // Handlers run on the caller's thread in vector order; anything pushed meanwhile goes to
    // m_events because m_delivering is set.
    for (NetworkEvent& e : events)
        m_dispatch(&e);
    m_threads.LockMutex(m_queueMutex);
    m_delivering = false;
    // What the handlers or other threads queued meanwhile is the dispatcher's.
    const bool more = !m_events.empty();
    m_threads.UnlockMutex(m_queueMutex);
    // The dispatcher may have gone back to sleep while m_delivering was set, so it is woken to
    // take what arrived.
    if (more)
        m_threads.SignalCondition(m_readyCondition, true);
    return true;
}

bool NetworkEventQueue::PopFront(NetworkEvent& out)
{
    // Returns false both when the queue is empty and when the mutex is missing or cannot be
    // locked.
    if (!m_queueMutex || !m_threads.LockMutex(m_queueMutex))
        return false;
    const bool found = !m_events.empty();
    if (found) {
        out = std::move(m_events.front());
        m_events.pop_front();
    }
    m_threads.UnlockMutex(m_queueMutex);
    return found;
}

std::size_t NetworkEventQueue::GetCount()
{
    if (!m_queueMutex || !m_threads.LockMutex(m_queueMutex))
        return 0;
    const std::size_t n = m_events.size();
    m_threads.UnlockMutex(m_queueMutex);
    return n;
}

int NetworkEventQueue::GetRunningThreads()
{
    if (!m_queueMutex || !m_threads.LockMutex(m_queueMutex))
        return 0;
    const int n = m_running;
    m_threads.UnlockMutex(m_queueMutex);
    return n;
}

void NetworkEventQueue::WaitReady(double waitMs)
{
    // Both branches need the caller to hold m_queueMutex; the wait releases it while asleep and
    // holds it again on return.
    if (waitMs < 0.0) {
        m_threads.WaitCondition(m_readyCondition, m_queueMutex);
        return;
    }
    // A timed wait takes an absolute realtime deadline. Example: at 5 s and 900000000 ns, waitMs
    // 250 gives ns 1150000000, so the deadline is 6 s and 150000000 ns.
    timespec until{};
    clock_gettime(CLOCK_REALTIME, &until);
    const long long ns = static_cast<long long>(waitMs * 1.0e6) + until.tv_nsec;
    until.tv_sec += static_cast<time_t>(ns / 1000000000LL);
    until.tv_nsec = static_cast<long>(ns % 1000000000LL);
    pthread_cond_timedwait(m_readyCondition, m_queueMutex, &until);
}

void NetworkEventQueue::ProcessEvents(int maxMs, int idleAfterMs, int& delivered, int& remaining)
{
    // The stopwatch restarts on each call, so maxMs and idleAfterMs count from this call.
    m_stopwatch.Reset();
    m_stopwatch.Start();
    delivered = 0;
    if (!m_queueMutex || !m_dispatch)
        return;
    do {
        if (!m_threads.LockMutex(m_queueMutex))
            return;
        if (!m_events.empty()) {
            NetworkEvent event = std::move(m_events.front());
            m_events.pop_front();
            // remaining is written only when an event is taken; when the queue is empty it keeps
            // the caller's value.
            remaining = static_cast<int>(m_events.size());
            m_threads.UnlockMutex(m_queueMutex);
            m_dispatch(&event);
            ++delivered;
            // continue jumps to the loop test, so the first waiting event is always delivered even
            // when maxMs is 0.
            continue;
        }
        const double elapsed = m_stopwatch.GetElapsedMs();
        // Example: idleAfterMs 20 and maxMs 100: an empty queue is waited on for at most 20 ms
        // minus elapsed, and the call returns once 20 ms have passed with nothing waiting.
        if (elapsed >= idleAfterMs) {
            m_threads.UnlockMutex(m_queueMutex);
            return;
        }
        // Sleeps until an event comes or the idle time is up.
        WaitReady(std::min<double>(idleAfterMs, maxMs) - elapsed);
        m_threads.UnlockMutex(m_queueMutex);
    } while (m_stopwatch.GetElapsedMs() < maxMs);
}

void NetworkEventQueue::SignalStopped()
{
    m_threads.LockMutex(m_stopMutex);
    // Set under m_stopMutex, which Stop holds around its flag test, so the signal cannot fall
    // between Stop's test and its wait.
    m_dispatcherDone = true;
    m_threads.SignalCondition(m_stopCondition, false);
    m_threads.UnlockMutex(m_stopMutex);
}

void NetworkEventQueue::DispatcherThread(PAL::Thread* thread)
{
    NetworkEventQueue* queue = static_cast<NetworkEventQueue*>(thread->GetData());
    PAL::ThreadManager& threads = queue->m_threads;
    // Marks this thread, so a handler that calls Stop on its own queue skips waiting for the
    // dispatcher to end.
    t_dispatcherOf = queue;
    // The dispatcher holds the queue mutex whenever it is not running a handler; WaitReady
    // releases it while sleeping.
    if (!threads.LockMutex(queue->m_queueMutex)) {
        queue->SignalStopped();
        return;
    }
    while (PAL::Thread::IsRunning(thread)) {
        // A producer delivering its own events goes first; theirs are older.
        if (!queue->m_events.empty() && !queue->m_delivering) {
            NetworkEvent event = std::move(queue->m_events.front());
            queue->m_events.pop_front();
            queue->m_delivering = true;
            threads.UnlockMutex(queue->m_queueMutex);
            queue->m_dispatch(&event);
            threads.LockMutex(queue->m_queueMutex);
            queue->m_delivering = false;
        } else {
            queue->WaitReady(-1.0);
        }
    }
    threads.UnlockMutex(queue->m_queueMutex);
    queue->SignalStopped();
}

void NetworkEventQueue::SpawnerThread(PAL::Thread* thread)
{
    NetworkEventQueue* queue = static_cast<NetworkEventQueue*>(thread->GetData());
    PAL::ThreadManager& threads = queue->m_threads;
    for (;;) {
        if (!threads.LockMutex(queue->m_queueMutex))
            continue;
        if (!PAL::Thread::IsRunning(thread)) {
            threads.UnlockMutex(queue->m_queueMutex);
            break;
        }
        // A handler thread is made only while fewer than m_maxThreads run; m_running is raised
        // before the unlock so it never counts fewer threads than are running.
        if (queue->m_running < queue->m_maxThreads && !queue->m_events.empty()) {
            // The record carries the event, the handler and the queue to the new thread;
            // EventThreadExit frees it.
            EventThreadRecord* record = new (__FILE__, __LINE__)
                EventThreadRecord{std::move(queue->m_events.front()), queue->m_dispatch, queue};
            queue->m_events.pop_front();
            ++queue->m_running;
            threads.UnlockMutex(queue->m_queueMutex);
            // Passed with EventThreadExit, which frees the record, lowers m_running and wakes this
            // loop.
            if (!threads.CreateThread(&EventThread, &EventThreadExit, record, 0, true)) {
                // Put the event back for a later try instead of losing it.
                threads.LockMutex(queue->m_queueMutex);
                --queue->m_running;
                queue->m_events.push_front(std::move(record->event));
                delete record;
                // A later try; no thread may end to signal the way free.
                queue->WaitReady(kRetrySpawnMs);
                threads.UnlockMutex(queue->m_queueMutex);
            }
        } else {
            // Waits for an event or for a thread to end.
            queue->WaitReady(-1.0);
            threads.UnlockMutex(queue->m_queueMutex);
        }
    }
    queue->SignalStopped();
}

void NetworkEventQueue::EventThread(PAL::Thread* thread)
{
    EventThreadRecord* record = static_cast<EventThreadRecord*>(thread->GetData());
    record->dispatch(&record->event);
}

void NetworkEventQueue::EventThreadExit(PAL::Thread* thread)
{
    EventThreadRecord* record = static_cast<EventThreadRecord*>(thread->GetData());
    NetworkEventQueue* queue = record->queue;
    delete record;
    // The data is cleared after the record is deleted, so the freed record cannot be reached
    // through the thread.
    thread->SetData(nullptr);
    queue->m_threads.LockMutex(queue->m_queueMutex);
    --queue->m_running;
    // The broadcast wakes the spawner, which may be waiting for a free slot.
    queue->m_threads.SignalCondition(queue->m_readyCondition, true);
    queue->m_threads.UnlockMutex(queue->m_queueMutex);
}

} // namespace Network
