// What one peer may cost a host: connections that never become members,
// bytes held for unfinished messages, and bytes waiting for a peer that does
// not read. Loopback only; every wait is bounded.
#include "Network_TestSupport.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

using namespace NetworkTest;
using Network::Quill_Session;

namespace {

class PeerLimitsTest : public SessionTest {
protected:
    Quill_Session* MakeHost(const NetworkSettings& s)
    {
        manager.SetSettings(s);
        return Make(host);
    }

    // A server whose connections are strangers until admitted.
    NetworkAddress StartAdmissionServer(Quill_Session* h)
    {
        const NetworkAddress server = StartServer(h);
        EXPECT_TRUE(h->SetSocketFlags(Network::kSocketServer, Network::kFlagAutoReceive | Network::kFlagAdmission));
        return server;
    }

    // Connects and waits for the host's verdict; its flag (1: refused).
    int ConnectRaw(Quill_Session* h, RawSocket& peer, const NetworkAddress& server)
    {
        const std::size_t before = host.Count(Network::kEventConnectionAccepted);
        EXPECT_TRUE(peer.Connect(server));
        EXPECT_TRUE(PumpUntil(h, [&] { return host.Count(Network::kEventConnectionAccepted) > before; }));
        const std::vector<Seen> accepted = host.OfKind(Network::kEventConnectionAccepted);
        return accepted.empty() ? -1 : accepted.back().flag;
    }

    bool ClosedOnHost(const RawSocket& peer)
    {
        for (const Seen& s : host.OfKind(Network::kEventConnectionClosed))
            if (s.address == peer.LocalAddress())
                return true;
        return false;
    }

    // Waits (bounded, without delivering) until `events` messages wait.
    static bool AwaitQueued(Quill_Session* h, long long events)
    {
        for (int i = 0; i < 5000; ++i) {
            if (h->GetQueuedMessages().events == events)
                return true;
            PAL::SleepThread(1, nullptr);
        }
        return false;
    }

    bool Received(const std::string& text)
    {
        for (const Seen& s : host.OfKind(Network::kEventMessageReceived))
            if (s.payload == text)
                return true;
        return false;
    }
};

// Reads `count` bytes from a plain socket; bounded in rounds and time.
std::string ReadBytes(RawSocket& peer, std::size_t count)
{
    std::string got;
    char chunk[16384];
    for (int round = 0; round < 20000 && got.size() < count; ++round) {
        pollfd p{peer.handle, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0)
            continue;
        const ssize_t n = recv(peer.handle, chunk, std::min(sizeof chunk, count - got.size()), 0);
        if (n <= 0)
            break;
        got.append(chunk, static_cast<std::size_t>(n));
    }
    return got;
}

std::vector<std::uint8_t> FrameStart(std::int32_t type, std::int32_t total, std::size_t payloadBytes)
{
    std::vector<std::uint8_t> bytes(8 + payloadBytes, 'x');
    NetworkEvent::WriteHeader(bytes.data(), type, total);
    return bytes;
}

} // namespace

TEST_F(PeerLimitsTest, StrangersNotAdmittedInTimeAreClosed)
{
    NetworkSettings s = LoopbackSettings();
    s.admitTimeoutMs = 200;
    Quill_Session* h = MakeHost(s);
    const NetworkAddress server = StartAdmissionServer(h);
    RawSocket member(Network::kSocketStream), stranger(Network::kSocketStream);
    ASSERT_EQ(0, ConnectRaw(h, member, server));
    ASSERT_TRUE(h->AdmitConnection(Network::kSocketServer, member.LocalAddress()));
    ASSERT_EQ(0, ConnectRaw(h, stranger, server));

    EXPECT_TRUE(stranger.WaitClosed());
    EXPECT_TRUE(PumpUntil(h, [&] { return ClosedOnHost(stranger); }));
    // The member came first, so its time was up too: it stays.
    EXPECT_FALSE(ClosedOnHost(member));
    EXPECT_TRUE(h->HasConnection(Network::kSocketServer, member.LocalAddress()));
    EXPECT_FALSE(h->AdmitConnection(Network::kSocketServer, stranger.LocalAddress())) << "gone";
}

