/*
 * Feeds malformed or unfriendly input to sessions and checks that each bad peer costs only itself.
 * Bad stream headers close just their connection, and bad datagrams are dropped while the socket
 * stays. Connections past the limit are closed, sends with bad lengths are refused, and
 * hand-called Receive waits are bounded. Large sends finish, and bytes left by a closed connection
 * never reach the next one. HostileInputTest::SetUp installs tight limits and starts the manager;
 * tests needing other limits call SetSettings again before making a session. Frames are an 8-byte
 * header (type, total including the header) followed by a payload. Peers are plain system sockets
 * so they can send bytes a session never would.
 */
#include "Network_TestSupport.h"

#include "core/Core_Stopwatch.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

using namespace NetworkTest;
using Network::Quill_Session;

namespace {

// Builds only the 8 header bytes with no payload, so the total can claim anything. For example,
// Header(6, 100) promises 92 payload bytes that never follow.
std::vector<std::uint8_t> Header(std::int32_t type, std::int32_t total)
{
    std::vector<std::uint8_t> bytes(8);
    NetworkEvent::WriteHeader(bytes.data(), type, total);
    return bytes;
}

class HostileInputTest : public SessionTest {
protected:
    // Settings are applied before Startup so the manager starts with these limits.
    void SetUp() override
    {
        NetworkSettings s = LoopbackSettings();
        // A limit of 65536. The cases below use 64 * 1024 + 1 to sit exactly one past it.
        s.maxMessageLength = 64 * 1024;
        s.maxConnections = 3;
        // Bounds how long a hand-called Receive waits, as checked in the reading-by-hand test.
        s.receiveTimeoutMs = 200;
        manager.SetSettings(s);
        ASSERT_TRUE(manager.Startup());
    }

    // The honest peer is still served: a message from it reaches the host.
    void ExpectHonestPeerServed(Quill_Session* h, Quill_Session* c, const NetworkAddress& server, const std::string& text)
    {
        // Each case's name is the payload, so the check below matches only this round's message
        // and not an earlier one.
        ASSERT_TRUE(c->Send(3, 10, text.data(), static_cast<int>(text.size()), server, nullptr, 1));
        ASSERT_TRUE(PumpUntil(h, [&] {
            for (const Seen& s : host.OfKind(Network::kEventMessageReceived)) {
                if (s.payload == text)
                    return true;
            }
            return false;
        }));
    }
};

TEST_F(HostileInputTest, BadStreamHeadersCloseOnlyTheirConnection)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // Header(1, 4) claims 4 bytes, fewer than the 8-byte header itself. 0x7fffffff is the largest
    // int32 total.
    std::vector<Case> cases = {
        {"total below the header", Header(1, 4)},
        {"total of zero", Header(1, 0)},
        {"negative total", Header(1, -100)},
        {"total above the limit", Header(1, 64 * 1024 + 1)},
        {"huge total", Header(1, 0x7fffffff)},
    };
    // After an honest message on the same stream.
    std::vector<std::uint8_t> afterHonest = Frame(10, "fine");
    // A total of 3 right after a valid frame checks that the parser judges the second header after
    // finishing a whole message.
    auto bad = Header(2, 3);
    afterHonest.insert(afterHonest.end(), bad.begin(), bad.end());
    cases.push_back({"honest message, then a bad header", afterHonest});

