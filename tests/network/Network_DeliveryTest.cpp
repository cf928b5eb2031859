/*
 * Checks how a session hands events to handlers in each delivery mode. The modes are polled, one
 * dispatcher thread, one dispatcher with messages handed to the I/O thread, and a small pool of
 * threads per event. Most tests make a session through the fixture, open an auto-receiving
 * datagram socket on loopback and send framed datagrams to it from a RawSocket. They then read
 * back what the Recorder host saw: kinds, message types and the thread each event ran on. Polled
 * sessions move only when PumpUntil drives them, while threaded ones are waited on through the
 * recorder, and handlers are swapped in through host.onEvent.
 */
#include "Network_TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>

#include <poll.h>
#include <sys/socket.h>

using namespace NetworkTest;
using Network::Quill_Session;

namespace {

// One delivery setup: threaded and maxThreads are passed on to Make, and handlersOnIoThread goes
// into the manager settings before the session is made.
struct Mode {
    const char* name;
    unsigned char threaded;
    int maxThreads;
    bool handlersOnIoThread = false;
};

// Only the last entry has a nonzero thread limit. Tests check message order only where the limit
// is zero, since events on threads of their own may finish in any order.
const Mode kModes[] = {
    {"polled", 0, 0},
    {"dispatcher thread", 1, 0},
    {"dispatcher thread, handlers on the I/O thread", 1, 0, true},
    {"thread per event", 1, 2},
};

// Posts one event from a thread of its own and waits (bounded) for it to end;
// whether the event was queued.
bool PostFromOutside(Quill_Session* s, const NetworkEventHandler& handler, int socketId)
{
    // The struct lives on this stack frame and reaches the thread through its data pointer, which
    // is why the function waits for the thread to end before it reads queued.
    struct Post {
        Quill_Session* session;
        NetworkEventHandler handler;
        int socketId;
        bool queued = false;
    } post{s, handler, socketId};
    PAL::ThreadManager threads;
    PAL::Thread* poster = threads.CreateThread(
        [](PAL::Thread* t) {
            Post* p = static_cast<Post*>(t->GetData());
            NetworkEvent e;
            e.handler = p->handler;
            e.kind = Network::kEventSendFinished;
            e.socketId = p->socketId;
            e.session = p->session;
            // The posting thread passes itself as the producer; OutsideThreadsPostEvents shows
            // that a null producer queues nothing.
            p->queued = p->session->PostEvent(e, t);
        },
        nullptr, &post, 0, true);
    if (!poster)
        return false;
    // Up to 5000 sleeps of 1 ms; the result is false if the thread is still counted after that.
    for (int i = 0; i < 5000 && threads.GetThreadCount() > 0; ++i)
        PAL::SleepThread(1, nullptr);
    return threads.GetThreadCount() == 0 && post.queued;
}

class DeliveryTest : public SessionTest {
protected:
    // Waits for a condition: by pumping a polled session, by waiting otherwise.
    bool Await(Quill_Session* s, const Mode& m, Recorder& r, const std::function<bool()>& done)
    {
        // A polled session moves only when pumped, while a threaded one delivers on its own, so
        // only then is waiting on the recorder enough.
        return m.threaded ? r.WaitFor(done) : PumpUntil(s, done);
    }

    // The settings are written before Make, so the session starts with the mode's choice of where
    // handlers run.
    Quill_Session* MakeIn(const Mode& m, Recorder& r)
    {
        manager.GetSettings().handlersOnIoThread = m.handlersOnIoThread;
        return Make(r, m.threaded, m.maxThreads, 1);
    }