TEST_F(PeerLimitsTest, AtTheLimitTheOldestStrangerMakesRoom)
{
    NetworkSettings s = LoopbackSettings();
    s.maxConnections = 3;
    s.admitTimeoutMs = 600000;
    Quill_Session* h = MakeHost(s);
    const NetworkAddress server = StartAdmissionServer(h);
    RawSocket member(Network::kSocketStream), oldest(Network::kSocketStream), younger(Network::kSocketStream);
    ASSERT_EQ(0, ConnectRaw(h, member, server));
    ASSERT_TRUE(h->AdmitConnection(Network::kSocketServer, member.LocalAddress()));
    ASSERT_EQ(0, ConnectRaw(h, oldest, server));
    ASSERT_EQ(0, ConnectRaw(h, younger, server));

    RawSocket newcomer(Network::kSocketStream);
    EXPECT_EQ(0, ConnectRaw(h, newcomer, server)) << "accepted at the limit";
    EXPECT_TRUE(oldest.WaitClosed());
    EXPECT_TRUE(PumpUntil(h, [&] { return ClosedOnHost(oldest); }));
    EXPECT_TRUE(h->HasConnection(Network::kSocketServer, younger.LocalAddress()));
    EXPECT_TRUE(h->HasConnection(Network::kSocketServer, member.LocalAddress()));

    // Members never make room: with all three admitted a newcomer is refused.
    ASSERT_TRUE(h->AdmitConnection(Network::kSocketServer, younger.LocalAddress()));
    ASSERT_TRUE(h->AdmitConnection(Network::kSocketServer, newcomer.LocalAddress()));
    RawSocket refused(Network::kSocketStream);
    EXPECT_EQ(1, ConnectRaw(h, refused, server));
    EXPECT_TRUE(refused.WaitClosed());
    std::vector<NetworkAddress> peers;
    ASSERT_TRUE(h->GetConnectionAddresses(Network::kSocketServer, peers));
    EXPECT_EQ(3u, peers.size());
}

// Strangers may send a small message (a join request) and no more; members
// share one bound on the bytes held for unfinished messages, and the stream
// that would pass it is the one that goes.
TEST_F(PeerLimitsTest, StrangersSendOnlySmallMessagesAndAllStreamsShareOneBound)
{
    NetworkSettings s = LoopbackSettings();
    s.maxMessageLength = 64 * 1024;
    s.maxUnadmittedMessageLength = 64;
    s.maxReceiveBufferTotal = 3000;
    s.admitTimeoutMs = 600000;
    Quill_Session* h = MakeHost(s);
    const NetworkAddress server = StartAdmissionServer(h);

    RawSocket big(Network::kSocketStream), a(Network::kSocketStream), b(Network::kSocketStream);
    ASSERT_EQ(0, ConnectRaw(h, big, server));
    ASSERT_TRUE(big.SendBytes(FrameStart(1, 4 * 1024 * 1024, 100).data(), 108));
    EXPECT_TRUE(big.WaitClosed()) << "a stranger announcing a large message";

    ASSERT_EQ(0, ConnectRaw(h, a, server));
    ASSERT_EQ(0, ConnectRaw(h, b, server));
    const auto join = Frame(1, "join");
    ASSERT_TRUE(a.SendBytes(join.data(), join.size()));
    ASSERT_TRUE(PumpUntil(h, [&] { return Received("join"); })) << "a small message passes";
    ASSERT_TRUE(h->AdmitConnection(Network::kSocketServer, a.LocalAddress()));
    ASSERT_TRUE(h->AdmitConnection(Network::kSocketServer, b.LocalAddress()));

    const std::vector<std::uint8_t> first = FrameStart(2, 2000, 1992);
    ASSERT_TRUE(a.SendBytes(first.data(), 1500));
    ASSERT_TRUE(PumpUntil(h, [&] { return h->GetBufferedBytes() == 1500; }));
    const std::vector<std::uint8_t> second = FrameStart(3, 2000, 1992);
    ASSERT_TRUE(b.SendBytes(second.data(), 1600));
    EXPECT_TRUE(b.WaitClosed()) << "1500 + 1600 held would pass 3000";
    EXPECT_TRUE(PumpUntil(h, [&] { return ClosedOnHost(b) && h->GetBufferedBytes() == 1500; }));

    ASSERT_TRUE(a.SendBytes(first.data() + 1500, first.size() - 1500));
    EXPECT_TRUE(PumpUntil(h, [&] { return Received(std::string(1992, 'x')); })) << "the member's message is whole";
    EXPECT_EQ(0, h->GetBufferedBytes());
    EXPECT_FALSE(ClosedOnHost(a));
}