    Quill_Session* h = Make(host);
    Quill_Session* c = Make(client);
    const NetworkAddress server = StartServer(h);
    ConnectClient(c, server);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        RawSocket raw(Network::kSocketStream);
        ASSERT_TRUE(raw.Connect(server));
        const NetworkAddress rawAddress = raw.LocalAddress();
        std::vector<std::uint8_t> bytes = k.bytes;
        // Filler follows every bad header, so the connection carries data after it as a real
        // sender's would.
        bytes.insert(bytes.end(), 64, 0x5A);
        ASSERT_TRUE(raw.SendBytes(bytes.data(), bytes.size()));
        // The count is taken before waiting, so exactly one more close is expected per case.
        const std::size_t closedBefore = host.Count(Network::kEventConnectionClosed);
        ASSERT_TRUE(PumpUntil(h, [&] { return host.Count(Network::kEventConnectionClosed) == closedBefore + 1; }));
        // The connection that closed is this case's raw peer and not the honest client.
        EXPECT_EQ(host.OfKind(Network::kEventConnectionClosed).back().address, rawAddress);
        EXPECT_TRUE(raw.WaitClosed());
        ExpectHonestPeerServed(h, c, server, k.what);
    }
    // Only the honest part of the last case got through.
    std::size_t fine = 0;
    // "fine" is counted once: the last case's valid frame is delivered before its bad header
    // closes the connection.
    for (const Seen& s : host.OfKind(Network::kEventMessageReceived))
        fine += s.payload == "fine";
    EXPECT_EQ(fine, 1u);
}

TEST_F(HostileInputTest, MessageSentByteByByteArrivesWhole)
{
    Quill_Session* h = Make(host);
    const NetworkAddress server = StartServer(h);
    RawSocket raw(Network::kSocketStream);
    ASSERT_TRUE(raw.Connect(server));
    // The frame is 8 header bytes plus the payload, and each byte goes out as its own send.
    const auto frame = Frame(9, "split over many segments");
    for (std::size_t i = 0; i < frame.size(); ++i) {
        ASSERT_TRUE(raw.SendBytes(&frame[i], 1));
        int delivered = 0, remaining = 0;
        // A bounded processing pass after each byte lets the host see the partial frame grow.
        h->ProcessEvents(2, 2, delivered, remaining);
        // The last byte may complete the message within this same pass, so only earlier bytes must
        // leave the count at zero.
        if (i + 1 < frame.size()) {
            ASSERT_EQ(host.Count(Network::kEventMessageReceived), 0u) << "after byte " << i;
        }
    }
    ASSERT_TRUE(PumpUntil(h, [&] { return host.Count(Network::kEventMessageReceived) == 1; }));
    EXPECT_EQ(host.OfKind(Network::kEventMessageReceived)[0].payload, "split over many segments");
}

TEST_F(HostileInputTest, BadDatagramsAreDroppedAndTheSocketStays)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // Frame(6, "ab") plus 10 trailing bytes: the header's total covers only "ab", so the trailing
    // bytes are not delivered.
    auto longer = Frame(6, "ab");
    longer.insert(longer.end(), 10, 0xEE);
    const std::vector<Case> cases = {
        {"empty", {}},
        {"shorter than a header", {1, 2, 3}},
        {"header claims more than arrived", Header(6, 100)},
        {"total below the header", Header(6, 4)},
        {"negative total", Header(6, -1)},
        {"total above the limit", Header(6, 64 * 1024 + 1)},
    };
    Quill_Session* s = Make(host);
    RawSocket raw(Network::kSocketDatagram);
    ASSERT_TRUE(raw.Bind(NetworkAddress("127.0.0.1", 0)));
    // The listener, the host's and the client's datagram sockets.
    for (int id : {1, 4, 5}) {
        SCOPED_TRACE(id);
        // The recorder is cleared per socket id, so the counts below concern only that socket.
        host.Clear();
        ASSERT_NE(s->CreateSocket(id, Network::kSocketDatagram, NetworkAddress("127.0.0.1", 0), Network::kFlagAutoReceive,
                                  Network::kOptionNonBlocking),
                  nullptr);
        NetworkAddress at;
        ASSERT_TRUE(s->GetLocalAddress(id, at));
        // Every malformed case goes out first; only the two valid datagrams after them may be
        // delivered.
        for (const Case& k : cases)
            ASSERT_TRUE(raw.SendTo(k.bytes.data(), k.bytes.size(), at)) << k.what;
        ASSERT_TRUE(raw.SendTo(longer.data(), longer.size(), at));
        const auto honest = Frame(7, "honest");
        ASSERT_TRUE(raw.SendTo(honest.data(), honest.size(), at));
        // Exactly two messages means all six malformed datagrams were dropped without an event.
        ASSERT_TRUE(PumpUntil(s, [&] { return host.Count(Network::kEventMessageReceived) == 2; }));
        const auto got = host.OfKind(Network::kEventMessageReceived);
        // Bytes beyond the header's total are not part of the message.
        EXPECT_EQ(got[0].payload, "ab");
        EXPECT_EQ(got[1].payload, "honest");
        // A datagram's event carries the sending socket's address.
        EXPECT_EQ(got[1].address, raw.LocalAddress());
        EXPECT_TRUE(s->HasSocket(id));
        // Bad datagrams never close the receiving socket.
        EXPECT_EQ(host.Count(Network::kEventSocketClosed), 0u);
    }
}

