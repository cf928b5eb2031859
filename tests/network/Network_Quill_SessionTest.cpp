/*
 * Tests Quill_Session over loopback: connecting, sending and receiving framed messages, the rules
 * of the socket table, stopping, and reading by hand. Each test makes sessions through the
 * SessionTest fixture with Make, which records the session's events into the object passed (host
 * or client); PumpUntil drives a session until a predicate over those records holds. A socket's
 * messages are read either by hand through Receive, which appends NetworkEvent records that the
 * caller must free with ReleaseEventMessages, or by the I/O thread once the socket carries
 * kFlagAutoReceive, after which Receive on it is refused.
 */
#include "Network_TestSupport.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>

#include <thread>

using namespace NetworkTest;
using Network::Quill_Session;

namespace {

// Collects the message type of each recorded event, in order, so a test can compare a whole
// sequence in one equality.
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
    // The event is absent because the connect completed inside the call.
    EXPECT_EQ(client.Count(Network::kEventConnectFinished), 0u) << "a blocking connect raises no event";
    EXPECT_EQ(NetworkAddress::DottedText(local.GetIp()), "127.0.0.1");

    int sent = 0;
    ASSERT_TRUE(c->Send(3, 1, "join", 4, server, &sent, 1));
    // A 4-byte payload reports 12 bytes sent, so each frame carries 8 bytes beyond its payload.
    EXPECT_EQ(sent, 12);
    // The host, not the client, is pumped here, since only the host's I/O thread accepts the
    // stream and reads the message.
    ASSERT_TRUE(PumpUntil(h, [&] { return host.Count(Network::kEventMessageReceived) == 1; }));
    const Seen accepted = host.OfKind(Network::kEventConnectionAccepted).at(0);
    EXPECT_EQ(accepted.flag, 0);
    EXPECT_TRUE(accepted.hadSocket);
    EXPECT_EQ(accepted.address, local);
    const Seen join = host.OfKind(Network::kEventMessageReceived).at(0);
    EXPECT_EQ(join.socketId, Network::kSocketServer);
    EXPECT_EQ(join.messageType, 1);
    EXPECT_EQ(join.payload, "join");
    EXPECT_EQ(join.address, local);
    // Connections are looked up by the listening socket's id together with the peer's address.
    EXPECT_TRUE(h->HasConnection(Network::kSocketServer, local));

    // The reply and a message without payload, read by hand.
    ASSERT_TRUE(h->Send(Network::kSocketServer, 2, "reply", 5, local, nullptr, 1));
    ASSERT_TRUE(h->Send(Network::kSocketServer, 3, nullptr, 0, local, nullptr, 1));
    std::vector<NetworkEvent> got;
    // One Receive may return fewer messages than were sent, so up to three calls are made; each
    // must succeed.
    for (int i = 0; i < 3 && got.size() < 2; ++i)
        ASSERT_TRUE(c->Receive(3, got));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].messageType, 2);
    EXPECT_EQ(Text(got[0]), "reply");
    EXPECT_EQ(got[1].messageType, 3);
    EXPECT_EQ(got[1].payloadLength, 0);
    EXPECT_EQ(got[0].address, server);
    c->DispatchEvents(got);
    EXPECT_EQ(Types(client.OfKind(Network::kEventMessageReceived)), (std::vector<int>{2, 3}));
    // After DispatchEvents, an event whose handler returned true has a null message;
    // ReleaseEventMessages frees what remains and empties the vector.
    EXPECT_EQ(got[0].message, nullptr) << "a handler that returned true had its buffer freed";
    Quill_Session::ReleaseEventMessages(got);
    EXPECT_TRUE(got.empty());

    // Handed to the I/O thread: reading by hand is refused from now on.
    ASSERT_TRUE(c->SetSocketFlags(3, Network::kFlagAutoReceive));
    ASSERT_TRUE(h->Send(Network::kSocketServer, 4, "later", 5, local, nullptr, 1));
    ASSERT_TRUE(PumpUntil(c, [&] { return client.Count(Network::kEventMessageReceived) == 3; }));
    EXPECT_EQ(client.OfKind(Network::kEventMessageReceived).back().payload, "later");
    EXPECT_FALSE(c->Receive(3, got));
    EXPECT_TRUE(got.empty());

    // A stream send to an address other than the peer is refused.
    EXPECT_FALSE(c->Send(3, 1, "x", 1, NetworkAddress("127.0.0.1", server.GetPort() + 1), nullptr, 1));

    // The client goes: the host sees its connection close.
    ASSERT_TRUE(manager.DestroySession(c));
    // Destroying the client closes its stream, which the host's I/O thread reports as a closed
    // connection from the client's local address.
    ASSERT_TRUE(PumpUntil(h, [&] { return host.Count(Network::kEventConnectionClosed) == 1; }));
    EXPECT_EQ(host.OfKind(Network::kEventConnectionClosed).at(0).address, local);
    EXPECT_FALSE(h->HasConnection(Network::kSocketServer, local));
}

