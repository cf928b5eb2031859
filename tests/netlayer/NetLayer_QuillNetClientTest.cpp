// A client network layer on loopback against a host made of plain sockets:
// advertisements heard, aged and refused, the join handshake, and messages
// from anyone but the host, which must change nothing.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "NetLayer_RawPeer.h"
#include "netlayer/NetLayer_NetMessage.h"
#include "netlayer/NetLayer_NetworkProtocol.h"
#include "input/Input_Mouse.h"
#include "netlayer/NetLayer_QuillNet.h"

using namespace Quillworks;
using NetTest::Frame;
using NetTest::RawPeer;

namespace {

typedef std::vector<std::uint8_t> Bytes;

const float kStep = 1.0f / 60.0f;

// Packs values least significant byte first through the protocol's own writer. For example,
// U32s({1}) is 01 00 00 00.
Bytes U32s(std::initializer_list<std::uint32_t> values)
{
    Bytes b;
    NetworkPayloadWriter w(b);
    for (std::uint32_t v : values)
        w.U32(v);
    return b;
}

// The wire form is the raw 16 bytes of the sockaddr_in.
NetSockAddr Wire(const sockaddr_in& a)
{
    NetSockAddr w;
    std::memcpy(w.bytes, &a, 16);
    return w;
}

// A listening stream and a datagram socket on one loopback address.
struct RawHost {
    int listener = -1;
    int connection = -1;
    int datagram = -1;
    sockaddr_in address = {};

    // Binds the listener to port 0 so the system picks a port, and reads that port back into
    // address. The datagram socket then binds the same address and port, which works because
    // stream and datagram ports are separate.
    bool Open()
    {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = NetTest::Loopback(0);
        if (bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listener, 4) != 0)
            return false;
        socklen_t length = sizeof address;
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        datagram = socket(AF_INET, SOCK_DGRAM, 0);
        return bind(datagram, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    // Closes whichever descriptors are open; -1 marks one never opened or already closed by a
    // test.
    ~RawHost()
    {
        for (int fd : {listener, connection, datagram})
            if (fd >= 0)
                close(fd);
    }

    // Accepts one client, reads its join request and answers `code`, then
    // the host's own record. Bounded: gives up after two seconds.
    void AnswerJoin(std::int32_t code)
    {
        pollfd p = {listener, POLLIN, 0};
        if (poll(&p, 1, 2000) != 1)
            return;
        connection = accept(listener, nullptr, nullptr);
        std::uint8_t buffer[512];
        std::size_t got = 0;
        std::int32_t total = 0;
        // Reads until the 8-byte frame header is in and got reaches the length in its second word,
        // with at most 100 polls of 20 ms. total stays 0 until the header arrives.
        for (int i = 0; i < 100 && (got < 8 || got < static_cast<std::size_t>(total)); ++i) {
            pollfd c = {connection, POLLIN, 0};
            if (poll(&c, 1, 20) != 1)
                continue;
            const ssize_t n = recv(connection, buffer + got, sizeof buffer - got, 0);
            if (n <= 0)
                return;
            got += static_cast<std::size_t>(n);
            if (got >= 8)
                std::memcpy(&total, buffer + 4, 4);
        }
        // The reply goes out even if the request was incomplete. Only a positive code, the id
        // given to the client, is followed by the host's own record, with id 1 and the name Hal.
        Send(kNetJoinReply, U32s({static_cast<std::uint32_t>(code)}));
        if (code > 0) {
            NetPlayerRecord host;
            host.id = 1;
            host.host = true;
            host.name = "Hal";
            Bytes record;
            NetworkProtocol::EncodePlayerRecord(host, record);
            Send(kNetPlayerJoined, record);
        }
    }

    void Send(std::int32_t type, const Bytes& payload)
    {
        const Bytes framed = NetTest::Framed(type, payload);
        // MSG_NOSIGNAL keeps a peer-closed connection from raising SIGPIPE in the test process.
        send(connection, framed.data(), framed.size(), MSG_NOSIGNAL);
    }
    void SendDatagram(std::int32_t type, const Bytes& payload, const sockaddr_in& to)
    {
        const Bytes framed = NetTest::Framed(type, payload);
        sendto(datagram, framed.data(), framed.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
    // Frames that reached the datagram socket.
    int CountDatagrams(std::int32_t type)
    {
        int n = 0;
        std::uint8_t buffer[2048];
        // Drains the socket without blocking, up to 256 datagrams. A read under 8 bytes, including
        // -1 when the queue is empty, stops the count.
        for (int i = 0; i < 256; ++i) {
            const ssize_t got = recv(datagram, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got < 8)
                break;
            std::int32_t t = 0;
            std::memcpy(&t, buffer, 4);
            n += t == type ? 1 : 0;
        }
        return n;
    }
};

class ClientSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a fresh layer on loopback. The 1 s receive timeout bounds how long a join
        // can wait.
        net.reset(new QuillNet());
        NetworkSettings& s = net->GetNetworkSettings();
        s.hostAddress = "127.0.0.1";
        s.bindAddress = "127.0.0.1";
        s.receiveTimeoutMs = 1000;
        // A port of the system's for the advertisements this client hears.
        RawPeer probe;
        ASSERT_TRUE(probe.OpenDatagram());
        // The probe closes when SetUp returns, which leaves its system-chosen port free for the
        // layer to bind in Start.
        broadcastPort = ntohs(probe.LocalAddress().sin_port);
    }
    void TearDown() override
    {
        if (net)
            net->Shutdown();
        net.reset();
    }

    void Start(int syncRate = 60)
    {
        // Starts as a client. The callback logs each message as its kind, then the code for a join
        // result carrying data, or the text for a text message, giving entries such as "3 -2".
        ASSERT_TRUE(net->Start(
            false,
            [this](NetMessage* m) {
                std::string entry = std::to_string(m->GetKind());
                if (NetDataMessage* d = dynamic_cast<NetDataMessage*>(m))
                    if (m->GetKind() == kNetJoinResult) {
                        std::int32_t code = 0;
                        // The code is the first 4 bytes of the data, copied out because the data
                        // may not be aligned.
                        std::memcpy(&code, d->GetData(), 4);
                        entry += " " + std::to_string(code);
                    }
                if (NetTextMessage* t = dynamic_cast<NetTextMessage*>(m))
                    entry += " " + std::string(t->GetText().c_str());
                log.push_back(entry);
                return true;
            },
            "", "", 5, 3, syncRate, broadcastPort, 0));
    }

    void Step(float dt = kStep) { net->Update(dt); }

    bool Pump(const std::function<bool()>& done)
    {
        return NetTest::PumpUntil([&]() { Step(); }, done);
    }

    // Joins `host`, which answers `code` from a thread of its own.
    bool Join(RawHost& host, std::int32_t code)
    {
        // Join blocks until a reply arrives or it gives up, so the host answers from its own
        // thread. Joining that thread before returning leaves the host idle when the test uses it
        // again.
        std::thread answer([&]() { host.AnswerJoin(code); });
        const NetworkAddress address(host.address);
        const bool joined = net->Join("Cid", address, "pw");
        answer.join();
        return joined;
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            Step();
            // The 1 ms pause gives datagrams sent just before time to arrive and be read.
            poll(nullptr, 0, 1);
        }
    }