TEST_F(HostileInputTest, ConnectionsBeyondTheLimitAreClosed)
{
    Quill_Session* h = Make(host);
    const NetworkAddress server = StartServer(h);
    std::vector<std::unique_ptr<RawSocket>> raws;
    // Four connections against the limit of 3 set in SetUp.
    for (int i = 0; i < 4; ++i) {
        raws.push_back(std::make_unique<RawSocket>(Network::kSocketStream));
        ASSERT_TRUE(raws.back()->Connect(server));
        // Waiting after each connect keeps accept events in connect order, so index 3 is the
        // fourth peer.
        ASSERT_TRUE(PumpUntil(h, [&] { return host.Count(Network::kEventConnectionAccepted) == std::size_t(i + 1); }));
    }
    const auto accepted = host.OfKind(Network::kEventConnectionAccepted);
    EXPECT_EQ(accepted[0].flag + accepted[1].flag + accepted[2].flag, 0);
    // The fourth accept is reported with flag 1 and then closed, leaving three connections listed.
    EXPECT_EQ(accepted[3].flag, 1);
    EXPECT_TRUE(raws[3]->WaitClosed());
    std::vector<NetworkAddress> peers;
    ASSERT_TRUE(h->GetConnectionAddresses(Network::kSocketServer, peers));
    EXPECT_EQ(peers.size(), 3u);
}

TEST_F(HostileInputTest, SendRefusesLengthsOutsideTheLimits)
{
    Quill_Session* s = Make(host);
    ASSERT_NE(s->CreateSocket(4, Network::kSocketDatagram, NetworkAddress("127.0.0.1", 0), 0, 0), nullptr);
    const NetworkAddress to("127.0.0.1", 9);
    std::vector<char> big(64 * 1024);
    // A negative length, a payload as long as the whole 64 KiB limit, and a null buffer with a
    // nonzero length are each refused.
    EXPECT_FALSE(s->Send(4, 1, big.data(), -1, to, nullptr, 1));
    EXPECT_FALSE(s->Send(4, 1, big.data(), static_cast<int>(big.size()), to, nullptr, 1));
    EXPECT_FALSE(s->Send(4, 1, nullptr, 5, to, nullptr, 1));
}