// The I/O thread waits for work: a stream that becomes readable by a
// blocking connect must wake it, or its messages would wait for ever.
TEST_F(SessionTest, AStreamConnectedByHandIsReadByTheIoThread)
{
    Quill_Session* h = Make(host);
    Quill_Session* c = Make(client);
    const NetworkAddress server = StartServer(h);
    const NetworkAddress local = ConnectClient(c, server, Network::kFlagAutoReceive);
    // The host learns of the peer only after its I/O thread accepts it, so the reply waits until
    // HasConnection holds.
    ASSERT_TRUE(PumpUntil(h, [&] { return h->HasConnection(Network::kSocketServer, local); }));
    ASSERT_TRUE(h->Send(Network::kSocketServer, 2, "hello", 5, local, nullptr, 1));
    ASSERT_TRUE(PumpUntil(c, [&] { return client.Count(Network::kEventMessageReceived) == 1; }));
    EXPECT_EQ(client.OfKind(Network::kEventMessageReceived).at(0).payload, "hello");
}

TEST_F(SessionTest, ConnectRefusedIsReportedAsFailure)
{
    // A bound socket that does not listen: connecting to it is refused.
    RawSocket closed(Network::kSocketStream);
    // Port 0 lets the system pick a free port; the socket never listens, so connects to it are
    // refused.
    ASSERT_TRUE(closed.Bind(NetworkAddress("127.0.0.1", 0)));
    const NetworkAddress target = closed.LocalAddress();

    Quill_Session* c = Make(client);
    ASSERT_NE(c->CreateSocket(3, Network::kSocketStream, NetworkAddress(), 0, 0), nullptr);
    // A blocking connect reports the refusal through its return value alone.
    EXPECT_FALSE(c->Connect(3, target)) << "blocking";

    ASSERT_NE(c->CreateSocket(6, Network::kSocketStream, NetworkAddress(), Network::kFlagAutoReceive,
                              Network::kOptionNonBlocking),
              nullptr);
    // A non-blocking connect returns true once queued; the refusal arrives later as
    // kEventConnectFinished with flag 1 and no socket.
    ASSERT_TRUE(c->Connect(6, target)) << "non-blocking: queued";
    ASSERT_TRUE(PumpUntil(c, [&] { return client.Count(Network::kEventConnectFinished) == 1; }));
    const Seen done = client.OfKind(Network::kEventConnectFinished).at(0);
    EXPECT_EQ(done.flag, 1);
    EXPECT_EQ(done.socketId, 6);
    EXPECT_FALSE(done.hadSocket);
    EXPECT_EQ(done.address, target);

    // Connecting a socket id that does not exist fails at once.
    EXPECT_FALSE(c->Connect(9, target));
}

