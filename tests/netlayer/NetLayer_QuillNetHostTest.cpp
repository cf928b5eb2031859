// A hosting network layer on loopback, driven frame by frame with a fixed
// step, and clients made of plain sockets that speak the protocol by hand:
// joins and their answers, relayed texts and data, remote keys and mouse,
// pings, players leaving, and hostile messages that must change nothing.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "NetLayer_RawPeer.h"
#include "framework/Quillworks_GameObject.h"
#include "input/Input_KeyRecord.h"
#include "input/Input_KeyTable.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"
#include "input/Input_MouseRecords.h"
#include "network/Network_Quill_Session.h"
#include "netlayer/NetLayer_NetMessage.h"
#include "netlayer/NetLayer_NetworkProtocol.h"
#include "netlayer/NetLayer_QuillNet.h"

using namespace Quillworks;
using NetTest::Frame;
using NetTest::RawPeer;

namespace {

typedef std::vector<std::uint8_t> Bytes;

const float kStep = 1.0f / 60.0f;

std::uint16_t BroadcastPort()
{
    // Nobody listens here; distinct per process so parallel programs differ.
    return static_cast<std::uint16_t>(41000 + getpid() % 2000);
}

Bytes U32s(std::initializer_list<std::uint32_t> values)
{
    Bytes b;
    NetworkPayloadWriter w(b);
    for (std::uint32_t v : values)
        w.U32(v);
    return b;
}

// `key` is an engine key code; records travel by virtual-key index.
Bytes KeyState(std::uint32_t sender, int key, std::uint32_t rawIndex = 0)
{
    Input::KeyStateRecord r = {};
    r.flags.pressed = 1;
    r.index = rawIndex ? rawIndex : static_cast<std::uint32_t>(Input::KeyCodeToVirtualKey(key));
    Bytes b;
    NetworkProtocol::EncodeInputState(sender, &r, sizeof r, b);
    return b;
}

class HostSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        QuillPlayer::ResetIDCounter();
        QuillNet::ResetObjectIDCounter();
        net.reset(new QuillNet());
        NetworkSettings& s = net->GetNetworkSettings();
        s.hostAddress = "127.0.0.1";
        s.broadcastAddress = "127.255.255.255";
        s.bindAddress = "127.0.0.1";
        s.receiveTimeoutMs = 2000;
    }
    void TearDown() override
    {
        if (net)
            net->Shutdown();
        net.reset();
    }

    bool OnMessage(NetMessage* m)
    {
        std::string entry = std::to_string(m->GetKind());
        if (NetPlayerMessage* p = dynamic_cast<NetPlayerMessage*>(m))
            entry += " " + std::string(p->GetPlayer()->GetName().c_str());
        if (NetTextMessage* t = dynamic_cast<NetTextMessage*>(m))
            entry += " " + std::string(t->GetSender()->GetName().c_str()) + ": " + t->GetText().c_str();
        if (NetDataMessage* d = dynamic_cast<NetDataMessage*>(m)) {
            entry += " type " + std::to_string(d->GetDataType()) + " size " + std::to_string(d->GetSize());
            entry += d->GetData() ? " data" : " null";
            if (d->GetSender())
                entry += " from " + std::string(d->GetSender()->GetName().c_str());
        }
        log.push_back(entry);
        if (m->GetKind() == kNetJoinRequestKind)
            return acceptJoins;
        return true;
    }

    // Without `notify` the layer has no callback, as before a game sets one.
    void StartHost(std::uint32_t maxPlayers = 4, const char* password = "", bool notify = true)
    {
        // The host's datagram socket takes its stream's port, which another
        // program may hold for datagrams already: a few sessions are tried.
        bool hosted = false;
        for (int attempt = 0; attempt < 20 && !hosted; ++attempt) {
            if (attempt > 0) {
                net->Shutdown();
                log.clear();
            }
            QuillNet::Callback callback;
            if (notify)
                callback = [this](NetMessage* m) { return OnMessage(m); };
            ASSERT_TRUE(net->Start(true, callback, "arena", password, 5, 3, 60, BroadcastPort(), 0));
            hosted = net->Host("Hal", maxPlayers, 1, 0.25f);
        }
        ASSERT_TRUE(hosted);
        hostAddress = net->GetLocalPlayer()->GetAddress().GetSockAddr();
    }

    void Step()
    {
        net->ResetPlayerKeyboards(kStep);
        net->Update(kStep);
    }

    // Steps the host and reads the peers until `done`.
    bool Pump(const std::function<bool()>& done, std::vector<RawPeer*> peers)
    {
        return NetTest::PumpUntil(
            [&]() {
                Step();
                for (RawPeer* p : peers)
                    p->Poll();
            },
            done);
    }

    // Sends a join request and waits for the reply; the reply code.
    // `declared` replaces the address the record gives (a false one).
    int Join(RawPeer& peer, const char* name, const char* password = "", const sockaddr_in* declared = nullptr)
    {
        if (!SendJoin(peer, name, password, declared))
            return -100;
        return JoinReply(peer);
    }

    bool SendJoin(RawPeer& peer, const char* name, const char* password, const sockaddr_in* declared = nullptr)
    {
        if (!peer.Connect(hostAddress))
            return false;
        NetPlayerRecord record;
        record.name = name;
        record.host = declared != nullptr;
        std::memcpy(record.address.bytes, declared ? declared : &peer.LocalAddress(), 16);
        Bytes payload;
        NetworkProtocol::EncodeJoinRequest(password, record, payload);
        peer.SendStream(kNetJoinRequest, payload);
        return true;
    }

    // Waits for the reply to a join; its code.
    int JoinReply(RawPeer& peer)
    {
        if (!Pump([&]() { return peer.Count(kNetJoinReply) > 0; }, {&peer}))
            return -101;
        Frame reply;
        peer.Take(kNetJoinReply, reply);
        NetDecodedMessage m;
        if (!NetworkProtocol::Decode(kNetJoinReply, reply.payload.data(), reply.payload.size(), m))
            return -102;
        return m.code;
    }

    QuillPlayer* PlayerNamed(const char* name) { return net->QueryPlayer(Core::String(name)); }

    // The frames of `type` the peer has received that decode and match.
    static int CountDecoded(RawPeer& peer, int type, const std::function<bool(const NetDecodedMessage&)>& match)
    {
        int n = 0;
        for (const Frame& f : peer.Received()) {
            NetDecodedMessage m;
            if (f.type == type && NetworkProtocol::Decode(type, f.payload.data(), f.payload.size(), m) && match(m))
                ++n;
        }
        return n;
    }

    std::unique_ptr<QuillNet> net;
    std::vector<std::string> log;
    bool acceptJoins = true;
    sockaddr_in hostAddress = {};
};

} // namespace

