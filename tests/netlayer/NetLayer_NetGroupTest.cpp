// A group made by a client reaches the host and the other players: this
// process hosts with a layer and has a second client made of plain sockets;
// a child process joins with a layer of its own (one layer is current per
// process), makes a group of itself and the other client and writes to it.
// Every wait is bounded in passes and time.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "NetLayer_RawPeer.h"
#include "netlayer/NetLayer_NetMessage.h"
#include "netlayer/NetLayer_NetworkProtocol.h"
#include "netlayer/NetLayer_QuillNet.h"

using namespace Quillworks;
using NetTest::Frame;
using NetTest::RawPeer;

namespace {

const float kStep = 1.0f / 60.0f;

void Loopback(QuillNet& net)
{
    NetworkSettings& s = net.GetNetworkSettings();
    s.hostAddress = "127.0.0.1";
    s.broadcastAddress = "127.255.255.255";
    s.bindAddress = "127.0.0.1";
    s.receiveTimeoutMs = 3000;
}

// Nobody listens on these; distinct per process.
std::uint16_t BroadcastPort(int offset) { return static_cast<std::uint16_t>(45000 + (getpid() + offset) % 2000); }

// Bytes from a pipe within `ms`.
bool ReadWithin(int fd, void* out, std::size_t length, int ms)
{
    pollfd ready = {fd, POLLIN, 0};
    return poll(&ready, 1, ms) == 1 && read(fd, out, length) == static_cast<ssize_t>(length);
}

// The child: joins the host at the address read from `in`, makes the group
// "pair" of itself and Bo, writes to it, and then keeps its session up
// until `in` says to stop. The exit code names the stage that failed.
int RunClient(int in, int out)
{
    sockaddr_in host = {};
    if (!ReadWithin(in, &host, sizeof host, 20000))
        return 10;
    QuillNet net;
    Loopback(net);
    if (!net.Start(false, [](NetMessage*) { return true; }, "", "", 5, 3, 60, BroadcastPort(1), 0))
        return 11;
    if (!net.Join("Cid", NetworkAddress(host), ""))
        return 12;
    const auto framesUntil = [&](const std::function<bool()>& done) {
        return NetTest::PumpUntil([&]() { net.Update(kStep); }, done);
    };
    if (!framesUntil([&]() { return net.QueryPlayer(Core::String("Bo")) != nullptr; }))
        return 13;
    Core::Pointer<QuillGroup> pair(new QuillGroup("pair", nullptr));
    pair->AddPlayer(net.GetLocalPlayer());
    pair->AddPlayer(net.QueryPlayer(Core::String("Bo")));
    if (!net.CreateGroup(pair.Get()))
        return 14;
    if (!net.SendTextMessage(true, "hello pair", pair.Get(), false))
        return 15;
    const std::uint32_t id = pair->GetID();
    if (write(out, &id, sizeof id) != sizeof id)
        return 16;
    char stop = 0;
    framesUntil([&]() { return ReadWithin(in, &stop, 1, 0) || !net.IsNetworkGame(); });
    net.Shutdown();
    return 0;
}

} // namespace

