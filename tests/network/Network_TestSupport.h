#pragma once

#include "network/Network_Quill_Network_Manager.h"
#include "network/Network_Quill_Session.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace Network {
// Readable addresses in test failures.
inline void PrintTo(const NetworkAddress& a, std::ostream* os)
{
    *os << NetworkAddress::DottedText(a.GetIp()) << ":" << a.GetPort();
}
} // namespace Network

namespace NetworkTest {

// What a handler saw of one event.
struct Seen {
    int kind = -1;
    int socketId = -1;
    NetworkAddress address;
    int messageType = -1;
    std::string payload;
    int flag = 0;
    bool hadSocket = false;
    std::thread::id thread;
};

// Loopback settings: the host is 127.0.0.1, advertisements go to the
// loopback broadcast address, short waits for the hand-read paths.
NetworkSettings LoopbackSettings();

// Records every event a session hands to its handler.
class Recorder {
public:
    NetworkEventHandler Handler();
    std::vector<Seen> Events();
    std::vector<Seen> OfKind(int kind);
    std::size_t Count(int kind);
    // Waits (bounded) on the condition for threaded delivery.
    bool WaitFor(const std::function<bool()>& done, int timeoutMs = 5000);
    void Clear();

    // Called before an event is recorded; returns the handler's result.
    std::function<bool(NetworkEvent*)> onEvent;

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Seen> seen;
};

// Delivers the events of a polled session until done() holds, at most
// timeoutMs and a bounded number of rounds.
bool PumpUntil(Network::Quill_Session* session, const std::function<bool()>& done, int timeoutMs = 5000);

std::string Text(const NetworkEvent& e);

// A plain socket outside the engine, to play a hostile or raw peer.
class RawSocket {
public:
    RawSocket(int type);
    ~RawSocket();
    bool Connect(const NetworkAddress& to);
    bool SendBytes(const void* data, std::size_t length);
    bool SendTo(const void* data, std::size_t length, const NetworkAddress& to);
    bool Bind(const NetworkAddress& at);
    // True once the peer has closed the stream (bounded wait).
    bool WaitClosed(int timeoutMs = 5000);
    NetworkAddress LocalAddress() const;
    int handle = -1;
};

std::vector<std::uint8_t> Frame(int type, const std::string& payload);

// A manager with loopback settings and three recorders.
class SessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager.SetSettings(LoopbackSettings());
        ASSERT_TRUE(manager.Startup());
    }

    Network::Quill_Session* Make(Recorder& recorder, unsigned char threaded = 0, int maxThreads = 0, int idleMs = 0)
    {
        Network::Quill_Session* s = manager.CreateSession("test", "", 0, recorder.Handler(), 0, threaded, maxThreads, idleMs, 1);
        EXPECT_NE(s, nullptr);
        return s;
    }

    NetworkAddress StartServer(Network::Quill_Session* s)
    {
        EXPECT_TRUE(s->StartServer(NetworkAddress("127.0.0.1", 0), 8, 1, 64));
        NetworkAddress a;
        EXPECT_TRUE(s->GetLocalAddress(Network::kSocketServer, a));
        EXPECT_NE(a.GetPort(), 0);
        return a;
    }

    // A blocking client stream (socket 3), connected to `to`.
    NetworkAddress ConnectClient(Network::Quill_Session* s, const NetworkAddress& to, int flags = 0)
    {
        EXPECT_NE(s->CreateSocket(3, Network::kSocketStream, NetworkAddress(), flags, 0), nullptr);
        EXPECT_TRUE(s->Connect(3, to));
        NetworkAddress local;
        EXPECT_TRUE(s->GetLocalAddress(3, local));
        return local;
    }

    // Declared before the manager, which ends the sessions first.
    Recorder host, client, other;
    Network::Quill_Network_Manager manager;
};

} // namespace NetworkTest