TEST_F(HostSession, HostingNotifiesAndCountsItsOwnPlayer)
{
    StartHost();
    EXPECT_EQ((std::vector<std::string>{"0", "4 Hal"}), log);
    QuillPlayer* hal = net->GetLocalPlayer();
    ASSERT_NE(nullptr, hal);
    EXPECT_EQ(1u, hal->GetID()) << "the host's player is the first of a fresh process";
    EXPECT_TRUE(hal->IsHost());
    EXPECT_TRUE(net->IsServer());
    EXPECT_TRUE(net->IsNetworkGame());
    EXPECT_EQ(1u, net->GetSessionPlayersNumber());
    EXPECT_NE(0, hal->GetAddress().GetPort());
    // The host player reads the game's devices, not the network ones it was given.
    EXPECT_NE(nullptr, hal->GetNetworkKeyboard());
    EXPECT_NE(hal->GetNetworkKeyboard(), hal->GetKeyboard());

    EXPECT_FALSE(net->Host("Again", 4, 1, 0.25f)) << "hosting twice";
    QuillNet other;
    EXPECT_FALSE(other.Start(true, nullptr, "b", "", 5, 3, 60, BroadcastPort(), 0)) << "another layer is current";
    EXPECT_EQ(net.get(), QuillNet::GetCurrent());

    // With nobody else, sending to everybody sends nothing and succeeds.
    EXPECT_TRUE(net->SendTextMessage(true, "alone", true));
    EXPECT_EQ("6 Hal: alone", log.back());

    EXPECT_TRUE(net->Shutdown());
    EXPECT_EQ("8", log.back()) << "the session ended";
    EXPECT_FALSE(net->IsNetworkGame());
    EXPECT_EQ(nullptr, QuillNet::GetCurrent());
    EXPECT_FALSE(net->Shutdown()) << "nothing runs any more";
}