    // A datagram socket on loopback, read by the I/O thread.
    NetworkAddress OpenDatagram(Quill_Session* s, int id)
    {
        // Auto-receive makes the I/O thread read the socket. Port 0 lets the system pick, and
        // GetLocalAddress gives the port actually bound so that peers can send to it.
        EXPECT_NE(s->CreateSocket(id, Network::kSocketDatagram, NetworkAddress("127.0.0.1", 0), Network::kFlagAutoReceive,
                                  Network::kOptionNonBlocking),
                  nullptr);
        NetworkAddress at;
        EXPECT_TRUE(s->GetLocalAddress(id, at));
        return at;
    }
};

// Even in threaded modes these kinds are delivered before the call that causes them returns, so
// counts can be asserted right after each call. At least four events are expected: start, socket
// created, the socket closed by destruction, and stop, which comes last with socket id -1.
TEST_F(DeliveryTest, SessionSocketAndStopEventsComeAtOnceOnTheCallingThread)
{
    for (const Mode& m : kModes) {
        SCOPED_TRACE(m.name);
        host.Clear();
        Quill_Session* s = MakeIn(m, host);
        ASSERT_EQ(host.Count(Network::kEventSessionStarted), 1u);
        ASSERT_NE(s->CreateSocket(4, Network::kSocketDatagram, NetworkAddress("127.0.0.1", 0), 0, 0), nullptr);
        ASSERT_EQ(host.Count(Network::kEventSocketCreated), 1u);
        ASSERT_TRUE(manager.DestroySession(s));
        const auto events = host.Events();
        ASSERT_GE(events.size(), 4u);
        EXPECT_EQ(events.back().kind, Network::kEventSessionStopped);
        EXPECT_EQ(events.back().socketId, -1);
        EXPECT_EQ(host.Count(Network::kEventSocketClosed), 1u) << "stop closes what is open";
        for (const Seen& e : events) {
            if (e.kind == Network::kEventSessionStarted || e.kind == Network::kEventSocketCreated ||
                e.kind == Network::kEventSessionStopped) {
                EXPECT_EQ(e.thread, std::this_thread::get_id()) << "kind " << e.kind;
            }
        }
    }
}

TEST_F(DeliveryTest, EveryModeDeliversMessagesAndHandlersMayCallTheSession)
{
    for (const Mode& m : kModes) {
        SCOPED_TRACE(m.name);
        host.Clear();
        Quill_Session* s = MakeIn(m, host);
        const NetworkAddress at = OpenDatagram(s, 4);
        // The handler answers on the same socket: it runs while the I/O thread
        // goes on, so this must not wait on anything the handler holds.
        host.onEvent = [s](NetworkEvent* e) {
            if (e->kind == Network::kEventMessageReceived)
                s->Send(4, e->messageType + 100, e->payload, e->payloadLength, e->address, nullptr, 1);
            return true;
        };
        RawSocket raw(Network::kSocketDatagram);
        ASSERT_TRUE(raw.Bind(NetworkAddress("127.0.0.1", 0)));
        for (int i = 0; i < 5; ++i) {
            const auto f = Frame(i, "m" + std::to_string(i));
            ASSERT_TRUE(raw.SendTo(f.data(), f.size(), at));
        }
        // Other kinds, such as the socket's creation, are recorded too, so only messages are
        // counted.
        ASSERT_TRUE(Await(s, m, host, [&] { return host.Count(Network::kEventMessageReceived) == 5; }));
        const auto got = host.OfKind(Network::kEventMessageReceived);
        std::set<int> types;
        for (const Seen& e : got) {
            types.insert(e.messageType);
            if (m.threaded) {
                EXPECT_NE(e.thread, std::this_thread::get_id());
            } else {
                EXPECT_EQ(e.thread, std::this_thread::get_id());
            }
        }
        EXPECT_EQ(types, (std::set<int>{0, 1, 2, 3, 4}));
        // got holds exactly five entries here, as the wait demanded, so indexes 0 to 4 are in
        // range.
        if (m.maxThreads == 0) {
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(got[i].messageType, i) << "in order";
        }
        // Every answer came back.
        int answers = 0;
        char buffer[64];
        // Up to 200 waits of 25 ms each, about five seconds in all; any datagram of at least a
        // header's 8 bytes counts as an answer.
        for (int round = 0; round < 200 && answers < 5; ++round) {
            pollfd p{raw.handle, POLLIN, 0};
            if (poll(&p, 1, 25) > 0 && recv(raw.handle, buffer, sizeof(buffer), 0) >= 8)
                ++answers;
        }
        EXPECT_EQ(answers, 5);
        host.onEvent = nullptr;
        ASSERT_TRUE(manager.DestroySession(s));
    }
}

TEST_F(DeliveryTest, HandlersMayCloseTheirSocketAndWaitForIt)
{
    // When the I/O thread runs the handler itself, the I/O thread is what
    // closes: the wait must not be for itself.
    manager.GetSettings().closeWaitMs = 500;
    for (const Mode& m : kModes) {
        SCOPED_TRACE(m.name);
        host.Clear();
        Quill_Session* s = MakeIn(m, host);
        const NetworkAddress at = OpenDatagram(s, 4);
        std::atomic<int> closedOnReturn{-1};
        host.onEvent = [&](NetworkEvent* e) {
            if (e->kind == Network::kEventMessageReceived)
                closedOnReturn = s->CloseSocket(e->socketId, true) && e->socket->GetHandle() < 0 ? 1 : 0;
            return true;
        };
        RawSocket raw(Network::kSocketDatagram);
        const auto f = Frame(1, "close me");
        ASSERT_TRUE(raw.SendTo(f.data(), f.size(), at));
        // Both the message and the close must be recorded, since in threaded modes the close event
        // may arrive after the message.
        ASSERT_TRUE(Await(s, m, host, [&] {
            return host.Count(Network::kEventMessageReceived) == 1 && host.Count(Network::kEventSocketClosed) == 1;
        }));
        EXPECT_EQ(closedOnReturn.load(), 1) << "closed when the wait returned";
        // Threads of their own deliver in any order.
        if (m.maxThreads == 0) {
            const auto events = host.Events();
            const auto kindAt = [&](int kind) {
                return std::find_if(events.begin(), events.end(), [&](const Seen& e) { return e.kind == kind; });
            };
            // Iterators into one vector compare by position, so the first message must come before
            // the first close; the wait above made sure both exist.
            EXPECT_LT(kindAt(Network::kEventMessageReceived), kindAt(Network::kEventSocketClosed));
        }
        EXPECT_FALSE(s->HasSocket(4));
        host.onEvent = nullptr;
        ASSERT_TRUE(manager.DestroySession(s));
    }
}

TEST_F(DeliveryTest, OneDispatcherRunsHandlersOneAtATimeAndInOrder)
{
    // Messages may reach the handler on the I/O thread, posted events on the
    // dispatcher thread: the two never overlap and messages keep their order.
    manager.GetSettings().handlersOnIoThread = true;
    std::atomic<int> inside{0}, most{0};
    host.onEvent = [&](NetworkEvent* e) {
        // inside counts the handlers running now. The compare-exchange loop raises most to the
        // largest value seen, and seen is reloaded whenever another thread changed most first. Any
        // value above 1 means two handlers overlapped.
        const int now = ++inside;
        int seen = most.load();
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
        // A posted event's handler lingers, so that messages come meanwhile.
        // It spins rather than yields: on a loaded machine every yield gives
        // the processor away for a whole time slice.
        if (e->kind == Network::kEventSendFinished) {
            // volatile keeps the empty loop from being removed, so the posted event's handler
            // really takes time.
            for (volatile int i = 0; i < 100000; ++i) {
            }
        }
        --inside;
        return true;
    };
    // One dispatcher thread and no per-event threads, with handlersOnIoThread set above.
    Quill_Session* s = Make(host, 1, 0, 1);
    const NetworkAddress at = OpenDatagram(s, 4);
    constexpr int kRounds = 20, kPerRound = 10, kPosts = 200;
    // Shared with the posting thread; posted is atomic because it is read here while the thread
    // may still be counting.
    struct Poster {
        Quill_Session* session;
        NetworkEventHandler handler;
        std::atomic<int> posted{0};
    } poster{s, host.Handler()};
    PAL::ThreadManager threads;
    ASSERT_NE(threads.CreateThread(
                  [](PAL::Thread* t) {
                      Poster* p = static_cast<Poster*>(t->GetData());
                      // IsRunning lets the thread stop early when it is asked to end.
                      for (int i = 0; i < kPosts && PAL::Thread::IsRunning(t); ++i) {
                          NetworkEvent e;
                          e.handler = p->handler;
                          e.kind = Network::kEventSendFinished;
                          e.session = p->session;
                          if (p->session->PostEvent(e, t))
                              ++p->posted;
                          std::this_thread::yield();
                      }
                  },
                  nullptr, &poster, 0, true),
              nullptr);
    // Ten at a time, so that the socket never drops one.
    RawSocket raw(Network::kSocketDatagram);
    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < kPerRound; ++i) {
            // Types run from 0 to 199 across the rounds: round 3, item 4 sends type 34, which the
            // order check below expects at index 34.
            const auto f = Frame(round * kPerRound + i, "n");
            ASSERT_TRUE(raw.SendTo(f.data(), f.size(), at));
        }
        // Each round must be fully received before the next one is sent.
        ASSERT_TRUE(host.WaitFor(
            [&] { return host.Count(Network::kEventMessageReceived) == static_cast<std::size_t>((round + 1) * kPerRound); }));
    }
    ASSERT_TRUE(host.WaitFor([&] { return host.Count(Network::kEventSendFinished) == kPosts; }));
    // The last event may be handled before its poster counts it.
    for (int i = 0; i < 5000 && threads.GetThreadCount() > 0; ++i)
        PAL::SleepThread(1, nullptr);
    EXPECT_EQ(poster.posted.load(), kPosts);
    // most is set only as handlers enter, so 1 means no handler ever began while another was
    // inside.
    EXPECT_EQ(most.load(), 1) << "two handlers ran at once";
    const auto got = host.OfKind(Network::kEventMessageReceived);
    // The last round's wait guarantees 200 messages, so every index here exists.
    for (int i = 0; i < kRounds * kPerRound; ++i)
        ASSERT_EQ(got[static_cast<std::size_t>(i)].messageType, i) << "in order";
    ASSERT_TRUE(manager.DestroySession(s));
    host.onEvent = nullptr;
}