// A successful non-blocking connect reports flag 0 with a socket, and the peer address is then
// readable.
TEST_F(SessionTest, NonBlockingConnectAndQueuedSends)
{
    Quill_Session* h = Make(host);
    Quill_Session* c = Make(client);
    const NetworkAddress server = StartServer(h);
    ASSERT_NE(c->CreateSocket(3, Network::kSocketStream, NetworkAddress(),
                              Network::kFlagAutoReceive | Network::kFlagQueuedSend, Network::kOptionNonBlocking),
              nullptr);
    ASSERT_TRUE(c->Connect(3, server));
    ASSERT_TRUE(PumpUntil(c, [&] { return client.Count(Network::kEventConnectFinished) == 1; }));
    const Seen connected = client.OfKind(Network::kEventConnectFinished).at(0);
    EXPECT_EQ(connected.flag, 0);
    EXPECT_TRUE(connected.hadSocket);
    EXPECT_EQ(connected.address, server);
    NetworkAddress peer;
    ASSERT_TRUE(c->GetPeerAddress(3, peer));
    EXPECT_EQ(peer, server);

    // Queued: accepted at once, reported by event 4 once the I/O thread sent it.
    const std::string big(200000, 'q');
    // With kFlagQueuedSend every send is accepted at once, even the one to the wrong peer;
    // outcomes appear only in the kEventSendFinished flags.
    ASSERT_TRUE(c->Send(3, 7, "queued", 6, server, nullptr, 1));
    ASSERT_TRUE(c->Send(3, 8, big.data(), static_cast<int>(big.size()), server, nullptr, 1));
    ASSERT_TRUE(c->Send(3, 7, "wrong peer", 10, NetworkAddress("127.0.0.1", 1), nullptr, 1));
    ASSERT_TRUE(PumpUntil(c, [&] { return client.Count(Network::kEventSendFinished) == 3; }));
    const auto finished = client.OfKind(Network::kEventSendFinished);
    int failures = 0;
    for (const Seen& s : finished)
        failures += s.flag;
    // The flags sum to 1: only the send to port 1 fails, and the host therefore receives two
    // messages, not three.
    EXPECT_EQ(failures, 1);
    ASSERT_TRUE(PumpUntil(h, [&] { return host.Count(Network::kEventMessageReceived) == 2; }));
    const auto received = host.OfKind(Network::kEventMessageReceived);
    EXPECT_EQ(received[0].payload, "queued");
    EXPECT_EQ(received[1].payload, big) << "a long queued message goes out whole";
}

} // namespace

