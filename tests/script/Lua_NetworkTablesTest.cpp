// The network layer's script tables driven by real Lua: a layer hosting on
// loopback with a client made of plain sockets, its players and groups, and
// session advertisements.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "netlayer/NetLayer_RawPeer.h"
#include "netlayer/NetLayer_NetMessage.h"
#include "netlayer/NetLayer_NetworkProtocol.h"
#include "netlayer/NetLayer_QuillNet.h"
#include "script/Lua_ScriptEngine.h"
#include "script/Lua_SharedState.h"

#include <lua.hpp>

using namespace Quillworks;
using NetTest::RawPeer;

namespace {

// Time step of one sixtieth of a second, handed to ResetPlayerKeyboards and Update on every pump
// iteration.
const float kStep = 1.0f / 60.0f;

// Picks a port in 43000..44999 from the process id. For example, pid 12345 gives 43000 + 12345 %
// 2000 = 43345.
std::uint16_t BroadcastPort()
{
    // Nobody listens here; distinct per process.
    return static_cast<std::uint16_t>(43000 + getpid() % 2000);
}

// Collects the keys of the "__methods" table held in the metatable registered under className. A
// missing or non-table field yields an empty set.
std::set<std::string> MethodNames(lua_State* L, const char* className)
{
    std::set<std::string> names;
    luaL_getmetatable(L, className);
    lua_getfield(L, -1, "__methods");
    if (lua_istable(L, -1)) {
        // lua_next needs a nil key to begin; with that key pushed, the table sits at -2.
        lua_pushnil(L);
        while (lua_next(L, -2)) {
            names.insert(lua_tostring(L, -2));
            // Pops only the value, leaving the key on top for the next lua_next call, which pops
            // it when the traversal ends.
            lua_pop(L, 1);
        }
    }
    // Removes the field and the metatable, so the caller's stack is unchanged on both paths.
    lua_pop(L, 2);
    return names;
}

// Every test gets reset player and group id counters, an initialised script engine, and a new
// QuillNet set up for loopback and published to Lua as the global "net".
class NetScript : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Resetting both counters makes the ids the tests expect independent of earlier tests: Hal
        // 1, Ana 2, All_Players group 1, team group 2.
        QuillPlayer::ResetIDCounter();
        QuillGroup::ResetIDCounter();
        Lua::ScriptEngine::Init();
        L = Lua::ScriptEngine::GetLuaState();
        ASSERT_NE(L, nullptr);
        net.reset(new QuillNet());
        NetworkSettings& s = net->GetNetworkSettings();
        s.hostAddress = "127.0.0.1";
        s.broadcastAddress = "127.255.255.255";
        s.bindAddress = "127.0.0.1";
        s.receiveTimeoutMs = 2000;
        net->PushToScript(L);
        lua_setglobal(L, "net");
    }

    void TearDown() override
    {
        if (net)
            net->Shutdown();
        net.reset();
        EXPECT_TRUE(Lua::ScriptEngine::Shutdown());
    }

    void Host()
    {
        // Starts in hosting mode with a handler that accepts every message, the session name
        // "arena" and the per-process broadcast port. It then hosts with the local player "Hal".
        ASSERT_TRUE(net->Start(true, [](NetMessage*) { return true; }, "arena", "", 5, 3, 60, BroadcastPort(), 0));
        ASSERT_TRUE(net->Host("Hal", 4, 1, 0.25f));
    }

    // Repeats one tick (reset keyboards, update by kStep, poll the raw peer) until done returns
    // true. It returns PumpUntil's result so callers can assert on it.
    bool Pump(const std::function<bool()>& done)
    {
        return NetTest::PumpUntil(
            [&]() {
                net->ResetPlayerKeyboards(kStep);
                net->Update(kStep);
                peer.Poll();
            },
            done);
    }

    // The raw peer joins as "Ana"; the reply code.
    int Join()
    {
        // Each failed step returns its own negative value, so ASSERT_EQ(Join(), 2) shows whether
        // connecting, waiting or decoding went wrong.
        if (!peer.Connect(net->GetLocalPlayer()->GetAddress().GetSockAddr()))
            return -100;
        NetPlayerRecord record;
        record.name = "Ana";
        // The join record carries the peer's own socket address as 16 raw bytes.
        std::memcpy(record.address.bytes, &peer.LocalAddress(), 16);
        std::vector<std::uint8_t> payload;
        NetworkProtocol::EncodeJoinRequest("", record, payload);
        peer.SendStream(kNetJoinRequest, payload);
        if (!Pump([&]() { return peer.Count(kNetJoinReply) > 0; }))
            return -101;
        NetTest::Frame reply;
        peer.Take(kNetJoinReply, reply);
        NetDecodedMessage m;
        if (!NetworkProtocol::Decode(kNetJoinReply, reply.payload.data(), reply.payload.size(), m))
            return -102;
        return m.code;
    }

    // Publishes a C++ object to Lua as a global: its script handle is pushed, then popped into the
    // name.
    void Global(const char* name, Core::Object* object)
    {
        object->PushToScript(L);
        lua_setglobal(L, name);
    }

    // Runs text as a chunk and returns the error message, or "" on success. The message is popped
    // so the stack stays balanced, and a non-string error becomes "error".
    std::string Try(const std::string& text)
    {
        if (luaL_loadstring(L, text.c_str()) != 0 || lua_pcall(L, 0, 0, 0) != 0) {
            const char* message = lua_tostring(L, -1);
            std::string out = message ? message : "error";
            lua_pop(L, 1);
            return out;
        }
        return "";
    }

    // The results of a Lua expression list as text, joined by commas
    // ("" for no values).
    std::string Value(const std::string& expressions)
    {
        // pack stores select('#', ...) as n, so trailing nils still count. Three nil results give
        // "nil,nil,nil", while a call that returns nothing gives "".
        const std::string error = Try("local function pack(...) return {n = select('#', ...), ...} end\n"
                                      "local r = pack(" +
                                      expressions +
                                      ")\n"
                                      "local out = {}\n"
                                      "for i = 1, r.n do out[i] = tostring(r[i]) end\n"
                                      "result = table.concat(out, ',')");
        if (!error.empty())
            return "error: " + error;
        // The chunk leaves its answer in the global "result", read back from the same state.
        lua_getglobal(L, "result");
        const std::string out = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
        lua_pop(L, 1);
        return out;
    }

    lua_State* L = nullptr;
    std::unique_ptr<QuillNet> net;
    RawPeer peer;
};