TEST_F(DeliveryTest, PolledDeliveryOnAnEmptyQueueReturnsAtOnce)
{
    Quill_Session* s = Make(host);
    int delivered = 9, remaining = 77;
    // delivered is set to 0 even when nothing runs, while remaining keeps its sentinel 77, so an
    // empty queue leaves that output untouched.
    s->ProcessEvents(0, 0, delivered, remaining);
    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(remaining, 77);
}

TEST_F(DeliveryTest, PerEventThreadsStayWithinTheirLimit)
{
    // The gate holds every message handler until it is opened, so the number running at once can
    // be read while they wait; wait_for caps each wait at five seconds.
    std::mutex gateMutex;
    std::condition_variable gate;
    bool open = false;
    std::atomic<int> inside{0}, most{0}, entered{0};
    host.onEvent = [&](NetworkEvent* e) {
        if (e->kind != Network::kEventMessageReceived)
            return true;
        const int now = ++inside;
        ++entered;
        int seen = most.load();
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
        std::unique_lock<std::mutex> lock(gateMutex);
        gate.wait_for(lock, std::chrono::seconds(5), [&] { return open; });
        --inside;
        return true;
    };
    // Thread-per-event mode with a limit of two threads.
    Quill_Session* s = Make(host, 1, 2, 1);
    const NetworkAddress at = OpenDatagram(s, 4);
    RawSocket raw(Network::kSocketDatagram);
    for (int i = 0; i < 3; ++i) {
        const auto f = Frame(i, "held");
        ASSERT_TRUE(raw.SendTo(f.data(), f.size(), at));
    }
    // Two handlers enter and block, and the third message stays queued.
    ASSERT_TRUE(host.WaitFor([&] { return entered.load() == 2; }));
    // The third waits for a free thread, however long the first two take.
    EXPECT_EQ(s->GetEventQueue().GetRunningThreads(), 2);
    EXPECT_EQ(entered.load(), 2);
    {
        std::lock_guard<std::mutex> lock(gateMutex);
        open = true;
    }
    gate.notify_all();
    ASSERT_TRUE(host.WaitFor([&] { return host.Count(Network::kEventMessageReceived) == 3; }));
    // With the gate open the third handler runs, yet no more than two were ever inside together.
    EXPECT_EQ(most.load(), 2);
    ASSERT_TRUE(manager.DestroySession(s));
    EXPECT_EQ(inside.load(), 0) << "no handler outlives its session";
    host.onEvent = nullptr;
}

