#pragma once

#include "core/Core_Stopwatch.h"
#include "network/Network_NetworkEvent.h"
#include "pal/PAL_ThreadManager.h"

#include <atomic>
#include <cstddef>
#include <deque>
#include <vector>

namespace Network {

// The events of one session waiting for delivery, in one of three modes:
// 0 polled (the user calls ProcessEvents), 1 one dispatcher thread, 2 one
// thread per event up to a maximum. Handlers run without the queue's mutex
// held, so they may call back into the session. Whoever waits for events
// sleeps on a condition that every push signals. With one dispatcher thread,
// handlers run one at a time and in order on the dispatcher, or, when the
// queue is told so, on a producer that delivers its events itself. The queue
// also holds the session's thread manager.
class NetworkEventQueue {
public:
    typedef void (*DispatchFunction)(NetworkEvent* event);

    NetworkEventQueue();
    ~NetworkEventQueue();
    NetworkEventQueue(const NetworkEventQueue&) = delete;
    NetworkEventQueue& operator=(const NetworkEventQueue&) = delete;

    // idleMs is no longer used: idle deliverers wait for a push.
    bool Start(DispatchFunction dispatch, bool threaded, int maxThreads, int priority, int idleMs);
    // With one dispatcher thread: whether DeliverAllFromThread may run the
    // handler on the producer. Off by default; set before Start.
    void SetProducerDelivery(bool on) { m_producerDelivery = on; }
    // Ends delivery threads; waits up to waitMs for per-event handlers.
    // Polled queues are left as they are.
    void Stop(int waitMs = 5000);

    // Queues a copy; dropped when stopping.
    void Push(const NetworkEvent& event);
    // Queues a copy for a producer thread; false (the caller still owns the
    // message) when stopping or when that thread has been told to stop.
    bool PushFromThread(const NetworkEvent& event, PAL::Thread* thread);
    // Queues every event (moved out) for a producer thread with one lock and
    // one signal; false, and nothing queued, as PushFromThread refuses.
    bool PushAllFromThread(std::vector<NetworkEvent>& events, PAL::Thread* thread);
    // As PushAllFromThread, but with producer delivery on, one dispatcher
    // thread, nothing waiting and no handler running, the events are handed
    // to the handler on the calling thread at once: the hop to the dispatcher
    // is what a message waits for most. A handler running meanwhile queues
    // what it produces.
    bool DeliverAllFromThread(std::vector<NetworkEvent>& events, PAL::Thread* thread);
    // Removes the oldest event into out; false when none waits.
    bool PopFront(NetworkEvent& out);

    // Polled delivery: delivers for at most maxMs (at least one event when one
    // waits) and returns once the queue has been empty with idleAfterMs passed.
    void ProcessEvents(int maxMs, int idleAfterMs, int& delivered, int& remaining);

    std::size_t GetCount();
    int GetMode() const { return m_mode; }
    bool IsStopping() const { return m_stopping.load() != 0; }
    int GetRunningThreads();
    PAL::ThreadManager& GetThreadManager() { return m_threads; }

    static void DispatcherThread(PAL::Thread* thread);
    static void SpawnerThread(PAL::Thread* thread);
    static void EventThread(PAL::Thread* thread);
    static void EventThreadExit(PAL::Thread* thread);

private:
    struct EventThreadRecord {
        NetworkEvent event;
        DispatchFunction dispatch;
        NetworkEventQueue* queue;
    };

    // Waits on the ready condition, the queue's mutex held, at most waitMs
    // (negative: until signalled).
    void WaitReady(double waitMs);
    void SignalStopped();

    // Declared first so that it goes last: its end stops what threads remain.
    PAL::ThreadManager m_threads;
    std::deque<NetworkEvent> m_events;
    Core::Stopwatch m_stopwatch;
    int m_mode = 0;
    std::atomic<unsigned char> m_stopping{0};
    PAL::MutexHandle m_queueMutex = nullptr;
    PAL::MutexHandle m_stopMutex = nullptr;
    PAL::ConditionHandle m_stopCondition = nullptr;
    // Signalled on every push, on the end of an event thread and on stop.
    PAL::ConditionHandle m_readyCondition = nullptr;
    PAL::Thread* m_dispatcher = nullptr;
    bool m_dispatcherDone = false;
    // One dispatcher thread: a handler runs, on it or on a producer; the
    // other waits. Under m_queueMutex.
    bool m_delivering = false;
    bool m_producerDelivery = false;
    DispatchFunction m_dispatch = nullptr;
    int m_running = 0;
    int m_maxThreads = 0;
};

} // namespace Network

using Network::NetworkEventQueue;
