/*
 * Tests how a session advertises itself and runs a server: broadcasts heard by listeners over
 * loopback, how the broadcast destination is derived from the host address and a scope number, and
 * starting and stopping a server with its accepted connections. Each test builds sessions with
 * Make on one of the fixture's recorders (host, client, other), drives them with PumpUntil and
 * checks the events that recorder collected. In the first test the listener's port is chosen by
 * the system, read back, and reused by the second listener and the broadcaster, so all three must
 * agree on it before anything is sent.
 */
#include "Network_TestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace NetworkTest;
using Network::Quill_Session;

namespace {

TEST_F(SessionTest, AdvertisementIsHeardOverLoopbackBroadcast)
{
    // Listeners on a port the system chose, so parallel runs do not meet.
    Quill_Session* a = Make(client);
    // A second session reporting to its own recorder, so each listener's deliveries can be told
    // apart.
    Quill_Session* b = Make(other);
    // Port 0 lets the system pick the port; the real one is read back just below.
    ASSERT_TRUE(a->OpenBroadcastListener(0));
    NetworkAddress listening;
    ASSERT_TRUE(a->GetLocalAddress(Network::kSocketBroadcastListener, listening));
    const int port = listening.GetPort();
    // The second listener and the broadcaster reuse this port, so it has to be the real bound one.
    ASSERT_NE(port, 0);
    // A second listener on the same port hears the same broadcasts.
    ASSERT_TRUE(b->OpenBroadcastListener(port));

    Quill_Session* h = Make(host);
    // The process id in the text keeps a broadcast from another test process on the same port from
    // matching heard().
    const std::string first = "session of " + std::to_string(getpid()) + " with a long name";
    ASSERT_TRUE(h->StartBroadcast(port, 1, 20, 0, first.data(), static_cast<int>(first.size()), 0));
    // While the first broadcaster runs, a second start on the same session is refused.
    EXPECT_FALSE(h->StartBroadcast(port, 1, 20, 0, "x", 1, 0)) << "one broadcaster per session";
    // With the fixture's loopback settings, scope 1 targets the loopback broadcast address on the
    // listeners' port.
    EXPECT_EQ(h->GetBroadcastDestination(port, 1), NetworkAddress("127.255.255.255", port));

    // Scans every received-message event of one recorder. A match needs the broadcast-listener
    // socket, message type 0 and the exact payload, so older payloads and other sockets never
    // count.
    auto heard = [](Recorder& r, const std::string& text) {
        for (const Seen& s : r.OfKind(Network::kEventMessageReceived)) {
            if (s.socketId == Network::kSocketBroadcastListener && s.messageType == 0 && s.payload == text)
                return true;
        }
        return false;
    };
    ASSERT_TRUE(PumpUntil(a, [&] { return heard(client, first); }));
    // Both listeners share one port, and each gets its own copy of the same broadcast.
    ASSERT_TRUE(PumpUntil(b, [&] { return heard(other, first); }));
    // The first delivery's source is the host's loopback address.
    EXPECT_EQ(NetworkAddress::DottedText(client.OfKind(Network::kEventMessageReceived)[0].address.GetIp()),
              "127.0.0.1");

    // A shorter payload: the header carries the new length, the type stays.
    ASSERT_TRUE(h->UpdateBroadcast("v2", 2));
    ASSERT_TRUE(PumpUntil(a, [&] { return heard(client, "v2"); }));
    // 500 bytes, longer than the first payload, so the update is checked growing as well as
    // shrinking.
    const std::string longer(500, 'L');
    ASSERT_TRUE(h->UpdateBroadcast(longer.data(), static_cast<int>(longer.size())));
    ASSERT_TRUE(PumpUntil(a, [&] { return heard(client, longer); }));

    // Stopping and starting again at once: a new socket 0, the old one goes.
    ASSERT_TRUE(h->StopBroadcast());
    // With no broadcaster left, a second stop and an update both fail.
    EXPECT_FALSE(h->StopBroadcast());
    EXPECT_FALSE(h->UpdateBroadcast("x", 1));
    ASSERT_TRUE(h->StartBroadcast(port, 1, 20, 0, "again", 5, 0));
    EXPECT_TRUE(h->HasSocket(Network::kSocketBroadcaster));
    ASSERT_TRUE(PumpUntil(a, [&] { return heard(client, "again"); }));
    // The old broadcaster's socket closes after the restart, giving exactly one socket-closed
    // event. The new socket under the same id survives that close.
    ASSERT_TRUE(PumpUntil(h, [&] { return host.Count(Network::kEventSocketClosed) == 1; }));
    EXPECT_TRUE(h->HasSocket(Network::kSocketBroadcaster));

    // Closing the listener ends what it hears.
    ASSERT_TRUE(a->CloseBroadcastListener(true));
    EXPECT_FALSE(a->HasSocket(Network::kSocketBroadcastListener));
}

TEST_F(SessionTest, BroadcastDestinationFollowsTheScope)
{
    // The host address is set and the named destination cleared, so the destination has to be
    // derived from the scope.
    NetworkSettings s = LoopbackSettings();
    s.hostAddress = "192.168.1.20";
    s.broadcastAddress.clear();
    manager.SetSettings(s);
    Quill_Session* h = Make(host);
    EXPECT_EQ(h->GetHostAddressText(), "192.168.1.20");
    struct Case {
        int scope;
        const char* destination;
    };
    const Case cases[] = {
        {1, "192.168.1.255"}, {2, "192.168.255.255"}, {3, "192.255.255.255"}, {0, nullptr}, {4, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scope);
        const NetworkAddress d = h->GetBroadcastDestination(3000, c.scope);
        EXPECT_EQ(d.GetPort(), 3000);
        // nullptr rows expect the all-ones address 255.255.255.255.
        EXPECT_EQ(NetworkAddress::DottedText(d.GetIp()), c.destination ? c.destination : "255.255.255.255");
    }
    // A destination named in the settings wins over the scope.
    s.broadcastAddress = "127.255.255.255";
    manager.SetSettings(s);
    // A new session is made after the settings change, so it is built with the named destination.
    Quill_Session* named = Make(other);
    // Without the name, scope 2 would have given 192.168.255.255.
    EXPECT_EQ(NetworkAddress::DottedText(named->GetBroadcastDestination(3000, 2).GetIp()), "127.255.255.255");
}

TEST_F(SessionTest, ServerStartsOnceAndStops)
{
    Quill_Session* h = Make(host);
    // StartServer from the shared support returns the address the server socket was bound to.
    const NetworkAddress server = StartServer(h);
    EXPECT_TRUE(h->IsServer());
    // A running server refuses a second start.
    EXPECT_FALSE(h->StartServer(NetworkAddress("127.0.0.1", 0), 8, 1, 64));
    int flags = 0, options = 0, type = 0;
    ASSERT_TRUE(h->GetSocketFlags(Network::kSocketServer, flags));
    ASSERT_TRUE(h->GetSocketOptions(Network::kSocketServer, options));
    ASSERT_TRUE(h->GetSocketType(Network::kSocketServer, type));
    // The listening socket is created with auto-receive, non-blocking options and a stream type.
    EXPECT_EQ(flags, Network::kFlagAutoReceive);
    EXPECT_EQ(options, Network::kOptionNonBlocking);
    EXPECT_EQ(type, Network::kSocketStream);

    // Accepted connections stay when the server stops.
    RawSocket raw(Network::kSocketStream);
    ASSERT_TRUE(raw.Connect(server));
    ASSERT_TRUE(PumpUntil(h, [&] { return host.Count(Network::kEventConnectionAccepted) == 1; }));
    ASSERT_TRUE(h->StopServer(true));
    EXPECT_FALSE(h->IsServer());
    EXPECT_FALSE(h->HasSocket(Network::kSocketServer));
    // Connections are looked up by the server's socket id and the peer's address, and they outlive
    // the listening socket.
    EXPECT_TRUE(h->HasConnection(Network::kSocketServer, raw.LocalAddress()));
    int connectionFlags = 0;
    ASSERT_TRUE(h->GetConnectionFlags(Network::kSocketServer, raw.LocalAddress(), connectionFlags));
    EXPECT_EQ(connectionFlags, Network::kFlagAutoReceive) << "inherited from the listening socket";
    int connectionOptions = 0;
    ASSERT_TRUE(h->GetConnectionOptions(Network::kSocketServer, raw.LocalAddress(), connectionOptions));
    EXPECT_EQ(connectionOptions, Network::kOptionNonBlocking);
    ASSERT_TRUE(h->SetConnectionOptions(Network::kSocketServer, raw.LocalAddress(), Network::kOptionNoDelay));
    ASSERT_TRUE(h->GetConnectionOptions(Network::kSocketServer, raw.LocalAddress(), connectionOptions));
    // Setting an option adds it to those already set: non-blocking stays alongside no-delay.
    EXPECT_EQ(connectionOptions, Network::kOptionNonBlocking | Network::kOptionNoDelay);
    NetworkAddress connectionLocal;
    ASSERT_TRUE(h->GetConnectionLocalAddress(Network::kSocketServer, raw.LocalAddress(), connectionLocal));
    // The accepted connection's local IP is the one the server was bound to.
    EXPECT_EQ(connectionLocal.GetIp(), server.GetIp());
    ASSERT_TRUE(h->SetConnectionFlags(Network::kSocketServer, raw.LocalAddress(), 0));
    ASSERT_TRUE(h->GetConnectionFlags(Network::kSocketServer, raw.LocalAddress(), connectionFlags));
    EXPECT_EQ(connectionFlags, 0);
    // An address with no connection, here port 1, makes the lookup fail.
    EXPECT_FALSE(h->GetConnectionFlags(Network::kSocketServer, NetworkAddress("127.0.0.1", 1), connectionFlags));
    ASSERT_TRUE(h->CloseConnection(Network::kSocketServer, raw.LocalAddress(), true));
    // Closing from the host side is seen by the peer.
    EXPECT_TRUE(raw.WaitClosed());
    // Once stopped, the server cannot be stopped again.
    EXPECT_FALSE(h->StopServer(false));
}

} // namespace