// Compares whole sets, so a method added to or dropped from any of the four class tables fails the
// test.
TEST_F(NetScript, EachClassOffersExactlyItsMethods)
{
    const struct {
        const char* className;
        std::set<std::string> names;
    } kClasses[] = {
        {"QuillNet",
         {"AddBaseNetObject", "RemoveNetObjectsControlledBy", "CreateGroup", "DestroyGroup", "SendTextMessage",
          "SendTextMessageToPlayer", "SendDataMessage", "SendDataMessageToPlayer", "QueryPlayer", "QueryGroup",
          "GetSessionPlayers", "GetSessionPlayersNumber", "GetLocalPlayer", "GetBroadcastTimeOut"}},
        {"QuillPlayer", {"GetName", "IsLocal", "IsHost", "GetID", "GetPingTime"}},
        {"QuillGroup", {"GetName", "GetID", "GetOwner", "AddPlayer", "RemovePlayer", "QueryPlayer", "GetSize"}},
        {"QuillBroadcast",
         {"GetNetworkID", "GetHostName", "GetSessionMaxPlayers", "GetSessionPlayersNumber", "IsPasswordProtected"}},
    };
    for (const auto& row : kClasses)
        EXPECT_EQ(MethodNames(L, row.className), row.names) << row.className;
}