TEST(NetGroup, AGroupAClientMakesIsKnownToTheHostAndCarriesItsTextsToTheMembers)
{
    int toChild[2];
    int fromChild[2];
    ASSERT_EQ(0, pipe(toChild));
    ASSERT_EQ(0, pipe(fromChild));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(toChild[1]);
        close(fromChild[0]);
        const int stage = RunClient(toChild[0], fromChild[1]);
        if (stage)
            std::fprintf(stderr, "client failed at stage %d\n", stage);
        _exit(stage);
    }
    close(toChild[0]);
    close(fromChild[1]);

    std::vector<int> kinds;
    QuillNet net;
    Loopback(net);
    bool ok = net.Start(true,
                        [&](NetMessage* m) {
                            kinds.push_back(m->GetKind());
                            return true;
                        },
                        "arena", "", 5, 3, 60, BroadcastPort(0), 0) &&
              net.Host("Hal", 4, 1, 0.25f);
    EXPECT_TRUE(ok) << "hosting";
    const sockaddr_in hostAddress = ok ? net.GetLocalPlayer()->GetAddress().GetSockAddr() : sockaddr_in{};

    // Bo joins by hand, then Cid from the child.
    RawPeer bo;
    const auto pump = [&](const std::function<bool()>& done) {
        return NetTest::PumpUntil(
            [&]() {
                net.ResetPlayerKeyboards(kStep);
                net.Update(kStep);
                bo.Poll();
            },
            done);
    };
    if (ok) {
        ok = bo.Connect(hostAddress);
        NetPlayerRecord record;
        record.name = "Bo";
        std::memcpy(record.address.bytes, &bo.LocalAddress(), 16);
        std::vector<std::uint8_t> payload;
        NetworkProtocol::EncodeJoinRequest("", record, payload);
        ok = ok && bo.SendStream(kNetJoinRequest, payload) && pump([&]() { return bo.Count(kNetJoinReply) > 0; });
        EXPECT_TRUE(ok) << "Bo joined";
    }
    if (ok) {
        ok = write(toChild[1], &hostAddress, sizeof hostAddress) == sizeof hostAddress;
        ok = ok && pump([&]() { return net.GetSessionPlayersNumber() == 3; });
        EXPECT_TRUE(ok) << "Cid joined";
    }

    std::uint32_t groupId = 0;
    if (ok) {
        ok = pump([&]() { return ReadWithin(fromChild[0], &groupId, sizeof groupId, 0); });
        EXPECT_TRUE(ok) << "the child made its group";
    }
    if (ok) {
        // The host knows the group under its maker, with both members.
        QuillPlayer* cid = net.QueryPlayer(Core::String("Cid"));
        EXPECT_NE(cid, nullptr);
        QuillGroup* pair = nullptr;
        ok = cid && pump([&]() { return (pair = net.QueryGroup(groupId, cid)) != nullptr; });
        EXPECT_TRUE(ok) << "the host holds the group";
        if (pair) {
            EXPECT_EQ(std::string(pair->GetName().c_str()), "pair");
            EXPECT_EQ(pair->GetOwner(), cid);
            EXPECT_EQ(pair->GetSize(), 2);
            EXPECT_NE(pair->QueryPlayer(Core::String("Bo")), nullptr);
            EXPECT_EQ(net.QueryGroup(groupId, net.GetLocalPlayer()), nullptr) << "another player's group";
        }
        // Bo gets the text addressed to the group; the host, not a member, is not told.
        ok = pump([&]() { return bo.Count(kNetText) > 0; });
        EXPECT_TRUE(ok) << "Bo heard the group";
        Frame text;
        NetDecodedMessage m;
        if (cid && bo.Take(kNetText, text) &&
            NetworkProtocol::Decode(kNetText, text.payload.data(), text.payload.size(), m)) {
            EXPECT_EQ(m.group, groupId);
            EXPECT_EQ(m.sender, cid->GetID());
            EXPECT_EQ(std::string(m.text.c_str()), "hello pair");
        } else {
            ADD_FAILURE() << "no text for the group";
        }
        for (int kind : kinds)
            EXPECT_NE(kind, kNetTextMessage) << "the host is not in the group";
    }

    // The child ends by itself once told; a bounded wait, then it is stopped.
    if (write(toChild[1], "Q", 1) != 1)
        ADD_FAILURE() << "the child could not be told to stop";
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 3000 && done == 0; ++i) {
        net.Update(kStep);
        done = waitpid(child, &status, WNOHANG);
        if (done == 0)
            poll(nullptr, 0, 5);
    }
    if (done == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    close(toChild[1]);
    close(fromChild[0]);
    net.Shutdown();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status)) << "the client's failed stage (see RunClient)";
}