    bool Logged(const std::string& entry) const
    {
        for (const std::string& e : log)
            if (e == entry)
                return true;
        return false;
    }

    std::unique_ptr<QuillNet> net;
    std::vector<std::string> log;
    std::uint16_t broadcastPort = 0;
};

// An advertisement for a session at `address` with 4 places and 1 player.
Bytes Advertisement(const sockaddr_in& address, const char* name, const char* id)
{
    NetAdvertisementRecord ad;
    ad.address = Wire(address);
    ad.maxPlayers = 4;
    ad.players = 1;
    ad.sessionName = name;
    ad.networkId = id;
    Bytes b;
    NetworkProtocol::EncodeAdvertisement(ad, b);
    return b;
}

} // namespace

TEST_F(ClientSession, AdvertisementsAreHeardAgedAndCheckedAgainstTheirSender)
{
    Start();
    // A long time-out keeps the first record alive while the damaged ones are sent.
    net->SetBroadcastTimeOut(100.0f);
    RawPeer advertiser;
    ASSERT_TRUE(advertiser.OpenDatagram());
    const sockaddr_in listener = NetTest::Loopback(broadcastPort);
    sockaddr_in hostAddress = NetTest::Loopback(4321);
    advertiser.SendDatagram(kNetAdvertisement, Advertisement(hostAddress, "arena", "KELMIR"), listener);
    ASSERT_TRUE(Pump([&]() { return net->GetSessions().size() == 1; }));
    const QuillBroadcast heard = net->GetSessions().front();
    EXPECT_EQ("arena", std::string(heard.GetHostName().c_str()));
    EXPECT_EQ(4321, heard.GetHostAddress().GetPort());
    EXPECT_EQ(4u, heard.GetMaxPlayers());

    // Damaged or forged ones are not listed.
    sockaddr_in elsewhere = hostAddress;
    elsewhere.sin_addr.s_addr = inet_addr("10.1.2.3");
    Bytes wrapped = Advertisement(NetTest::Loopback(5000), "x", "KELMIR");
    // Offset 25 holds the name length, after the 16 address bytes, two counts and the password
    // byte. It is set to 0xFFFFFFF0, least significant byte first.
    wrapped[25] = 0xF0, wrapped[26] = 0xFF, wrapped[27] = 0xFF, wrapped[28] = 0xFF;
    advertiser.SendDatagram(kNetAdvertisement, Advertisement(elsewhere, "forged", "KELMIR"), listener);
    advertiser.SendDatagram(kNetAdvertisement, wrapped, listener);
    // Twenty bytes is short of the 29-byte fixed part, and the empty datagram below has no header
    // at all.
    advertiser.SendDatagram(kNetAdvertisement, Bytes(20, 1), listener);
    advertiser.SendDatagramRaw({}, listener);
    Frames(20);
    EXPECT_EQ(1u, net->GetSessions().size());

    // Heard again: the record is replaced and its age starts again; not
    // heard for the time-out (0.5 s): gone.
    Step(1.0f);
    advertiser.SendDatagram(kNetAdvertisement, Advertisement(hostAddress, "arena2", "KELMIR"), listener);
    ASSERT_TRUE(Pump([&]() { return net->GetSessions().front().GetHostName().compare("arena2") == 0; }));
    EXPECT_EQ(1u, net->GetSessions().size());
    const float age = net->GetSessions().front().GetAge();
    EXPECT_LT(age, 0.5f);
    net->SetBroadcastTimeOut(0.5f);
    // Age plus (0.49 - age) is 0.49, under the 0.5 time-out, so the record stays. The 0.02 after
    // it makes 0.51, and the record is dropped.
    Step(0.49f - age);
    EXPECT_EQ(1u, net->GetSessions().size());
    Step(0.02f);
    EXPECT_TRUE(net->GetSessions().empty());
}