// A peer that never reads costs the sender no wait: its bytes queue up to
// the bound, and the send past the bound closes that peer alone. A slow but
// honest reader gets every queued byte in order.
TEST_F(PeerLimitsTest, SendsNeverWaitAndOnlyThePeerPastItsBoundIsDropped)
{
    NetworkSettings s = LoopbackSettings();
    s.maxMessageLength = 128 * 1024;
    s.maxQueuedSendBytes = 512 * 1024;
    // A sender that waited for the peer would wait this long.
    s.sendTimeoutMs = 60000;
    Quill_Session* h = MakeHost(s);
    const NetworkAddress server = StartServer(h);
    RawSocket stuck(Network::kSocketStream), reader(Network::kSocketStream);
    const int small = 4096;
    ASSERT_EQ(0, setsockopt(stuck.handle, SOL_SOCKET, SO_RCVBUF, &small, sizeof small));
    ASSERT_EQ(0, setsockopt(reader.handle, SOL_SOCKET, SO_RCVBUF, &small, sizeof small));
    ASSERT_EQ(0, ConnectRaw(h, stuck, server));
    ASSERT_EQ(0, ConnectRaw(h, reader, server));

    const std::string block(64 * 1024, 'q');
    std::string burst;
    for (char c = 'a'; c < 'e'; ++c)
        burst += std::string(64 * 1024, c);
    struct Outcome {
        int taken = 0;
        bool refused = false;
        bool burstTaken = true;
    };
    auto sends = std::async(std::launch::async, [&] {
        Outcome o;
        for (int i = 0; i < 256 && !o.refused; ++i) {
            if (h->Send(Network::kSocketServer, 7, block.data(), static_cast<int>(block.size()), stuck.LocalAddress(),
                        nullptr, 1))
                ++o.taken;
            else
                o.refused = true;
        }
        for (int i = 0; i < 4; ++i)
            o.burstTaken = h->Send(Network::kSocketServer, 8, burst.data() + i * 65536, 65536,
                                   reader.LocalAddress(), nullptr, 1) && o.burstTaken;
        return o;
    });
    ASSERT_EQ(std::future_status::ready, sends.wait_for(std::chrono::seconds(20))) << "a send waited for the peer";
    const Outcome o = sends.get();
    EXPECT_TRUE(o.refused);
    EXPECT_GE(o.taken, 1);
    EXPECT_LE(o.taken, 255);
    EXPECT_TRUE(o.burstTaken);

    EXPECT_TRUE(PumpUntil(h, [&] { return ClosedOnHost(stuck); }));
    EXPECT_FALSE(ClosedOnHost(reader));
    const std::string got = ReadBytes(reader, 4 * (8 + 65536));
    ASSERT_EQ(4u * (8 + 65536), got.size());
    for (int i = 0; i < 4; ++i) {
        const std::uint8_t* header = reinterpret_cast<const std::uint8_t*>(got.data()) + i * (8 + 65536);
        EXPECT_EQ(8, NetworkEvent::ReadHeaderType(header)) << i;
        EXPECT_EQ(burst.substr(i * 65536, 65536), got.substr(i * (8 + 65536) + 8, 65536)) << i;
    }
}