TEST_F(DeliveryTest, HandlerThatReturnsFalseKeepsTheMessage)
{
    std::uint8_t* kept = nullptr;
    host.onEvent = [&](NetworkEvent* e) {
        if (e->kind != Network::kEventMessageReceived)
            return true;
        kept = e->message;
        // Returning false hands the buffer to the handler, so the session keeps its hands off it
        // and the test must free it with FreeMessageBuffer.
        return false;
    };
    Quill_Session* s = Make(host);
    const NetworkAddress at = OpenDatagram(s, 4);
    RawSocket raw(Network::kSocketDatagram);
    const auto f = Frame(3, "mine now");
    ASSERT_TRUE(raw.SendTo(f.data(), f.size(), at));
    ASSERT_TRUE(PumpUntil(s, [&] { return kept != nullptr; }));
    EXPECT_EQ(NetworkEvent::ReadHeaderType(kept), 3);
    // The payload starts after the 8-byte header, and "mine now" is 8 characters long.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(kept) + 8, 8), "mine now");
    NetworkEvent::FreeMessageBuffer(kept);
    host.onEvent = nullptr;
}

TEST_F(DeliveryTest, OutsideThreadsPostEvents)
{
    Quill_Session* s = Make(host);
    ASSERT_TRUE(PostFromOutside(s, nullptr, 12));
    EXPECT_EQ(s->GetEventQueue().GetCount(), 1u);
    NetworkEvent out;
    // Exactly one event is queued, and PopFront returns it with the socket id that was posted.
    ASSERT_TRUE(s->GetEventQueue().PopFront(out));
    EXPECT_EQ(out.socketId, 12);
    // Without a running producer thread nothing is queued.
    EXPECT_FALSE(s->PostEvent(out, nullptr));
}

