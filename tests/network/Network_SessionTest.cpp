/*
 * Exercises Quill_Session over loopback: a host session listens, a client session opens stream
 * socket 3 to it, and each test checks what the Recorders saw and what was read by hand. Every
 * test gets a fresh manager started with LoopbackSettings. The sessions made here use Make's
 * defaults, and their events reach a recorder when PumpUntil drives ProcessEvents on that session
 * or when DispatchEvents is called. The tests cover a blocking connect with hand-read replies, a
 * refused connect in both blocking and non-blocking form, and a non-blocking connect with queued
 * sends.
 */
#include "Network_TestSupport.h"

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <cstring>

using namespace NetworkTest;
using Network::Quill_Session;

namespace {

// Fixture that gives each test a manager set to loopback and already started; the ASSERT in SetUp
// ends the test before its body if Startup fails.
class SessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager.SetSettings(LoopbackSettings());
        ASSERT_TRUE(manager.Startup());
    }

    // Creates a session that reports to the given recorder. threaded, maxThreads and idleMs pass
    // straight to CreateSession. Tests that keep the defaults deliver events themselves, through
    // PumpUntil or DispatchEvents.
    Quill_Session* Make(Recorder& recorder, unsigned char threaded = 0, int maxThreads = 0, int idleMs = 0)
    {
        Quill_Session* s = manager.CreateSession("test", "", 0, recorder.Handler(), 0, threaded, maxThreads, idleMs, 1);
        EXPECT_NE(s, nullptr);
        return s;
    }

    // Binds the server socket to port 0 so the system picks a free port. The port is then read
    // back through GetLocalAddress, and a port still 0 there means the bind did not take effect.
    NetworkAddress StartServer(Quill_Session* s)
    {
        EXPECT_TRUE(s->StartServer(NetworkAddress("127.0.0.1", 0), 8, 1, 64));
        NetworkAddress a;
        EXPECT_TRUE(s->GetLocalAddress(Network::kSocketServer, a));
        EXPECT_NE(a.GetPort(), 0);
        return a;
    }

    // A blocking client stream (socket 3), connected to `to`.
    NetworkAddress ConnectClient(Quill_Session* s, const NetworkAddress& to, int flags = 0)
    {
        // The socket is created with an empty bind address and option 0. Without
        // kOptionNonBlocking, Connect completes before it returns.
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

// Keeps only each event's messageType, in the order recorded, so a test can compare arrival order
// as a single vector.
std::vector<int> Types(const std::vector<Seen>& seen)
{
    std::vector<int> types;
    for (const Seen& s : seen)
        types.push_back(s.messageType);
    return types;
}

TEST_F(SessionTest, LoopbackConnectSendAndReceive)
{
    Quill_Session* h = Make(host);
    Quill_Session* c = Make(client);
    const NetworkAddress server = StartServer(h);
    const NetworkAddress local = ConnectClient(c, server);
    EXPECT_EQ(client.Count(Network::kEventConnectFinished), 0u) << "a blocking connect raises no event";
    EXPECT_EQ(NetworkAddress::DottedText(local.GetIp()), "127.0.0.1");

    int sent = 0;
    // The count of bytes sent includes the 8-byte header: 8 + 4 payload bytes gives the 12 checked
    // below.
    ASSERT_TRUE(c->Send(3, 1, "join", 4, server, &sent, 1));
    EXPECT_EQ(sent, 12);
    // Pumping until the message has arrived also delivers the earlier accept event, which is read
    // next without another pump.
    ASSERT_TRUE(PumpUntil(h, [&] { return host.Count(Network::kEventMessageReceived) == 1; }));
    const Seen accepted = host.OfKind(Network::kEventConnectionAccepted).at(0);
    EXPECT_EQ(accepted.flag, 0);
    EXPECT_TRUE(accepted.hadSocket);
    EXPECT_EQ(accepted.address, local);
    const Seen join = host.OfKind(Network::kEventMessageReceived).at(0);
    // Messages from an accepted connection are reported under the server socket id; only the
    // address tells which client sent them.
    EXPECT_EQ(join.socketId, Network::kSocketServer);
    EXPECT_EQ(join.messageType, 1);
    EXPECT_EQ(join.payload, "join");
    EXPECT_EQ(join.address, local);
    EXPECT_TRUE(h->HasConnection(Network::kSocketServer, local));

    // The reply and a message without payload, read by hand.
    ASSERT_TRUE(h->Send(Network::kSocketServer, 2, "reply", 5, local, nullptr, 1));
    // A null payload of length 0 is accepted and arrives with payloadLength 0.
    ASSERT_TRUE(h->Send(Network::kSocketServer, 3, nullptr, 0, local, nullptr, 1));
    std::vector<NetworkEvent> got;
    // One Receive may return fewer than both messages, so up to three calls are made until two are
    // collected; the ASSERT stops at the first failing call.
    for (int i = 0; i < 3 && got.size() < 2; ++i)
        ASSERT_TRUE(c->Receive(3, got));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].messageType, 2);
    EXPECT_EQ(Text(got[0]), "reply");
    EXPECT_EQ(got[1].messageType, 3);
    EXPECT_EQ(got[1].payloadLength, 0);
    EXPECT_EQ(got[0].address, server);
    // DispatchEvents hands each event to the handler. With no onEvent set, the Recorder returns
    // true for every event.
    c->DispatchEvents(got);
    EXPECT_EQ(Types(client.OfKind(Network::kEventMessageReceived)), (std::vector<int>{2, 3}));
    EXPECT_EQ(got[0].message, nullptr) << "a handler that returned true had its buffer freed";
    // After this call the vector is empty, so the later Receive check starts from no events.
    Quill_Session::ReleaseEventMessages(got);
    EXPECT_TRUE(got.empty());

    // Handed to the I/O thread: reading by hand is refused from now on.
    ASSERT_TRUE(c->SetSocketFlags(3, Network::kFlagAutoReceive));
    ASSERT_TRUE(h->Send(Network::kSocketServer, 4, "later", 5, local, nullptr, 1));
    // Three in all: the two dispatched by hand plus "later", which was delivered by pumping.
    ASSERT_TRUE(PumpUntil(c, [&] { return client.Count(Network::kEventMessageReceived) == 3; }));
    EXPECT_EQ(client.OfKind(Network::kEventMessageReceived).back().payload, "later");
    // Once the socket has kFlagAutoReceive, Receive returns false and adds nothing to the vector.
    EXPECT_FALSE(c->Receive(3, got));
    EXPECT_TRUE(got.empty());

    // A stream send to an address other than the peer is refused.
    EXPECT_FALSE(c->Send(3, 1, "x", 1, NetworkAddress("127.0.0.1", server.GetPort() + 1), nullptr, 1));

    // The client goes: the host sees its connection close.
    ASSERT_TRUE(manager.DestroySession(c));
    ASSERT_TRUE(PumpUntil(h, [&] { return host.Count(Network::kEventConnectionClosed) == 1; }));
    EXPECT_EQ(host.OfKind(Network::kEventConnectionClosed).at(0).address, local);
    EXPECT_FALSE(h->HasConnection(Network::kSocketServer, local));
}