TEST_F(HostSession, JoinRequestsAreAnsweredWithTheirCodes)
{
    struct Case {
        const char* what;
        std::uint32_t maxPlayers;
        const char* sessionPassword;
        const char* given;
        bool gameAccepts;
        int expected;
    };
    const Case cases[] = {
        {"the host counts itself: max 1 refuses everyone", 1, "", "", true, kNetJoinSessionFull},
        {"wrong password", 4, "pw", "nope", true, kNetJoinWrongPassword},
        {"refused by the game", 4, "", "", false, kNetJoinRefusedByGame},
        {"no password accepts any", 4, "", "whatever", true, 2},
        {"right password", 4, "pw", "pw", true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        log.clear();
        acceptJoins = c.gameAccepts;
        StartHost(c.maxPlayers, c.sessionPassword);
        RawPeer peer;
        EXPECT_EQ(c.expected, Join(peer, "Cid", c.given));
        if (c.expected > 0) {
            // The player list follows the reply: the host's own record.
            ASSERT_TRUE(Pump([&]() { return peer.Count(kNetPlayerJoined) > 0; }, {&peer}));
            Frame record;
            peer.Take(kNetPlayerJoined, record);
            NetDecodedMessage m;
            ASSERT_TRUE(NetworkProtocol::Decode(kNetPlayerJoined, record.payload.data(), record.payload.size(), m));
            EXPECT_EQ(1u, m.player.id);
            EXPECT_TRUE(m.player.host);
            EXPECT_EQ("Hal", std::string(m.player.name.c_str()));
            EXPECT_EQ(2u, net->GetSessionPlayersNumber());
            EXPECT_EQ("4 Cid", log.back());
            EXPECT_EQ("2 Cid", log[log.size() - 2]) << "the game was asked first";
            QuillPlayer* cid = PlayerNamed("Cid");
            ASSERT_NE(nullptr, cid);
            EXPECT_FALSE(cid->IsHost());
            EXPECT_NE(nullptr, cid->GetKeyboard()) << "remote players get a network keyboard";
        } else {
            EXPECT_EQ(1u, net->GetSessionPlayersNumber()) << "no trace of the refused player";
            EXPECT_TRUE(Pump([&]() { return peer.StreamClosed(); }, {&peer})) << "nor of its connection";
        }
    }
}

TEST_F(HostSession, TextsAndDataAreRelayedAndDelivered)
{
    StartHost();
    RawPeer ana, bo;
    ASSERT_EQ(2, Join(ana, "Ana"));
    ASSERT_EQ(3, Join(bo, "Bo"));
    ASSERT_TRUE(Pump([&]() { return ana.Count(kNetPlayerJoined) >= 2; }, {&ana, &bo})) << "Ana hears of Bo";

    // Every wait is for its own message: a relay echoes each message to its
    // sender too, and those echoes may come in late on a busy machine.
    auto text = [](const char* words) {
        return [words](const NetDecodedMessage& m) { return std::string(m.text.c_str()) == words; };
    };
    auto data = [](std::int32_t type) { return [type](const NetDecodedMessage& m) { return m.code == type; }; };
    auto logged = [&](const char* entry) { return std::find(log.begin(), log.end(), entry) != log.end(); };

    // Ana to everybody: Bo gets the relay, the host's game is told, and the
    // relay reaches Ana too (her own layer drops it).
    Bytes hello;
    NetworkProtocol::EncodeText(2, 1, "hi all", hello);
    ana.SendStream(kNetText, hello);
    ASSERT_TRUE(Pump(
        [&]() { return CountDecoded(bo, kNetText, text("hi all")) > 0 && CountDecoded(ana, kNetText, text("hi all")) > 0; },
        {&ana, &bo}));
    Frame relayed;
    bo.Take(kNetText, relayed);
    EXPECT_EQ(hello, relayed.payload);
    EXPECT_TRUE(logged("6 Ana: hi all"));

    // Data of size 0 arrives with a null pointer; unreliable data too.
    Bytes payload;
    NetworkProtocol::EncodeData(2, 1, 7, 0, nullptr, payload);
    ana.SendStream(kNetData, payload);
    ASSERT_TRUE(Pump([&]() { return CountDecoded(bo, kNetData, data(7)) > 0; }, {&ana, &bo}));
    EXPECT_TRUE(logged("7 type 7 size 0 null from Ana"));
    const char bytes[] = {1, 2, 3, 4};
    NetworkProtocol::EncodeData(3, 1, 9, 4, bytes, payload);
    bo.SendDatagram(kNetData, payload, hostAddress);
    ASSERT_TRUE(Pump([&]() { return CountDecoded(ana, kNetData, data(9)) > 0; }, {&ana, &bo}));
    EXPECT_TRUE(logged("7 type 9 size 4 data from Bo"));

    // The host's own messages: to a group, then to one player. Both go to
    // Bo on his one connection, in order: once he has the text, data sent
    // to him before it would be here too.
    Core::Pointer<QuillGroup> pair(new QuillGroup("pair", nullptr));
    pair->AddPlayer(PlayerNamed("Ana"));
    ASSERT_TRUE(net->CreateGroup(pair.Get()));
    ASSERT_TRUE(net->SendDataMessage(true, 5, 4, bytes, pair.Get(), false));
    ASSERT_TRUE(net->SendTextMessageToPlayer(true, "just you", PlayerNamed("Bo"), false));
    ASSERT_TRUE(Pump(
        [&]() { return CountDecoded(bo, kNetText, text("just you")) > 0 && CountDecoded(ana, kNetData, data(5)) > 0; },
        {&ana, &bo}));
    EXPECT_EQ(0, CountDecoded(bo, kNetData, data(5))) << "Bo is not in the group";
}

TEST_F(HostSession, RemoteKeysMouseAndPingsReachTheHost)
{
    StartHost();
    RawPeer ana;
    // Ana's record claims another machine's address and the host flag: she
    // is reached where her connection came from all the same, and does not
    // host.
    const sockaddr_in elsewhere = NetTest::Loopback(9);
    ASSERT_EQ(2, Join(ana, "Ana", "", &elsewhere));
    QuillPlayer* player = PlayerNamed("Ana");
    ASSERT_NE(nullptr, player);
    EXPECT_FALSE(player->IsHost());
    EXPECT_EQ(NetworkAddress(ana.LocalAddress()), player->GetAddress());
    Input::Keyboard* keys = player->GetKeyboard();

    // A held key reads as held in the frame after its message; without a
    // further message the next per-frame reset clears it.
    ana.SendDatagram(kNetKeyboardState, KeyState(2, 30), hostAddress);
    ASSERT_TRUE(Pump([&]() { return keys->IsPressed(30); }, {&ana}));
    Step();
    EXPECT_FALSE(keys->IsPressed(30));

    Input::MouseStateRecord mouse = {};
    mouse.x = 120;
    mouse.y = 45;
    mouse.buttons[0].pressed = 1;
    Bytes mousePayload;
    NetworkProtocol::EncodeInputState(2, &mouse, sizeof mouse, mousePayload);
    ana.SendDatagram(kNetMouseState, mousePayload, hostAddress);
    ASSERT_TRUE(Pump([&]() { return player->GetMouse()->GetPositionX() == 120; }, {&ana}));
    EXPECT_EQ(45, player->GetMouse()->GetPositionY());
    EXPECT_TRUE(player->GetMouse()->IsPressed(0));

    // Every frame the host asks; the answer sets the player's ping.
    Frame ping;
    ASSERT_TRUE(Pump([&]() { return ana.Take(kNetPingRequest, ping); }, {&ana}));
    EXPECT_EQ(U32s({1}), ping.payload) << "the host player's id";
    EXPECT_EQ(hostAddress.sin_port, ping.from.sin_port) << "from the host's address";
    EXPECT_EQ(0.0, player->GetPingTime()) << "never answered";
    ana.SendDatagram(kNetPingReply, U32s({2}), hostAddress);
    ASSERT_TRUE(Pump([&]() { return player->GetPingTime() > 0.0; }, {&ana}));
}

TEST_F(HostSession, PlayersWhoLeaveAreRemovedAndAnnounced)
{
    StartHost();
    RawPeer ana, bo;
    ASSERT_EQ(2, Join(ana, "Ana"));
    ASSERT_EQ(3, Join(bo, "Bo"));
    ana.CloseStream();
    ASSERT_TRUE(Pump([&]() { return bo.Count(kNetPlayerLeft) > 0; }, {&bo}));
    Frame left;
    bo.Take(kNetPlayerLeft, left);
    NetDecodedMessage m;
    ASSERT_TRUE(NetworkProtocol::Decode(kNetPlayerLeft, left.payload.data(), left.payload.size(), m));
    EXPECT_EQ(2u, m.player.id);
    EXPECT_EQ(nullptr, PlayerNamed("Ana"));
    EXPECT_EQ(2u, net->GetSessionPlayersNumber());
    EXPECT_EQ("5 Ana", log.back());

    // The host shutting down closes the connection that is left.
    net->Shutdown();
    ASSERT_TRUE(NetTest::PumpUntil([&]() { bo.Poll(); }, [&]() { return bo.StreamClosed(); }));
}

// Every notice of a session goes nowhere without a callback: a join is
// accepted, texts, data and leaving players are handled all the same.
TEST_F(HostSession, AHostWithoutACallbackServesItsPlayers)
{
    StartHost(4, "", false);
    RawPeer ana, bo;
    ASSERT_EQ(2, Join(ana, "Ana"));
    ASSERT_EQ(3, Join(bo, "Bo"));
    Bytes text;
    NetworkProtocol::EncodeText(2, 1, "anyone?", text);
    ana.SendStream(kNetText, text);
    const char bytes[] = {1, 2};
    Bytes data;
    NetworkProtocol::EncodeData(2, 1, 4, 2, bytes, data);
    ana.SendStream(kNetData, data);
    ASSERT_TRUE(Pump([&]() { return bo.Count(kNetText) > 0 && bo.Count(kNetData) > 0; }, {&ana, &bo}));
    EXPECT_TRUE(net->SendTextMessage(true, "from the host", true));
    ana.CloseStream();
    ASSERT_TRUE(Pump([&]() { return bo.Count(kNetPlayerLeft) > 0; }, {&bo}));
    EXPECT_EQ(2u, net->GetSessionPlayersNumber());
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(net->Shutdown());
}

TEST_F(HostSession, HostileMessagesChangeNothingAndTheHonestPeerIsStillServed)
{
    StartHost();
    RawPeer ana, bo;
    ASSERT_EQ(2, Join(ana, "Ana"));
    ASSERT_EQ(3, Join(bo, "Bo"));
    QuillPlayer* anaPlayer = PlayerNamed("Ana");
    Core::Pointer<GameObject> hostObject(new GameObject());
    ASSERT_TRUE(net->AddNetObject(hostObject.Get(), 0, nullptr));
    const std::uint32_t objectId = static_cast<std::uint32_t>(hostObject->GetNetworkIdentity()->GetID());
    RawPeer stranger;
    ASSERT_TRUE(stranger.OpenDatagram());
    RawPeer intruder;
    ASSERT_TRUE(intruder.Connect(hostAddress));

    struct Case {
        const char* what;
        std::function<void()> send;
    };
    Bytes shortJoin;
    {
        NetPlayerRecord r;
        r.name = "Eve";
        NetworkProtocol::EncodeJoinRequest("", r, shortJoin);
        shortJoin.resize(shortJoin.size() - 3);
    }
    Bytes secondJoin;
    {
        NetPlayerRecord r;
        r.name = "Ana2";
        NetworkProtocol::EncodeJoinRequest("", r, secondJoin);
    }
    Bytes spoofedText;
    NetworkProtocol::EncodeText(3, 1, "I am Bo", spoofedText);
    Bytes overlongData = U32s({2, 1, 0, 1000});
    Bytes partialKeys = KeyState(2, 30);
    partialKeys.pop_back();
    Bytes group;
    NetworkProtocol::EncodeCreateGroup(3, 40, "bogus", {2, 3}, group);
    const std::vector<Case> cases = {
        {"stream header shorter than itself", [&]() { intruder.SendStreamRaw({1, 0, 0, 0, 4, 0, 0, 0}); }},
        {"truncated join request", [&]() { bo.SendStream(kNetJoinRequest, shortJoin); }},
        {"join request by datagram", [&]() { stranger.SendDatagram(kNetJoinRequest, secondJoin, hostAddress); }},
        {"empty datagram", [&]() { stranger.SendDatagramRaw({}, hostAddress); }},
        {"datagram shorter than a header", [&]() { stranger.SendDatagramRaw({14, 0, 0}, hostAddress); }},
        {"datagram shorter than its header says",
         [&]() { stranger.SendDatagramRaw({14, 0, 0, 0, 100, 0, 0, 0, 2, 0, 0, 0}, hostAddress); }},
        {"keys for Ana from a stranger's address",
         [&]() { stranger.SendDatagram(kNetKeyboardState, KeyState(2, 31), hostAddress); }},
        {"keys for Ana sent by Bo", [&]() { bo.SendDatagram(kNetKeyboardState, KeyState(2, 32), hostAddress); }},
        {"key index beyond the table", [&]() { ana.SendDatagram(kNetKeyboardState, KeyState(2, 0, 300), hostAddress); }},
        {"partial key record", [&]() { ana.SendDatagram(kNetKeyboardState, partialKeys, hostAddress); }},
        {"text claiming to be Bo", [&]() { ana.SendStream(kNetText, spoofedText); }},
        {"data size beyond the payload", [&]() { ana.SendStream(kNetData, overlongData); }},
        {"group owned by someone else", [&]() { ana.SendStream(kNetCreateGroup, group); }},
        {"destroying the host's object", [&]() { ana.SendStream(kNetDestroyObject, U32s({1, objectId})); }},
        {"destroying it in the owner's name", [&]() { bo.SendStream(kNetDestroyObject, U32s({1, objectId})); }},
        {"ping reply for another player", [&]() { bo.SendDatagram(kNetPingReply, U32s({2}), hostAddress); }},
        {"unknown message type", [&]() { ana.SendStream(99, U32s({2})); }},
        {"negative message type", [&]() { stranger.SendDatagram(-5, U32s({2}), hostAddress); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        ana.Received().clear();
        c.send();
        // Some frames pass for the message to arrive and be handled; a
        // spoofed key would show in the frame after it arrived.
        bool keySpoofed = false;
        for (int i = 0; i < 20; ++i) {
            Step();
            keySpoofed = keySpoofed || anaPlayer->GetKeyboard()->IsPressed(31) ||
                         anaPlayer->GetKeyboard()->IsPressed(32);
            poll(nullptr, 0, 1);
        }
        EXPECT_FALSE(keySpoofed);
        ana.Poll();
        bo.Poll();
        EXPECT_EQ(3u, net->GetSessionPlayersNumber());
        EXPECT_EQ(anaPlayer, PlayerNamed("Ana"));
        EXPECT_EQ(nullptr, net->QueryGroup(Core::String("bogus"), PlayerNamed("Bo")));
        EXPECT_EQ(hostObject.Get(), net->FindNetObject(1, objectId));
        for (const std::string& entry : log)
            EXPECT_TRUE(entry.compare(0, 1, "6") != 0 && entry.compare(0, 1, "7") != 0) << entry;
        EXPECT_EQ(0, bo.Count(kNetJoinReply));
        EXPECT_EQ(0, stranger.Count(kNetJoinReply));
    }
    // One connection holds one player: a second join on it is refused.
    ana.Received().clear();
    ana.SendStream(kNetJoinRequest, secondJoin);
    ASSERT_TRUE(Pump([&]() { return ana.Count(kNetJoinReply) > 0; }, {&ana}));
    Frame refused;
    ana.Take(kNetJoinReply, refused);
    EXPECT_EQ(U32s({static_cast<std::uint32_t>(kNetJoinIdTaken)}), refused.payload);
    EXPECT_EQ(3u, net->GetSessionPlayersNumber());

    // Ana is still served: her text is relayed, her keys count.
    Bytes text;
    NetworkProtocol::EncodeText(2, 1, "still here", text);
    ana.SendStream(kNetText, text);
    ASSERT_TRUE(Pump([&]() { return bo.Count(kNetText) > 0; }, {&ana, &bo}));
    ana.SendDatagram(kNetKeyboardState, KeyState(2, 33), hostAddress);
    ASSERT_TRUE(Pump([&]() { return anaPlayer->GetKeyboard()->IsPressed(33); }, {&ana}));
}

TEST_F(HostSession, ComponentEntriesAreKeptPerObjectOnlyWhileHosting)
{
    Core::Pointer<GameObject> crate(new GameObject());
    Core::Pointer<GameObject> barrel(new GameObject());
    std::int32_t x = 0, y = 0, z = 0;
    const auto entry = [](GameObject* object, const std::vector<std::int32_t*>& blocks) {
        Core::Pointer<QuillObjectComponent> made(new QuillObjectComponent(object));
        for (std::int32_t* block : blocks)
            made->AddComponent(new QuillComponent(block, sizeof *block, false, 0));
        return made;
    };
    EXPECT_FALSE(net->RegisterObjectComponents(entry(crate.Get(), {&x}).Get())) << "no session";
    StartHost();

    // A second entry for the crate gives its new blocks to the first.
    const struct {
        GameObject* object;
        std::vector<std::int32_t*> blocks;
        std::size_t entries;
        std::size_t crateBlocks;
        std::uint32_t crateBytes;
    } kRows[] = {
        {crate.Get(), {&x}, 1, 1, 4},
        {crate.Get(), {&x, &y}, 1, 2, 8},
        {barrel.Get(), {&z}, 2, 2, 8},
        {crate.Get(), {&z}, 2, 3, 12},
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.entries);
        EXPECT_TRUE(net->RegisterObjectComponents(entry(row.object, row.blocks).Get()));
        ASSERT_EQ(net->GetObjectComponents().size(), row.entries);
        const QuillObjectComponent& first = *net->GetObjectComponents()[0];
        EXPECT_EQ(first.GetObject(), crate.Get());
        EXPECT_EQ(first.GetCount(), row.crateBlocks);
        EXPECT_EQ(first.GetTotalSize(), row.crateBytes);
    }
    EXPECT_FALSE(net->RegisterObjectComponents(nullptr));

    EXPECT_TRUE(net->Shutdown());
    EXPECT_TRUE(net->GetObjectComponents().empty()) << "the session's entries go with it";
}

// Only a wrong password makes its machine wait, for one fixed time. Joins
// from that machine meanwhile are held, not refused: heard together when the
// wait ends and answered for what they are, so a player behind the same
// address as a guesser waits at most that long, and each connection held
// makes at most one guess per wait. A full session or the game's refusal is
// no guess and starts no wait.
TEST_F(HostSession, OnlyAWrongPasswordMakesItsMachineWaitAndOnlyOnce)
{
    double now = 1000.0;
    net->SetClock([&now]() { return now; });
    net->GetLimits().refusalDelayMs = 1000;
    StartHost(3, "pw");
    std::vector<std::unique_ptr<RawPeer>> peers;
    auto send = [&](const char* name, const char* password) -> RawPeer& {
        peers.emplace_back(new RawPeer());
        EXPECT_TRUE(SendJoin(*peers.back(), name, password));
        return *peers.back();
    };
    auto held = [&](std::size_t count, std::vector<RawPeer*> waiting) {
        EXPECT_TRUE(Pump([&]() { return net->GetHeldJoinsNumber() == count; }, waiting));
        for (RawPeer* peer : waiting)
            EXPECT_EQ(0, peer->Count(kNetJoinReply)) << "held joins are not answered inside the wait";
    };

    EXPECT_EQ(kNetJoinWrongPassword, JoinReply(send("Eve", "guess")));
    now = 1500.0;
    RawPeer& vic = send("Vic", "pw");
    RawPeer& eve = send("Eve", "guess 2");
    held(2, {&vic, &eve});
    now = 1999.0;
    held(2, {&vic, &eve});
    now = 2000.0;
    EXPECT_EQ(2, JoinReply(vic)) << "heard when the wait ends, not refused for Eve's guess";
    EXPECT_EQ(kNetJoinWrongPassword, JoinReply(eve));

    // Eve's second guess started the next wait: a join inside it is held,
    // then answered for what it is, here the game's refusal.
    now = 2500.0;
    acceptJoins = false;
    RawPeer& zed = send("Zed", "pw");
    held(1, {&zed});
    now = 3000.0;
    EXPECT_EQ(kNetJoinRefusedByGame, JoinReply(zed));
    acceptJoins = true;
    EXPECT_EQ(4, JoinReply(send("Zed", "pw"))) << "the game's refusal is no guess (id 3 was his)";
    EXPECT_EQ(kNetJoinSessionFull, JoinReply(send("Amy", "wrong"))) << "full, whatever the password";
    EXPECT_EQ(0u, net->GetHeldJoinsNumber());

    // A full session is no guess: once a player leaves, Amy is heard at once.
    QuillPlayer* leaving = PlayerNamed("Zed");
    ASSERT_NE(nullptr, leaving);
    for (auto& p : peers)
        if (NetworkAddress(p->LocalAddress()) == leaving->GetAddress())
            p->CloseStream();
    ASSERT_TRUE(Pump([&]() { return PlayerNamed("Zed") == nullptr; }, {}));
    EXPECT_EQ(5, JoinReply(send("Amy", "pw")));
    EXPECT_EQ(3u, net->GetSessionPlayersNumber());
}

// A held join whose connection closes is forgotten, not answered later.
TEST_F(HostSession, AHeldJoinWhoseConnectionClosesIsForgotten)
{
    double now = 1000.0;
    net->SetClock([&now]() { return now; });
    StartHost(3, "pw");
    RawPeer eve;
    EXPECT_EQ(kNetJoinWrongPassword, Join(eve, "Eve", "guess"));
    RawPeer vic;
    ASSERT_TRUE(SendJoin(vic, "Vic", "pw"));
    ASSERT_TRUE(Pump([&]() { return net->GetHeldJoinsNumber() == 1; }, {&vic}));
    vic.CloseStream();
    ASSERT_TRUE(Pump([&]() { return net->GetHeldJoinsNumber() == 0; }, {}));
    now = 2000.0;
    Step();
    EXPECT_EQ(1u, net->GetSessionPlayersNumber()) << "nobody joined for a closed connection";
}

// Strangers that flood the host with small messages before they join are
// closed at the first one that is not a join request, before anything of
// theirs waits for delivery; a newcomer's join is answered meanwhile.
TEST_F(HostSession, StrangersFloodingBeforeJoiningAreClosedAndJoinsAreStillAnswered)
{
    net->GetNetworkSettings().admitTimeoutMs = 600000;
    StartHost();
    const int kStrangers = 6;
    Bytes text;
    NetworkProtocol::EncodeText(0, 1, "flood", text);
    const Bytes one = NetTest::Framed(kNetText, text);
    Bytes flood;
    for (int i = 0; i < 2000; ++i)
        flood.insert(flood.end(), one.begin(), one.end());
    std::vector<std::unique_ptr<RawPeer>> strangers;
    std::vector<RawPeer*> polled;
    for (int i = 0; i < kStrangers; ++i) {
        strangers.emplace_back(new RawPeer());
        ASSERT_TRUE(strangers.back()->Connect(hostAddress));
        strangers.back()->SendStreamRaw(flood);
        polled.push_back(strangers.back().get());
    }
    RawPeer newcomer;
    EXPECT_EQ(2, Join(newcomer, "Nia"));
    EXPECT_TRUE(Pump(
        [&]() {
            return std::all_of(polled.begin(), polled.end(), [](RawPeer* p) { return p->StreamClosed(); });
        },
        polled));
    const Network::QueuedMessages::Counts counts = net->GetEngineSession()->GetQueuedMessages();
    EXPECT_LE(counts.peakEvents, kStrangers + 1) << "a join request each at most";
    EXPECT_EQ(2u, net->GetSessionPlayersNumber());
    EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const std::string& e) { return e.find("flood") != std::string::npos; }));
}