TEST_F(HostileInputTest, ReadingByHandGivesUpOnSilentOrClosedPeers)
{
    RawSocket listener(Network::kSocketStream);
    ASSERT_TRUE(listener.Bind(NetworkAddress("127.0.0.1", 0)));
    ASSERT_EQ(listen(listener.handle, 4), 0);
    Quill_Session* c = Make(client);

    // A host that accepts and never answers: the wait ends (setting: 200 ms).
    ConnectClient(c, listener.LocalAddress());
    // The listener has queued the connection but not accepted it, so nothing can arrive and
    // Receive must give up on its own.
    std::vector<NetworkEvent> got;
    Core::Stopwatch watch;
    watch.Start();
    EXPECT_FALSE(c->Receive(3, got));
    // 4000 ms is a loose ceiling over the 200 ms receive timeout, leaving room for slow machines.
    EXPECT_LT(watch.GetElapsedMs(), 4000.0);

    // Half a header and silence: still no message, still bounded.
    const int peer = accept(listener.handle, nullptr, nullptr);
    ASSERT_GE(peer, 0);
    const auto frame = Frame(2, "reply");
    // Sends 4 bytes, half of the 8-byte header.
    ASSERT_EQ(send(peer, frame.data(), 4, MSG_NOSIGNAL), 4);
    EXPECT_FALSE(c->Receive(3, got));
    EXPECT_TRUE(got.empty());
    // The rest arrives: the message is whole, the early bytes were kept.
    ASSERT_EQ(send(peer, frame.data() + 4, frame.size() - 4, MSG_NOSIGNAL), static_cast<ssize_t>(frame.size() - 4));
    // The second part completes the frame only because the first 4 bytes were kept from the
    // earlier call.
    ASSERT_TRUE(c->Receive(3, got));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(Text(got[0]), "reply");
    // Messages returned by Receive are handed back through ReleaseEventMessages once read.
    Quill_Session::ReleaseEventMessages(got);

    // The host drops the connection: noticed at once, not waited out.
    close(peer);
    watch.Reset();
    watch.Start();
    EXPECT_FALSE(c->Receive(3, got));
    EXPECT_TRUE(got.empty());
}


// A message larger than any socket buffer (the send buffer is at most 4 MB)
// goes out in many partial sends;
// a peer that reset the connection fails the send without a SIGPIPE.
TEST_F(HostileInputTest, LargeMessageReachesASlowReaderAndAResetPeerOnlyFailsTheSend)
{
    NetworkSettings s = LoopbackSettings();
    // 8 MiB lets the 6 MiB payload through. The 5000 ms send timeout bounds how long a blocked
    // send may wait.
    s.maxMessageLength = 8 * 1024 * 1024;
    s.sendTimeoutMs = 5000;
    manager.SetSettings(s);
    Quill_Session* h = Make(host);
    const NetworkAddress server = StartServer(h);
    RawSocket reader(Network::kSocketStream);
    const int small = 4096;
    // A 4096-byte receive buffer, set before connecting, forces the host's send into many partial
    // writes.
    ASSERT_EQ(setsockopt(reader.handle, SOL_SOCKET, SO_RCVBUF, &small, sizeof small), 0);
    ASSERT_TRUE(reader.Connect(server));
    ASSERT_TRUE(PumpUntil(h, [&] { return host.Count(Network::kEventConnectionAccepted) == 1; }));

    // The repeating a..z pattern makes a lost, doubled or reordered chunk fail the equality check
    // below.
    std::string big(6 * 1024 * 1024, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>('a' + i % 26);
    bool sent = false;
    // Send runs on its own thread because it may wait while this thread drains the reader.
    std::thread sender([&] { sent = h->Send(Network::kSocketServer, 5, big.data(), static_cast<int>(big.size()),
                                            reader.LocalAddress(), nullptr, 1); });
    std::vector<std::uint8_t> got;
    char chunk[16384];
    // Up to 100000 polls of 50 ms each. The loop stops once the header plus payload have arrived,
    // or when recv reports a close or error.
    for (int round = 0; round < 100000 && got.size() < big.size() + 8; ++round) {
        pollfd p{reader.handle, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0)
            continue;
        const ssize_t n = recv(reader.handle, chunk, sizeof chunk, 0);
        if (n <= 0)
            break;
        got.insert(got.end(), chunk, chunk + n);
    }
    sender.join();
    EXPECT_TRUE(sent);
    // The received bytes are the 8-byte header followed by the 6 MiB payload.
    ASSERT_EQ(got.size(), big.size() + 8);
    EXPECT_EQ(NetworkEvent::ReadHeaderType(got.data()), 5);
    EXPECT_TRUE(std::equal(big.begin(), big.end(), got.begin() + 8));

    // A client stream nobody reads for: the reset is seen only by the sends.
    RawSocket listener(Network::kSocketStream);
    ASSERT_TRUE(listener.Bind(NetworkAddress("127.0.0.1", 0)));
    ASSERT_EQ(listen(listener.handle, 1), 0);
    Quill_Session* c = Make(client);
    // A client stream with no flags, so no automatic receive runs on it.
    NetworkSocket* stream = c->CreateSocket(3, Network::kSocketStream, NetworkAddress(), 0, 0);
    ASSERT_NE(stream, nullptr);
    ASSERT_TRUE(c->Connect(3, listener.LocalAddress()));
    const int peer = accept(listener.handle, nullptr, nullptr);
    ASSERT_GE(peer, 0);
    // Linger on with a zero timeout makes close send a reset instead of a normal shutdown.
    const linger reset{1, 0};
    ASSERT_EQ(setsockopt(peer, SOL_SOCKET, SO_LINGER, &reset, sizeof reset), 0);
    close(peer);
    // Polls the client's own handle so the reset has surely reached it before the sends start.
    pollfd p{stream->GetHandle(), POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 5000), 1);
    ASSERT_NE(p.revents & (POLLHUP | POLLERR), 0);
    // Each of three sends after the reset fails, and the process keeps running, so no SIGPIPE
    // ended it.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(c->Send(3, 1, "late", 4, listener.LocalAddress(), nullptr, 1)) << i;
}