// Before it is admitted a connection may send one message of the admission
// type; anything else, or anything more, closes it before it is queued.
TEST_F(PeerLimitsTest, StrangersMaySendTheirOneAdmissionMessageAndNothingElse)
{
    NetworkSettings s = LoopbackSettings();
    s.admitTimeoutMs = 600000;
    s.admissionMessageType = 1;
    Quill_Session* h = MakeHost(s);
    const NetworkAddress server = StartAdmissionServer(h);
    const struct {
        const char* what;
        std::vector<std::vector<std::uint8_t>> frames;
        bool closed;
        int queued;
    } kCases[] = {
        {"one admission message", {Frame(1, "join")}, false, 1},
        {"another type", {Frame(2, "text")}, true, 0},
        {"an admission message, then another", {Frame(1, "join"), Frame(1, "join")}, true, 1},
        {"an admission message, then a text", {Frame(1, "join"), Frame(2, "text")}, true, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        host.Clear();
        RawSocket peer(Network::kSocketStream);
        ASSERT_EQ(0, ConnectRaw(h, peer, server));
        std::vector<std::uint8_t> bytes;
        for (const auto& f : c.frames)
            bytes.insert(bytes.end(), f.begin(), f.end());
        ASSERT_TRUE(peer.SendBytes(bytes.data(), bytes.size()));
        if (c.closed) {
            EXPECT_TRUE(peer.WaitClosed());
            EXPECT_TRUE(PumpUntil(h, [&] { return ClosedOnHost(peer); }));
        } else {
            EXPECT_TRUE(PumpUntil(h, [&] { return host.Count(Network::kEventMessageReceived) == 1; }));
            EXPECT_TRUE(h->HasConnection(Network::kSocketServer, peer.LocalAddress()));
        }
        EXPECT_EQ(static_cast<std::size_t>(c.queued), host.Count(Network::kEventMessageReceived));
        EXPECT_EQ(0, h->GetQueuedMessages().events) << "delivered messages are no longer counted";
    }
    // Once admitted, a member sends what it likes.
    host.Clear();
    RawSocket member(Network::kSocketStream);
    ASSERT_EQ(0, ConnectRaw(h, member, server));
    ASSERT_TRUE(h->AdmitConnection(Network::kSocketServer, member.LocalAddress()));
    const auto text = Frame(2, "member text");
    ASSERT_TRUE(member.SendBytes(text.data(), text.size()));
    ASSERT_TRUE(member.SendBytes(text.data(), text.size()));
    EXPECT_TRUE(PumpUntil(h, [&] { return Received("member text") && host.Count(Network::kEventMessageReceived) == 2; }));
    EXPECT_FALSE(ClosedOnHost(member));
}

// A peer that sends faster than the handler takes its messages waits in its
// own socket: what waits for delivery stays within the bounds per socket and
// in all, and nothing a stream sent is lost or reordered.
TEST_F(PeerLimitsTest, MessagesWaitingForDeliveryAreBoundedPerSocketAndInAll)
{
    NetworkSettings s = LoopbackSettings();
    s.maxQueuedEventsPerSocket = 50;
    s.maxQueuedEvents = 80;
    s.maxQueuedEventBytes = 64 * 1024;
    Quill_Session* h = MakeHost(s);
    const NetworkAddress server = StartServer(h);
    const int kMessages = 2000;
    RawSocket a(Network::kSocketStream), b(Network::kSocketStream);
    ASSERT_EQ(0, ConnectRaw(h, a, server));
    ASSERT_EQ(0, ConnectRaw(h, b, server));
    std::vector<std::uint8_t> burst;
    for (int i = 0; i < kMessages; ++i) {
        const auto f = Frame(i, "n");
        burst.insert(burst.end(), f.begin(), f.end());
    }
    ASSERT_TRUE(a.SendBytes(burst.data(), burst.size()));
    ASSERT_TRUE(b.SendBytes(burst.data(), burst.size()));
    // Nobody delivers: reading stops at the bound in all.
    EXPECT_TRUE(AwaitQueued(h, s.maxQueuedEvents));
    EXPECT_EQ(h->GetQueuedMessages().peakEvents, s.maxQueuedEvents);

    // Delivering lets reading go on; each stream's messages come whole and in order.
    EXPECT_TRUE(PumpUntil(h, [&] { return host.Count(Network::kEventMessageReceived) == 2u * kMessages; }, 20000));
    int nextA = 0, nextB = 0;
    for (const auto& e : host.OfKind(Network::kEventMessageReceived)) {
        int& next = e.address == a.LocalAddress() ? nextA : nextB;
        EXPECT_EQ(next, e.messageType);
        ++next;
    }
    EXPECT_EQ(kMessages, nextA);
    EXPECT_EQ(kMessages, nextB);
    const Network::QueuedMessages::Counts counts = h->GetQueuedMessages();
    EXPECT_EQ(counts.events, 0);
    EXPECT_EQ(counts.bytes, 0);
    EXPECT_LE(counts.peakEvents, s.maxQueuedEvents);
}

// Bytes in all and messages of one socket bound what waits, datagrams too:
// a datagram socket that is not read leaves the rest to the system, which
// drops what does not fit.
TEST_F(PeerLimitsTest, QueuedBytesAndDatagramsAreBounded)
{
    const struct {
        const char* what;
        bool datagrams;
        int perSocket;
        long long bytes;
        long long wantEvents;
    } kCases[] = {
        {"stream, bytes in all", false, 1000, 10 * 1000, 10},
        {"datagrams, messages per socket", true, 20, 1 << 20, 20},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        host.Clear();
        NetworkSettings s = LoopbackSettings();
        s.maxQueuedEventsPerSocket = c.perSocket;
        s.maxQueuedEventBytes = c.bytes;
        Quill_Session* h = MakeHost(s);
        const std::string payload(992, 'p');
        RawSocket peer(c.datagrams ? Network::kSocketDatagram : Network::kSocketStream);
        if (c.datagrams) {
            ASSERT_NE(nullptr, h->CreateSocket(4, Network::kSocketDatagram, NetworkAddress("127.0.0.1", 0),
                                               Network::kFlagAutoReceive, Network::kOptionNonBlocking));
            NetworkAddress at;
            ASSERT_TRUE(h->GetLocalAddress(4, at));
            for (int i = 0; i < 100; ++i) {
                const auto f = Frame(i, payload);
                ASSERT_TRUE(peer.SendTo(f.data(), f.size(), at));
            }
        } else {
            ASSERT_EQ(0, ConnectRaw(h, peer, StartServer(h)));
            for (int i = 0; i < 100; ++i) {
                const auto f = Frame(i, payload);
                ASSERT_TRUE(peer.SendBytes(f.data(), f.size()));
            }
        }
        EXPECT_TRUE(AwaitQueued(h, c.wantEvents));
        const Network::QueuedMessages::Counts counts = h->GetQueuedMessages();
        EXPECT_EQ(counts.peakEvents, c.wantEvents);
        EXPECT_LE(counts.peakBytes, c.datagrams ? c.perSocket * 1000 : c.bytes);
        EXPECT_TRUE(PumpUntil(h, [&] { return host.Count(Network::kEventMessageReceived) >= (c.datagrams ? 20u : 100u); }));
        ASSERT_TRUE(manager.DestroySession(h));
    }
}

// Bytes sent on another party's behalf wait on its share: past the share the
// send is refused and the recipient, however slow, keeps its connection; the
// share is paid back as the bytes go out. Past the bound of all queues a
// recipient with bytes of its own waiting is the one closed.
TEST_F(PeerLimitsTest, RelayedBytesWaitOnTheirSendersShareAndAllQueuesShareOneBound)
{
    NetworkSettings s = LoopbackSettings();
    s.maxMessageLength = 128 * 1024;
    s.maxQueuedSendBytes = 8 * 1024 * 1024;
    s.maxQueuedSendTotal = 2 * 1024 * 1024;
    Quill_Session* h = MakeHost(s);
    const NetworkAddress server = StartServer(h);
    RawSocket slow(Network::kSocketStream), other(Network::kSocketStream);
    ASSERT_EQ(0, ConnectRaw(h, slow, server));
    ASSERT_EQ(0, ConnectRaw(h, other, server));
    const std::string block(64 * 1024, 'r');
    const auto send = [&](RawSocket& to, const std::shared_ptr<Network::SendShare>& share) {
        return h->Send(Network::kSocketServer, 7, block.data(), static_cast<int>(block.size()), to.LocalAddress(),
                       nullptr, 1, share);
    };

    auto share = std::make_shared<Network::SendShare>(512 * 1024);
    int taken = 0;
    for (int i = 0; i < 256 && send(slow, share); ++i)
        ++taken;
    EXPECT_GE(taken, 1);
    EXPECT_LT(taken, 256) << "refused past the share";
    EXPECT_LE(share->GetBytes(), share->GetLimit());
    EXPECT_TRUE(h->HasConnection(Network::kSocketServer, slow.LocalAddress())) << "the recipient stays";

    // The share is paid back as the slow reader takes its bytes, all of them.
    const std::string got = ReadBytes(slow, static_cast<std::size_t>(taken) * (8 + block.size()));
    EXPECT_EQ(static_cast<std::size_t>(taken) * (8 + block.size()), got.size());
    EXPECT_TRUE(PumpUntil(h, [&] { return share->GetBytes() == 0 && h->GetQueuedSendBytes() == 0; }));
    EXPECT_FALSE(ClosedOnHost(slow));

    // Own bytes for `slow` up to the bound of all queues; then `other`'s own
    // bytes, which would pass it, close `other` once it has some waiting.
    int own = 0;
    while (own < 256 && h->GetQueuedSendBytes() + 8 + static_cast<long long>(block.size()) <= s.maxQueuedSendTotal &&
           send(slow, nullptr))
        ++own;
    EXPECT_LE(h->GetQueuedSendBytes(), s.maxQueuedSendTotal);
    bool refused = false;
    for (int i = 0; i < 256 && !refused; ++i)
        refused = !send(other, nullptr);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(PumpUntil(h, [&] { return ClosedOnHost(other); }));
    EXPECT_FALSE(ClosedOnHost(slow));
    EXPECT_LE(h->GetQueuedSendBytes(), s.maxQueuedSendTotal + 8 + static_cast<long long>(block.size()));
}