TEST_F(ClientSession, RefusedAndAcceptedJoins)
{
    Start();
    {
        RawHost host;
        ASSERT_TRUE(host.Open());
        // The refusal reaches the game through the callback and leaves the layer outside any
        // session.
        EXPECT_FALSE(Join(host, kNetJoinWrongPassword));
        EXPECT_TRUE(Logged("3 -2")) << "the game hears the code";
        EXPECT_EQ(nullptr, net->GetLocalPlayer());
        EXPECT_FALSE(net->IsNetworkGame());
    }
    {
        // Player ids start at 1: a reply of 0 names nobody.
        RawHost host;
        ASSERT_TRUE(host.Open());
        EXPECT_FALSE(Join(host, 0));
        EXPECT_EQ(nullptr, net->GetLocalPlayer());
        EXPECT_FALSE(net->IsNetworkGame());
    }
    {
        // A host that never answers: the join gives up.
        RawHost silent;
        ASSERT_TRUE(silent.Open());
        const NetworkAddress address(silent.address);
        // No AnswerJoin runs for this host, so no reply ever comes.
        EXPECT_FALSE(net->Join("Cid", address, ""));
    }
    // Clearing the log lets the accepted join's entries be checked from the first one.
    log.clear();
    RawHost host;
    ASSERT_TRUE(host.Open());
    ASSERT_TRUE(Join(host, 5));
    EXPECT_TRUE(net->IsNetworkGame());
    EXPECT_EQ(5u, net->GetLocalPlayer()->GetID());
    EXPECT_EQ("4", log.front()) << "the local player joined first";
    EXPECT_TRUE(Logged("3 5"));
    EXPECT_EQ("1", log.back());
    // The host's record is sent after the reply, so the count reaches 2 only while frames run.
    ASSERT_TRUE(Pump([&]() { return net->GetSessionPlayersNumber() == 2; }));
    QuillPlayer* hal = net->QueryPlayer(1u);
    ASSERT_NE(nullptr, hal);
    EXPECT_TRUE(hal->IsHost());
    EXPECT_EQ(NetworkAddress(host.address), hal->GetAddress()) << "the host is where the stream goes";
}