// A member's texts and data that the host relays are charged to that member
// while they wait for a slow reader: past its share they are dropped, and
// the reader, busy a while (a level load), keeps its place. Group names and
// groups per member are bounded.
TEST_F(HostSession, RelaysAreChargedToTheirSenderNeverToTheRecipient)
{
    net->GetNetworkSettings().maxQueuedSendBytes = 1 << 20;
    net->GetLimits().relayShareBytes = 1 << 20;
    // Nobody here answers pings.
    net->GetLimits().pingTimeoutMs = 600000;
    StartHost();
    RawPeer ana, bo;
    ASSERT_EQ(2, Join(ana, "Ana"));
    ASSERT_EQ(3, Join(bo, "Bo"));
    ASSERT_TRUE(Pump([&]() { return ana.Count(kNetPlayerJoined) >= 2; }, {&ana}));

    // 1 MB blocks to everybody while Bo does not read: loopback takes for a
    // stream nobody reads about what the host's send buffer grows to (4 MB
    // on a stock system), so that the later blocks wait on her share; then a
    // group, which the host makes once it has handled the data before it.
    const int kBlocks = 12;
    const std::vector<char> block(1 << 20, 'd');
    Bytes payload;
    for (int i = 0; i < kBlocks; ++i) {
        NetworkProtocol::EncodeData(2, 1, 9, static_cast<std::uint32_t>(block.size()), block.data(), payload);
        ana.SendStream(kNetData, payload);
    }
    NetworkProtocol::EncodeCreateGroup(2, 70, std::string(65, 'n').c_str(), {2, 3}, payload);
    ana.SendStream(kNetCreateGroup, payload);
    NetworkProtocol::EncodeCreateGroup(2, 71, "pair", {2, 3}, payload);
    ana.SendStream(kNetCreateGroup, payload);
    ASSERT_TRUE(Pump([&]() { return net->QueryGroup(71u, PlayerNamed("Ana")) != nullptr; }, {&ana}));
    EXPECT_EQ(nullptr, net->QueryGroup(70u, PlayerNamed("Ana"))) << "a name longer than 64 bytes";
    const auto relayed = static_cast<int>(std::count(log.begin(), log.end(), "7 type 9 size 1048576 data from Ana"));
    EXPECT_GE(relayed, 1);
    EXPECT_LT(relayed, kBlocks) << "past her share";
    ASSERT_NE(nullptr, PlayerNamed("Bo")) << "Bo is not dropped for what Ana sent";
    EXPECT_FALSE(bo.StreamClosed());

    // Bo reads again: every relayed message comes whole, and he is served.
    ASSERT_TRUE(Pump([&]() { return bo.Count(kNetData) == relayed; }, {&ana, &bo})) << bo.Count(kNetData) << " of " << relayed << " closed " << bo.StreamClosed() << " queued " << net->GetEngineSession()->GetQueuedSendBytes();
    ASSERT_TRUE(net->SendTextMessageToPlayer(true, "still yours", PlayerNamed("Bo"), false));
    ASSERT_TRUE(Pump([&]() { return bo.Count(kNetText) > 0; }, {&ana, &bo}));
    EXPECT_EQ(bo.Count(kNetData), relayed);
    EXPECT_EQ(0, PlayerNamed("Ana")->GetRelayShare()->GetBytes()) << "nothing of hers waits";
    EXPECT_EQ(0, net->GetEngineSession()->GetQueuedSendBytes());
}