// With one dispatcher thread the handler runs on it, where events posted
// from outside run, so a handler that blocks never holds up reading and may
// stop its session; the settings may hand messages to the I/O thread.
TEST_F(DeliveryTest, OneDispatcherRunsHandlersOnItsOwnThreadUnlessTheSettingsSayOtherwise)
{
    // Only the two single-dispatcher modes.
    for (const Mode& m : {kModes[1], kModes[2]}) {
        SCOPED_TRACE(m.name);
        host.Clear();
        std::atomic<bool> release{false}, blocked{false};
        host.onEvent = [&](NetworkEvent* e) {
            // Blocks only in the mode where messages go to the dispatcher, for up to 10000 sleeps
            // of 1 ms or until release is set.
            if (e->kind == Network::kEventMessageReceived && e->messageType == 1 && !m.handlersOnIoThread) {
                blocked = true;
                for (int i = 0; i < 10000 && !release.load(); ++i)
                    PAL::SleepThread(1, nullptr);
            }
            return true;
        };
        Quill_Session* s = MakeIn(m, host);
        const NetworkAddress at = OpenDatagram(s, 4);
        // The posted event's handler runs on the dispatcher, which identifies that thread for the
        // checks below.
        ASSERT_TRUE(PostFromOutside(s, host.Handler(), 7));
        ASSERT_TRUE(host.WaitFor([&] { return host.Count(Network::kEventSendFinished) == 1; }));
        const std::thread::id dispatcher = host.OfKind(Network::kEventSendFinished)[0].thread;

        RawSocket raw(Network::kSocketDatagram);
        const auto first = Frame(1, "blocks");
        ASSERT_TRUE(raw.SendTo(first.data(), first.size(), at));
        if (!m.handlersOnIoThread) {
            ASSERT_TRUE(host.WaitFor([&] { return blocked.load(); }));
            // The I/O thread reads on while the handler blocks.
            const auto second = Frame(2, "queued");
            ASSERT_TRUE(raw.SendTo(second.data(), second.size(), at));
            bool queued = false;
            for (int i = 0; i < 5000 && !queued; ++i) {
                // A count of 1 means the second message was read and queued while the dispatcher
                // was still inside the first handler.
                queued = s->GetEventQueue().GetCount() == 1;
                if (!queued)
                    PAL::SleepThread(1, nullptr);
            }
            EXPECT_TRUE(queued) << "reading waited for the handler";
            release = true;
        }
        // With handlers on the I/O thread nothing blocked, and only the first message has been
        // sent.
        std::size_t expected = m.handlersOnIoThread ? 1 : 2;
        ASSERT_TRUE(host.WaitFor([&] { return host.Count(Network::kEventMessageReceived) == expected; }));
        if (m.handlersOnIoThread) {
            // A message that comes while the dispatcher is still leaving the
            // posted event's handler waits behind it, as order demands; a
            // later one is the I/O thread's.
            for (int tries = 0;
                 tries < 50 && host.OfKind(Network::kEventMessageReceived).back().thread == dispatcher; ++tries) {
                ASSERT_TRUE(raw.SendTo(first.data(), first.size(), at));
                ++expected;
                ASSERT_TRUE(host.WaitFor([&] { return host.Count(Network::kEventMessageReceived) == expected; }));
            }
            EXPECT_NE(host.OfKind(Network::kEventMessageReceived).back().thread, dispatcher)
                << "the I/O thread runs it";
        } else {
            for (const Seen& e : host.OfKind(Network::kEventMessageReceived))
                EXPECT_EQ(e.thread, dispatcher);
        }

        // A handler on the dispatcher stops its own session.
        std::atomic<int> stopped{-1};
        host.onEvent = [&](NetworkEvent* e) {
            if (e->kind == Network::kEventMessageReceived && e->messageType == 3)
                stopped = s->Stop() ? 1 : 0;
            return true;
        };
        const auto stop = Frame(3, "stop");
        ASSERT_TRUE(raw.SendTo(stop.data(), stop.size(), at));
        // Recorded once the handler returned.
        ASSERT_TRUE(host.WaitFor([&] { return host.Count(Network::kEventMessageReceived) == expected + 1; }));
        EXPECT_EQ(stopped.load(), 1);
        EXPECT_FALSE(s->IsRunning());
        host.onEvent = nullptr;
        EXPECT_FALSE(manager.DestroySession(s)) << "stopped already, as a stopped session answers";
        // Clears the manager before the next mode begins.
        manager.DestroyAllSessions();
    }
}

TEST_F(DeliveryTest, MessagesNobodyHandlesAreFreed)
{
    // Kind 3 without a handler: the dispatch routine frees the buffer.
    NetworkEvent e;
    e.kind = Network::kEventMessageReceived;
    e.SetMessage(NetworkEvent::BuildMessage(1, "x", 1));
    Quill_Session::DispatchEvent(&e);
    // After dispatch the event holds no buffer: message and payload are null and the length is
    // zero.
    EXPECT_EQ(e.message, nullptr);
    EXPECT_EQ(e.payload, nullptr);
    EXPECT_EQ(e.messageLength, 0);
}

} // namespace