TEST_F(ClientSession, OnlyTheHostIsHeardAndItsEndEndsTheSession)
{
    Start();
    RawHost host;
    ASSERT_TRUE(host.Open());
    ASSERT_TRUE(Join(host, 2));
    ASSERT_TRUE(Pump([&]() { return net->GetSessionPlayersNumber() == 2; }));
    // The client's own address, where the strangers aim their datagrams.
    const sockaddr_in client = net->GetLocalPlayer()->GetAddress().GetSockAddr();
    RawPeer stranger;
    ASSERT_TRUE(stranger.OpenDatagram());

    NetPlayerRecord hostRecord;
    hostRecord.id = 1;
    hostRecord.host = true;
    hostRecord.name = "Hal";
    Bytes hostLeft;
    NetworkProtocol::EncodePlayerRecord(hostRecord, hostLeft);
    Bytes text;
    NetworkProtocol::EncodeText(1, 1, "from a stranger", text);
    Bytes ownText;
    NetworkProtocol::EncodeText(2, 1, "my own echo", ownText);
    struct Case {
        const char* what;
        std::function<void()> send;
    };
    // Each case either comes from a socket other than the host, or is a host message to ignore: a
    // late join reply, a text with the client's own id 2 as sender, sender 77, which nobody has,
    // type 55, or a 10-byte record.
    const std::vector<Case> cases = {
        {"ping request from a stranger", [&]() { stranger.SendDatagram(kNetPingRequest, U32s({1}), client); }},
        {"the host leaving, said by a stranger", [&]() { stranger.SendDatagram(kNetPlayerLeft, hostLeft, client); }},
        {"text from a stranger", [&]() { stranger.SendDatagram(kNetText, text, client); }},
        {"empty datagram", [&]() { stranger.SendDatagramRaw({}, client); }},
        {"a join reply after the join", [&]() { host.Send(kNetJoinReply, U32s({9})); }},
        {"this side's own text relayed back", [&]() { host.Send(kNetText, ownText); }},
        {"a text whose sender is nobody", [&]() { host.Send(kNetText, U32s({77, 1, 0})); }},
        {"unknown type from the host", [&]() { host.Send(55, U32s({1})); }},
        {"truncated player record", [&]() { host.Send(kNetPlayerJoined, Bytes(10, 1)); }},
    };
    // After each case the client must still be player 2 in a two-player session, with nothing
    // delivered and no ping answered.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        c.send();
        Frames(20);
        EXPECT_TRUE(net->IsNetworkGame());
        EXPECT_EQ(2u, net->GetLocalPlayer()->GetID());
        EXPECT_EQ(2u, net->GetSessionPlayersNumber());
        // log.front() is evaluated only when the check fails, that is, only when the log is not
        // empty.
        EXPECT_TRUE(log.empty()) << log.front();
        stranger.Poll();
        EXPECT_EQ(0, stranger.Count(kNetPingReply));
    }

    // The host itself is heard: its ping is answered, its text delivered.
    host.SendDatagram(kNetPingRequest, U32s({1}), client);
    // The same ping and the same text bytes, now sent from the host's datagram socket and stream,
    // must both get through.
    host.Send(kNetText, text);
    int replies = 0;
    ASSERT_TRUE(Pump([&]() {
        // The counts accumulate because CountDatagrams consumes what it reads.
        replies += host.CountDatagrams(kNetPingReply);
        return replies > 0 && Logged("6 from a stranger");
    }));

    // The host goes: the session ends.
    close(host.connection);
    host.connection = -1;
    ASSERT_TRUE(Pump([&]() { return !net->IsNetworkGame(); }));
    // The end of the session is the last thing reported, and no players are left.
    EXPECT_EQ("8", log.back());
    EXPECT_EQ(0u, net->GetSessionPlayersNumber());
}

// The local mouse goes to the host once per sync tick: a long frame gives one
// tick and no burst after it, and a rate of 0 or less means once a second.
TEST_F(ClientSession, InputGoesOutOncePerSyncTickWithoutBacklog)
{
    const Core::Pointer<Input::Mouse> mouse = Input::CreateMouse();
    // Creating a mouse must make it the current one that the layer reads.
    ASSERT_EQ(mouse.Get(), Input::GetMouse());
    // ticks[i] is the number of mouse datagrams the host holds after frames[i], at the given sync
    // rate. For example, at rate 10 a 1.0 s frame yields one tick and the next frame one more,
    // then none, rather than ten.
    const struct {
        const char* what;
        int rate;
        std::vector<float> frames;
        std::vector<int> ticks;
    } cases[] = {
        {"a frame per period", 4, {0.25f, 0.25f, 0.25f}, {1, 1, 1}},
        {"frames of half a period", 4, {0.125f, 0.125f, 0.125f, 0.125f}, {0, 1, 0, 1}},
        {"a frame of ten periods, then empty frames", 10, {1.0f, 0.0f, 0.0f, 0.0f}, {1, 1, 0, 0}},
        {"rate 0", 0, {0.5f, 0.25f, 0.25f, 0.5f}, {0, 0, 1, 0}},
        {"negative rate", -3, {0.25f, 0.5f, 0.25f}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts a new session at its own rate.
        net->Shutdown();
        Start(c.rate);
        RawHost host;
        ASSERT_TRUE(host.Open());
        ASSERT_TRUE(Join(host, 2));
        // Frames of no time: the host's record arrives, no tick is due.
        ASSERT_TRUE(NetTest::PumpUntil([&]() { net->Update(0.0f); },
                                       [&]() { return net->GetSessionPlayersNumber() == 2; }));
        // Discards mouse datagrams sent before the measured frames, so the first count covers only
        // frames[0].
        host.CountDatagrams(kNetMouseState);
        std::vector<int> ticks;
        for (float dt : c.frames) {
            net->Update(dt);
            ticks.push_back(host.CountDatagrams(kNetMouseState));
        }
        EXPECT_EQ(ticks, c.ticks);
    }
}