namespace {

// The fixture has already called Startup, so a second call fails.
TEST_F(SessionTest, SocketTableRules)
{
    EXPECT_FALSE(manager.Startup()) << "started once already";
    Quill_Session* s = Make(host);
    const NetworkAddress any("127.0.0.1", 0);
    ASSERT_NE(s->CreateSocket(4, Network::kSocketDatagram, any, 0, 0), nullptr);
    // A duplicate id yields nullptr and raises no second kEventSocketCreated.
    EXPECT_EQ(s->CreateSocket(4, Network::kSocketDatagram, any, 0, 0), nullptr) << "id in use";
    EXPECT_EQ(host.Count(Network::kEventSocketCreated), 1u);

    // A closing socket no longer holds its id.
    ASSERT_TRUE(s->CloseSocket(4, false));
    // A socket already closing cannot be closed again, and its id is free for a new socket at
    // once.
    EXPECT_FALSE(s->CloseSocket(4, false)) << "already closing";
    EXPECT_FALSE(s->HasSocket(4));
    ASSERT_NE(s->CreateSocket(4, Network::kSocketDatagram, any, 0, 0), nullptr);
    // The old record's close is reported later; HasSocket still finding id 4 shows that close did
    // not remove the new record.
    ASSERT_TRUE(PumpUntil(s, [&] { return host.Count(Network::kEventSocketClosed) == 1; }));
    EXPECT_TRUE(s->HasSocket(4)) << "the close removed the older record";

    EXPECT_FALSE(s->CloseSocket(42, false));
    // Socket type 7 is rejected, yet a second kEventSocketClosed follows, so a failed creation
    // still passes through the close path.
    EXPECT_EQ(s->CreateSocket(8, 7, any, 0, 0), nullptr) << "no such socket type";
    ASSERT_TRUE(PumpUntil(s, [&] { return host.Count(Network::kEventSocketClosed) == 2; }))
        << "the half-made record is removed and reported";

    // Binding where another socket is bound fails.
    NetworkAddress bound;
    ASSERT_TRUE(s->GetLocalAddress(4, bound));
    // The address comes from socket 4, which is still bound there, so binding socket 9 to it
    // fails.
    EXPECT_EQ(s->CreateSocket(9, Network::kSocketDatagram, bound, 0, 0), nullptr);

    // Boolean options are ints: broadcast, reuse and non-blocking all apply.
    ASSERT_NE(s->CreateSocket(1, Network::kSocketDatagram, NetworkAddress(), Network::kFlagAutoReceive, 81), nullptr);
    // Linger on close is a stream option; a datagram socket takes the bit and
    // ignores it. Switching it off again clears it.
    NetworkSocket* lingering = s->CreateSocket(10, Network::kSocketStream, any, 0, Network::kOptionLinger);
    ASSERT_NE(lingering, nullptr);
    ASSERT_NE(s->CreateSocket(11, Network::kSocketDatagram, any, 0, Network::kOptionLinger), nullptr);
    // Linger is read back from the raw handle with getsockopt to check the system state, not just
    // the stored word.
    linger l{};
    socklen_t lingerLength = sizeof(l);
    ASSERT_EQ(getsockopt(lingering->GetHandle(), SOL_SOCKET, SO_LINGER, &l, &lingerLength), 0);
    EXPECT_NE(l.l_onoff, 0);
    // Setting options to 0 switches linger off on the handle.
    ASSERT_TRUE(s->SetSocketOptions(10, 0));
    ASSERT_EQ(getsockopt(lingering->GetHandle(), SOL_SOCKET, SO_LINGER, &l, &lingerLength), 0);
    EXPECT_EQ(l.l_onoff, 0);

    // Setting options switches every bit to its state; the word keeps the union.
    ASSERT_NE(s->CreateSocket(5, Network::kSocketStream, any, 0, Network::kOptionReuseAddress), nullptr);
    NetworkSocket* record = s->CreateSocket(6, Network::kSocketStream, any, 0, Network::kOptionReuseAddress);
    ASSERT_NE(record, nullptr);
    // The stored word still reads 80 although SO_REUSEADDR is now off on the handle, so
    // GetSocketOptions reports the stored word rather than the socket's state.
    ASSERT_TRUE(s->SetSocketOptions(6, Network::kOptionNonBlocking));
    int options = 0;
    ASSERT_TRUE(s->GetSocketOptions(6, options));
    EXPECT_EQ(options, 80);
    int reuse = 1;
    socklen_t length = sizeof(reuse);
    ASSERT_EQ(getsockopt(record->GetHandle(), SOL_SOCKET, SO_REUSEADDR, &reuse, &length), 0);
    EXPECT_EQ(reuse, 0);
    EXPECT_TRUE(NetworkSocket::IsNonBlocking(record->GetHandle()));

    // Flags are stored and read back as given; an unknown id fails both ways.
    ASSERT_TRUE(s->SetSocketFlags(6, 3));
    int flags = 0;
    ASSERT_TRUE(s->GetSocketFlags(6, flags));
    EXPECT_EQ(flags, 3);
    EXPECT_FALSE(s->SetSocketFlags(77, 1));
    EXPECT_FALSE(s->GetSocketFlags(77, flags));
}

TEST_F(SessionTest, StopClosesEverythingOnceAndThenRefuses)
{
    Quill_Session* h = Make(host);
    const NetworkAddress server = StartServer(h);
    RawSocket raw(Network::kSocketStream);
    ASSERT_TRUE(raw.Connect(server));
    ASSERT_TRUE(PumpUntil(h, [&] { return host.Count(Network::kEventConnectionAccepted) == 1; }));
    ASSERT_NE(h->CreateSocket(4, Network::kSocketDatagram, NetworkAddress("127.0.0.1", 0), 1, 64), nullptr);

    // Stop closes the two sockets made here and the accepted connection, reporting each, with
    // kEventSessionStopped as the last event; a second Stop returns false.
    ASSERT_TRUE(h->Stop());
    EXPECT_FALSE(h->Stop());
    const auto events = host.Events();
    EXPECT_EQ(host.Count(Network::kEventSocketClosed), 2u);
    EXPECT_EQ(host.Count(Network::kEventConnectionClosed), 1u);
    EXPECT_EQ(events.back().kind, Network::kEventSessionStopped);
    // The raw peer sees its connection end, so Stop closed the accepted stream as well.
    EXPECT_TRUE(raw.WaitClosed());

    // A stopped session refuses work; the manager keeps what does not stop.
    EXPECT_EQ(h->CreateSocket(7, Network::kSocketDatagram, NetworkAddress(), 0, 0), nullptr);
    EXPECT_FALSE(h->Send(4, 1, "x", 1, server, nullptr, 1));
    // The manager refuses to destroy a stopped session and keeps it listed; a null pointer or a
    // session it did not make is refused too.
    EXPECT_FALSE(manager.DestroySession(h));
    EXPECT_EQ(manager.GetSessions().size(), 1u);
    EXPECT_FALSE(manager.DestroySession(nullptr));
    Quill_Session stranger;
    EXPECT_FALSE(manager.DestroySession(&stranger));
}

TEST_F(SessionTest, AcceptingAndReadingByHand)
{
    Quill_Session* h = Make(host);
    StartServer(h);
    NetworkAddress peer;
    // Socket kSocketServer belongs to the I/O thread, so accepting on it by hand fails.
    EXPECT_FALSE(h->Accept(Network::kSocketServer, peer)) << "the I/O thread accepts there";

    ASSERT_NE(h->CreateSocket(7, Network::kSocketStream, NetworkAddress("127.0.0.1", 0), 0, 0), nullptr);
    // Socket 7 has no flags, so it can be listened on and accepted by hand.
    ASSERT_TRUE(h->Listen(7, 4));
    NetworkAddress at;
    ASSERT_TRUE(h->GetLocalAddress(7, at));
    RawSocket raw(Network::kSocketStream);
    ASSERT_TRUE(raw.Connect(at));
    ASSERT_TRUE(h->Accept(7, peer));
    EXPECT_EQ(peer, raw.LocalAddress());
    // An address's text form matches the dotted form of its IP.
    EXPECT_EQ(NetworkAddress::DottedText(peer.GetIp()), peer.GetText());
    EXPECT_TRUE(h->HasConnection(7, peer));

    // Two messages sent together come back as two events, in order.
    auto bytes = Frame(1, "first");
    // Both frames go out in one send, so one read may hold both; Receive must split them at the
    // frame boundary.
    const auto second = Frame(2, "second");
    bytes.insert(bytes.end(), second.begin(), second.end());
    ASSERT_TRUE(raw.SendBytes(bytes.data(), bytes.size()));
    std::vector<NetworkEvent> got;
    for (int i = 0; i < 3 && got.size() < 2; ++i)
        ASSERT_TRUE(h->Receive(7, got));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(Text(got[0]), "first");
    EXPECT_EQ(Text(got[1]), "second");
    EXPECT_EQ(got[1].address, peer);
    EXPECT_EQ(got[1].socketId, 7);
    Quill_Session::ReleaseEventMessages(got);

    // A message in two pieces, the second sent while the reader waits.
    const auto split = Frame(3, "in two pieces");
    // Only the first 10 bytes go out before Receive starts; the helper thread sends the rest while
    // Receive waits, so a blocking Receive returns only a whole frame.
    ASSERT_TRUE(raw.SendBytes(split.data(), 10));
    std::thread rest([&] { raw.SendBytes(split.data() + 10, split.size() - 10); });
    const bool read = h->Receive(7, got);
    // The thread is joined before any assertion, so it never outlives raw or split.
    rest.join();
    ASSERT_TRUE(read);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(Text(got[0]), "in two pieces");
    Quill_Session::ReleaseEventMessages(got);

    // Datagrams by hand, on a non-blocking socket: nothing waiting is a failure.
    NetworkSocket* datagrams =
        h->CreateSocket(4, Network::kSocketDatagram, NetworkAddress("127.0.0.1", 0), 0, Network::kOptionNonBlocking);
    ASSERT_NE(datagrams, nullptr);
    // With nothing waiting, Receive on a non-blocking socket returns false instead of blocking.
    EXPECT_FALSE(h->Receive(4, got));
    NetworkAddress datagramAt;
    ASSERT_TRUE(h->GetLocalAddress(4, datagramAt));
    RawSocket sender(Network::kSocketDatagram);
    const auto d1 = Frame(5, "d1"), d2 = Frame(6, "d2");
    ASSERT_TRUE(sender.SendTo(d1.data(), d1.size(), datagramAt));
    ASSERT_TRUE(sender.SendTo(d2.data(), d2.size(), datagramAt));
    // Datagrams may arrive after SendTo returns, so each round polls for up to 20 ms, for at most
    // 200 rounds; a round that finds nothing is ignored.
    for (int i = 0; i < 200 && got.size() < 2; ++i) {
        pollfd p{datagrams->GetHandle(), POLLIN, 0};
        poll(&p, 1, 20);
        h->Receive(4, got);
    }
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(Text(got[1]), "d2");
    Quill_Session::ReleaseEventMessages(got);
}

} // namespace