TEST_F(SessionTest, ConnectRefusedIsReportedAsFailure)
{
    // A bound socket that does not listen: connecting to it is refused.
    RawSocket closed(Network::kSocketStream);
    // Binding to port 0 gives a real address, but without listen any connect to it is refused.
    ASSERT_TRUE(closed.Bind(NetworkAddress("127.0.0.1", 0)));
    const NetworkAddress target = closed.LocalAddress();

    Quill_Session* c = Make(client);
    // With option 0 the refusal comes back as Connect's result, and no event is raised.
    ASSERT_NE(c->CreateSocket(3, Network::kSocketStream, NetworkAddress(), 0, 0), nullptr);
    EXPECT_FALSE(c->Connect(3, target)) << "blocking";

    // Socket 6 is non-blocking, so Connect only queues the attempt and returns true. The outcome
    // arrives later as a ConnectFinished event.
    ASSERT_NE(c->CreateSocket(6, Network::kSocketStream, NetworkAddress(), Network::kFlagAutoReceive,
                              Network::kOptionNonBlocking),
              nullptr);
    ASSERT_TRUE(c->Connect(6, target)) << "non-blocking: queued";
    ASSERT_TRUE(PumpUntil(c, [&] { return client.Count(Network::kEventConnectFinished) == 1; }));
    const Seen done = client.OfKind(Network::kEventConnectFinished).at(0);
    // flag 1 marks the failed connect (the next test sees 0 on success), and on failure the event
    // carries no socket.
    EXPECT_EQ(done.flag, 1);
    EXPECT_EQ(done.socketId, 6);
    EXPECT_FALSE(done.hadSocket);
    EXPECT_EQ(done.address, target);

    // Connecting a socket id that does not exist fails at once.
    EXPECT_FALSE(c->Connect(9, target));
}