// Bytes a closed connection left half-way through a message belong to it
// alone: the next connection, which likely gets the same descriptor, frames
// its own messages from its first byte.
TEST_F(HostileInputTest, ANewConnectionFramesNothingAClosedOneLeft)
{
    const auto frame = Frame(7, "left behind");
    const struct {
        const char* what;
        std::size_t sent;
    } cases[] = {{"half a header", 4}, {"a header and part of the payload", 12}};
    Quill_Session* h = Make(host);
    const NetworkAddress server = StartServer(h);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.Clear();
        {
            // Leaving the block destroys the socket, and the host then reports the connection
            // closed.
            RawSocket early(Network::kSocketStream);
            ASSERT_TRUE(early.Connect(server));
            ASSERT_TRUE(early.SendBytes(frame.data(), c.sent));
            ASSERT_TRUE(PumpUntil(h, [&] { return host.Count(Network::kEventConnectionAccepted) == 1; }));
        }
        ASSERT_TRUE(PumpUntil(h, [&] { return host.Count(Network::kEventConnectionClosed) == 1; }));
        RawSocket next(Network::kSocketStream);
        ASSERT_TRUE(next.Connect(server));
        const auto clean = Frame(8, "clean");
        ASSERT_TRUE(next.SendBytes(clean.data(), clean.size()));
        // One message plus one close makes 2. Leftover bytes wrongly joined to the new stream
        // would show up as an extra message or a second close, which the checks below catch.
        ASSERT_TRUE(PumpUntil(h, [&] {
            return host.Count(Network::kEventMessageReceived) + host.Count(Network::kEventConnectionClosed) >= 2;
        }));
        const auto got = host.OfKind(Network::kEventMessageReceived);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].messageType, 8);
        EXPECT_EQ(got[0].payload, "clean");
        EXPECT_EQ(got[0].address, next.LocalAddress());
        EXPECT_EQ(host.Count(Network::kEventConnectionClosed), 1u);
        // Gone before the next case counts.
        close(next.handle);
        // Set to -1 once closed by hand, so the RawSocket no longer refers to that descriptor.
        next.handle = -1;
        ASSERT_TRUE(PumpUntil(h, [&] { return host.Count(Network::kEventConnectionClosed) == 2; }));
    }
}

} // namespace