// A relay reaches every member of its group or none: a copy that waits for
// one slow reader leaves no other member without it, and the next, past the
// sender's share, goes to nobody, the host's game included.
TEST_F(HostSession, ARelayReachesEveryMemberOrNone)
{
    net->GetLimits().relayShareBytes = 64 * 1024;
    net->GetLimits().pingTimeoutMs = 600000;
    StartHost();
    RawPeer ana, bo;
    ASSERT_EQ(2, Join(ana, "Ana"));
    ASSERT_EQ(3, Join(bo, "Bo"));
    ASSERT_TRUE(Pump([&]() { return ana.Count(kNetPlayerJoined) >= 2; }, {&ana}));

    // Ana stops reading until many of the host's own messages for her wait
    // in its queue, more than her stream will take while she does not read.
    const long long kWaiting = 256 * 1024;
    const std::vector<char> fill(16 * 1024, 'f');
    for (int i = 0; i < 4096 && net->GetEngineSession()->GetQueuedSendBytes() < kWaiting; ++i)
        ASSERT_TRUE(net->SendDataMessageToPlayer(true, 5, static_cast<std::uint32_t>(fill.size()), fill.data(),
                                                 PlayerNamed("Ana"), false));
    ASSERT_GE(net->GetEngineSession()->GetQueuedSendBytes(), kWaiting);

    // Two blocks of more than half her share each to everybody: her own copy
    // of the first waits behind them; then a group, made once the host has
    // handled both.
    const std::vector<char> block(48 * 1024, 'd');
    Bytes payload;
    NetworkProtocol::EncodeData(2, 1, 9, static_cast<std::uint32_t>(block.size()), block.data(), payload);
    ana.SendStream(kNetData, payload);
    ana.SendStream(kNetData, payload);
    NetworkProtocol::EncodeCreateGroup(2, 71, "mark", {2}, payload);
    ana.SendStream(kNetCreateGroup, payload);
    ASSERT_TRUE(Pump([&]() { return net->QueryGroup(71u, PlayerNamed("Ana")) != nullptr; }, {&bo}));
    EXPECT_EQ(1, std::count(log.begin(), log.end(), "7 type 9 size 49152 data from Ana"));

    auto blocks = [](const NetDecodedMessage& m) { return m.code == 9; };
    EXPECT_TRUE(Pump([&]() { return CountDecoded(bo, kNetData, blocks) == 1; }, {&bo})) << "Bo is a member too";
    EXPECT_TRUE(Pump(
        [&]() {
            return CountDecoded(ana, kNetData, blocks) == 1 && net->GetEngineSession()->GetQueuedSendBytes() == 0;
        },
        {&ana, &bo}));
    EXPECT_EQ(1, CountDecoded(bo, kNetData, blocks));
    EXPECT_EQ(0, PlayerNamed("Ana")->GetRelayShare()->GetBytes());
}