TEST_F(NetScript, AHostingLayerAnswersAboutItsPlayersAndGroups)
{
    // Before a session: nobody.
    EXPECT_EQ(Value("net:GetLocalPlayer(), net:GetSessionPlayers(), net:GetSessionPlayersNumber()"), "nil,nil,0");
    // A join answered with anything but 2 stops the test, and so do the helper's negative failure
    // values.
    Host();
    ASSERT_EQ(Join(), 2);
    // A script-visible group made in C++ with no owner. The rows below fill it, hand it to the
    // session and destroy it.
    Core::Pointer<QuillGroup> pair(new QuillGroup("pair", nullptr));
    Global("pair", pair.Get());

    // The rows run in order against one session and share its state. QueryPlayer(2.9) finds Ana,
    // so a fractional id is cut to 2. An expected "" means the call returned no values, as with a
    // missing argument. Adding Ana twice gives true, then false. DestroyGroup refuses group 1,
    // All_Players.
    const struct {
        const char* expressions;
        const char* expected;
    } kRows[] = {
        {"net:GetSessionPlayersNumber(), #net:GetSessionPlayers()", "2,2"},
        {"net:GetSessionPlayers()[1]:GetName(), net:GetSessionPlayers()[2]:GetID()", "Hal,2"},
        {"net:GetLocalPlayer():IsHost(), net:GetLocalPlayer():IsLocal(), net:GetLocalPlayer():GetPingTime()",
         "true,true,0"},
        {"net:QueryPlayer(2):GetName(), net:QueryPlayer(2.9):GetName(), net:QueryPlayer('Hal'):GetID()",
         "Ana,Ana,1"},
        {"net:QueryPlayer(9), net:QueryPlayer(-1), net:QueryPlayer('nobody')", "nil,nil,nil"},
        {"net:QueryPlayer('Ana'):IsLocal(), net:QueryPlayer('Ana'):IsHost()", "false,false"},
        {"net:QueryPlayer()", ""},
        {"net:QueryGroup(1):GetName(), net:QueryGroup('All_Players'):GetSize()", "All_Players,2"},
        {"net:QueryGroup('All_Players'):GetOwner()", "nil"},
        {"net:GetBroadcastTimeOut()", "0.5"},
        // A group the script fills and hands to the session.
        {"pair:AddPlayer(net:QueryPlayer('Ana')), pair:AddPlayer(net:QueryPlayer(2))", "true,false"},
        {"net:CreateGroup(pair), net:QueryGroup('pair') == pair, net:QueryGroup(pair:GetID()):GetSize()",
         "true,true,1"},
        {"pair:QueryPlayer('Ana') == net:QueryPlayer(2), pair:QueryPlayer(1)", "true,nil"},
        {"net:SendTextMessage(true, 'to the pair', pair, false)", "true"},
        {"net:SendTextMessageToPlayer(false, 'just you', net:QueryPlayer(2))", "true"},
        {"net:SendTextMessage(true, 'everybody')", "true"},
        {"net:SendTextMessage(true)", ""},
        {"net:SendDataMessage(true, 1, 'x')", ""},
        {"net:SendDataMessageToPlayer(true, 1, 'x', net:QueryPlayer(2))", ""},
        {"net:DestroyGroup(pair), net:QueryGroup('pair')", "true,nil"},
        {"net:DestroyGroup(net:QueryGroup(1))", "false"},
    };
    // Each row runs through Value. The three text sends among the rows must later reach the raw
    // client as kNetText frames.
    for (const auto& row : kRows)
        EXPECT_EQ(Value(row.expressions), row.expected) << row.expressions;

    // The texts reached the client.
    ASSERT_TRUE(Pump([&]() { return peer.Count(kNetText) >= 3; }));
}

TEST_F(NetScript, GroupsFindAddAndRemovePlayersByIdOrName)
{
    // Players made outside any session. Only first and second are given ids, so zero and nought
    // share id 0.
    Core::Pointer<QuillPlayer> first(new QuillPlayer("twin", false, false, NetworkAddress()));
    Core::Pointer<QuillPlayer> second(new QuillPlayer("twin", false, false, NetworkAddress()));
    Core::Pointer<QuillPlayer> zero(new QuillPlayer("zero", false, false, NetworkAddress()));
    Core::Pointer<QuillPlayer> nought(new QuillPlayer("nought", false, false, NetworkAddress()));
    first->SetID(4);
    second->SetID(3);
    Core::Pointer<QuillGroup> group(new QuillGroup("team", first.Get()));
    Global("team", group.Get());
    Global("first", first.Get());
    Global("second", second.Get());
    Global("zero", zero.Get());
    Global("nought", nought.Get());

    // The rows share the group, which accepts two players with one name but not two with one id.
    // RemovePlayer('twin') takes second, id 3, leaving first. RemovePlayer(4.5) is cut to 4 and
    // removes first, so the following RemovePlayer(4) fails and only zero remains. Arguments of a
    // wrong type give no values.
    const struct {
        const char* expressions;
        const char* expected;
    } kRows[] = {
        // Group 1 is the layer's own "All_Players".
        {"team:GetName(), team:GetID(), team:GetOwner() == first, team:GetSize()", "team,2,true,0"},
        {"team:AddPlayer(first), team:AddPlayer(second), team:AddPlayer(zero), team:GetSize()", "true,true,true,3"},
        // Another player with id 0 is refused.
        {"team:AddPlayer(nought), team:QueryPlayer(0) == zero", "false,true"},
        {"team:AddPlayer('first')", ""},
        {"team:AddPlayer()", ""},
        {"team:QueryPlayer({})", ""},
        // Of two with the same name the lower id goes first.
        {"team:QueryPlayer('twin') == second, team:RemovePlayer('twin'), team:QueryPlayer('twin') == first",
         "true,true,true"},
        {"team:RemovePlayer(4.5), team:RemovePlayer(4), team:RemovePlayer('nobody'), team:GetSize()",
         "true,false,false,1"},
        {"team:RemovePlayer(true)", ""},
        {"team:RemovePlayer()", ""},
        {"first:GetID(), first:GetName(), first:IsLocal(), first:IsHost()", "4,twin,false,false"},
    };
    for (const auto& row : kRows)
        EXPECT_EQ(Value(row.expressions), row.expected) << row.expressions;
}