TEST_F(SessionTest, NonBlockingConnectAndQueuedSends)
{
    Quill_Session* h = Make(host);
    Quill_Session* c = Make(client);
    const NetworkAddress server = StartServer(h);
    // Non-blocking, with both automatic receive and queued sends; every result then comes back as
    // an event.
    ASSERT_NE(c->CreateSocket(3, Network::kSocketStream, NetworkAddress(),
                              Network::kFlagAutoReceive | Network::kFlagQueuedSend, Network::kOptionNonBlocking),
              nullptr);
    ASSERT_TRUE(c->Connect(3, server));
    ASSERT_TRUE(PumpUntil(c, [&] { return client.Count(Network::kEventConnectFinished) == 1; }));
    const Seen connected = client.OfKind(Network::kEventConnectFinished).at(0);
    // A successful non-blocking connect reports flag 0 and carries the socket.
    EXPECT_EQ(connected.flag, 0);
    EXPECT_TRUE(connected.hadSocket);
    EXPECT_EQ(connected.address, server);
    NetworkAddress peer;
    ASSERT_TRUE(c->GetPeerAddress(3, peer));
    EXPECT_EQ(peer, server);

    // Queued: accepted at once, reported by event 4 once the I/O thread sent it.
    const std::string big(200000, 'q');
    ASSERT_TRUE(c->Send(3, 7, "queued", 6, server, nullptr, 1));
    ASSERT_TRUE(c->Send(3, 8, big.data(), static_cast<int>(big.size()), server, nullptr, 1));
    // With kFlagQueuedSend even a send to the wrong peer is accepted at once. Its refusal only
    // shows up as a SendFinished event with flag 1, whereas the blocking socket in the first test
    // refused such a send directly.
    ASSERT_TRUE(c->Send(3, 7, "wrong peer", 10, NetworkAddress("127.0.0.1", 1), nullptr, 1));
    ASSERT_TRUE(PumpUntil(c, [&] { return client.Count(Network::kEventSendFinished) == 3; }));
    const auto finished = client.OfKind(Network::kEventSendFinished);
    int failures = 0;
    // Adding the flags counts the failures, given that success reports 0; the expected total of 1
    // is the wrong-peer send.
    for (const Seen& s : finished)
        failures += s.flag;
    EXPECT_EQ(failures, 1);
    // Only two messages reach the host; the wrong-peer send never leaves the client.
    ASSERT_TRUE(PumpUntil(h, [&] { return host.Count(Network::kEventMessageReceived) == 2; }));
    const auto received = host.OfKind(Network::kEventMessageReceived);
    EXPECT_EQ(received[0].payload, "queued");
    EXPECT_EQ(received[1].payload, big) << "a long queued message goes out whole";
}

} // namespace