// Connections that never send a join go after the time-out, and one that
// announces more than a join request holds is closed at once.
TEST_F(HostSession, ConnectionsThatDoNotJoinAreClosed)
{
    net->GetNetworkSettings().admitTimeoutMs = 200;
    StartHost();
    RawPeer ana, idle, greedy;
    ASSERT_EQ(2, Join(ana, "Ana"));
    ASSERT_TRUE(idle.Connect(hostAddress));
    ASSERT_TRUE(greedy.Connect(hostAddress));
    Bytes announced(8 + 1000, 0);
    const std::int32_t header[2] = {kNetJoinRequest, 4 * 1024 * 1024};
    std::memcpy(announced.data(), header, sizeof header);
    greedy.SendStreamRaw(announced);
    ASSERT_TRUE(Pump([&]() { return greedy.StreamClosed(); }, {&greedy}));
    ASSERT_TRUE(Pump([&]() { return idle.StreamClosed(); }, {&idle, &ana}));
    // Ana joined before the idle one came: her time was up too, and she stays.
    EXPECT_FALSE(ana.StreamClosed());
    EXPECT_NE(nullptr, PlayerNamed("Ana"));
    EXPECT_EQ(2u, net->GetSessionPlayersNumber());
}

TEST_F(HostSession, GroupsAreBoundedPerPlayerAndGoWithTheirOwner)
{
    net->GetLimits().maxGroupsPerPlayer = 3;
    StartHost();
    RawPeer ana, bo;
    ASSERT_EQ(2, Join(ana, "Ana"));
    ASSERT_EQ(3, Join(bo, "Bo"));
    Core::Pointer<QuillPlayer> anaPlayer(PlayerNamed("Ana"));
    QuillPlayer* boPlayer = PlayerNamed("Bo");
    Bytes payload;
    NetworkProtocol::EncodeCreateGroup(3, 50, "bo's", {2, 3}, payload);
    bo.SendStream(kNetCreateGroup, payload);
    for (std::uint32_t id = 100; id < 110; ++id) {
        NetworkProtocol::EncodeCreateGroup(2, id, "ana's", {2, 3}, payload);
        ana.SendStream(kNetCreateGroup, payload);
    }
    NetworkProtocol::EncodeCreateGroup(2, 100, "again", {2}, payload);
    ana.SendStream(kNetCreateGroup, payload);
    // Texts after the groups on each stream: handled once the groups are.
    NetworkProtocol::EncodeText(2, 1, "ana done", payload);
    ana.SendStream(kNetText, payload);
    NetworkProtocol::EncodeText(3, 1, "bo done", payload);
    bo.SendStream(kNetText, payload);
    auto logged = [&](const char* entry) { return std::find(log.begin(), log.end(), entry) != log.end(); };
    ASSERT_TRUE(Pump([&]() { return logged("6 Ana: ana done") && logged("6 Bo: bo done"); }, {&ana, &bo}));

    auto anaGroups = [&]() {
        int n = 0;
        for (std::uint32_t id = 100; id < 110; ++id)
            n += net->QueryGroup(id, anaPlayer.Get()) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(3, anaGroups());
    ASSERT_NE(nullptr, net->QueryGroup(100, anaPlayer.Get()));
    EXPECT_EQ("ana's", std::string(net->QueryGroup(100, anaPlayer.Get())->GetName().c_str())) << "an id is made once";
    QuillGroup* bos = net->QueryGroup(50, boPlayer);
    ASSERT_NE(nullptr, bos);
    EXPECT_TRUE(bos->Contains(anaPlayer.Get()));

    ana.CloseStream();
    ASSERT_TRUE(Pump([&]() { return PlayerNamed("Ana") == nullptr; }, {&bo}));
    EXPECT_EQ(0, anaGroups()) << "her groups went with her";
    ASSERT_EQ(bos, net->QueryGroup(50, boPlayer));
    EXPECT_FALSE(bos->Contains(anaPlayer.Get())) << "and her place in the others";
    EXPECT_EQ(1, bos->GetSize());
}

// A player whose process stopped keeps its connection open; only its
// silence to the pings tells, and after 10 s (by default) it is dropped.
TEST_F(HostSession, PlayersWhosePingsGoUnansweredAreDropped)
{
    double now = 0.0;
    net->SetClock([&now]() { return now; });
    StartHost();
    RawPeer ana, bo;
    ASSERT_EQ(2, Join(ana, "Ana"));
    ASSERT_EQ(3, Join(bo, "Bo"));
    ASSERT_TRUE(Pump([&]() { return ana.Count(kNetPingRequest) > 0; }, {&ana, &bo}));

    now = 6000.0;
    ana.SendDatagram(kNetPingReply, U32s({2}), hostAddress);
    ASSERT_TRUE(Pump([&]() { return PlayerNamed("Ana")->GetLastHeardMs() == 6000.0; }, {&ana, &bo}));
    now = 9999.0;
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_NE(nullptr, PlayerNamed("Bo")) << "not yet 10 s";

    now = 10000.0;
    ASSERT_TRUE(Pump([&]() { return PlayerNamed("Bo") == nullptr; }, {&ana, &bo}));
    EXPECT_NE(nullptr, PlayerNamed("Ana")) << "she answered at 6 s";
    EXPECT_TRUE(std::find(log.begin(), log.end(), "5 Bo") != log.end());
    EXPECT_TRUE(Pump([&]() { return bo.StreamClosed(); }, {&ana, &bo})) << "its slot and connection are free";
    EXPECT_TRUE(Pump([&]() { return ana.Count(kNetPlayerLeft) > 0; }, {&ana})) << "the others hear of it";
}