TEST_F(NetScript, AdvertisementsAreScriptCopies)
{
    // Each field gets a distinct value so every getter can be told apart: GetHostName reads
    // sessionName and GetNetworkID reads networkId.
    NetAdvertisementRecord record;
    record.maxPlayers = 6;
    record.players = 2;
    record.passwordProtected = true;
    record.sessionName = "arena";
    record.networkId = "KELMIR";
    {
        QuillBroadcast heard(record);
        // The pushed handle is stored as the global "session" before heard is destroyed at the
        // closing brace.
        heard.PushToScript(L);
        lua_setglobal(L, "session");
    }
    // The script's copy outlives the record it was made from.
    EXPECT_EQ(Value("session:GetHostName(), session:GetNetworkID(), session:GetSessionMaxPlayers(), "
                    "session:GetSessionPlayersNumber(), session:IsPasswordProtected()"),
              "arena,KELMIR,6,2,true");
    // Collected copies free their strings (the sanitizer build checks).
    ASSERT_EQ(Try("session = nil; collectgarbage('collect')"), "");
}

TEST_F(NetScript, WrongArgumentsAndGoneObjectsRaiseScriptErrors)
{
    Host();
    Core::Pointer<QuillPlayer> gone(new QuillPlayer("gone", false, false, NetworkAddress()));
    Global("gone", gone.Get());
    // Dropping the last C++ reference leaves the Lua global naming a player that the rows expect
    // to report "destroyed".
    gone = nullptr;

    // Each script must fail with a message that contains its fragment. The last row calls with a
    // dot, passing a player where the QuillNet self belongs.
    const struct {
        const char* script;
        const char* message;
    } kRows[] = {
        {"net:QueryGroup({})", "id or name expected"},
        {"net:QueryPlayer(true)", "id or name expected"},
        {"net:CreateGroup(net:GetLocalPlayer())", "engine object expected"},
        {"net:SendTextMessage(true, {})", "string expected"},
        {"net:SendTextMessageToPlayer(true, 'x', 5)", "engine object expected"},
        {"net:AddBaseNetObject(net:GetLocalPlayer(), 'x')", "engine object expected"},
        {"gone:GetName()", "destroyed"},
        {"net:QueryGroup(1):AddPlayer(gone)", "destroyed"},
        {"net:RemoveNetObjectsControlledBy(gone)", "destroyed"},
        {"net.GetLocalPlayer(net:GetLocalPlayer())", "QuillNet expected"},
    };
    for (const auto& row : kRows) {
        // Matching a substring allows for a location prefix in front of Lua's message.
        const std::string error = Try(row.script);
        EXPECT_NE(error.find(row.message), std::string::npos) << row.script << ": " << error;
    }

    net->Shutdown();
    net.reset();
    // With the layer shut down and freed, the "net" global still exists in Lua, but calls through
    // it report the object destroyed.
    EXPECT_NE(Try("net:GetBroadcastTimeOut()").find("destroyed"), std::string::npos);
}

} // namespace
