// Two games on one machine: this process hosts, a child process joins. One
// network layer is current per process, so the client runs in a process of
// its own; both step their games with a fixed step and tell each other how
// far they got through a pipe. Every wait is bounded in frames and time.
// Crate A names a script that neither side has: on the client its load fails
// while the host's record is read, which is the peer's doing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "framework/Framework_TestGame.h"
#include "framework/Quillworks_GameObject.h"
#include "input/Input_KeyTable.h"
#include "netlayer/NetLayer_NetMessage.h"
#include "netlayer/NetLayer_QuillNet.h"
#include "pal/PAL_Video.h"
#include "script/Lua_LuaScriptHost.h"
#include "script/Lua_ScriptErrors.h"

using namespace Quillworks;
using FrameworkTest::FakeKeyboard;
using FrameworkTest::FakeMouse;
using FrameworkTest::TestFactory;
using FrameworkTest::TestGame;
using FrameworkTest::TestLevel;

namespace {

const float kStep = 1.0f / 60.0f;
// The key the client holds once it sees the host's world.
const int kHeldKey = 30;

// The script crate A names; no side has it.
const char kMissingScript[] = "peer-missing.lua";

// Script load errors that reached the reporter, which shows them in a box.
int g_boxes = 0;
void CountBox(Lua::ScriptEngine::ErrorKind kind, const char*)
{
    if (kind == Lua::ScriptEngine::LoadError)
        ++g_boxes;
}

// Chosen once, before the fork, so that both processes use the same port.
std::uint16_t g_broadcastPort = 0;
std::uint16_t BroadcastPort() { return g_broadcastPort; }

QuillNet* Net(Game& game) { return static_cast<QuillNet*>(game.GetNetworkEngine()); }

// Logs the game's network hooks.
class HookGame : public TestGame {
public:
    using TestGame::TestGame;
    void OnSessionHosted() override { hooks.push_back("hosted"); }
    void OnJoined() override { hooks.push_back("joined"); }
    void OnJoinResult(int code) override { hooks.push_back("result " + std::to_string(code)); }
    void OnPlayerJoined(QuillPlayer* p) override { hooks.push_back(std::string("player ") + p->GetName().c_str()); }
    void OnSessionEnded() override { hooks.push_back("ended"); }
    bool Has(const std::string& hook) const { return IndexOf(hook) >= 0; }
    int IndexOf(const std::string& hook) const
    {
        for (std::size_t i = 0; i < hooks.size(); ++i)
            if (hooks[i] == hook)
                return static_cast<int>(i);
        return -1;
    }
    std::vector<std::string> hooks;
};

// One side's game: levels "arena" and "lobby", each with one layer; the
// arena registers the prototype "crate".
struct Side {
    FakeKeyboard keyboard;
    FakeMouse mouse;
    TestFactory* factory = nullptr;
    Core::Pointer<TestFactory> factoryHold;
    Core::Pointer<HookGame> game;

    bool Build(int startingLevel)
    {
        if (!PAL::InitVideo())
            return false;
        Lua::LuaScriptHost::Install();
        Lua::ScriptEngine::SetErrorReporter(&CountBox);
        Input::SetKeyboardSource(&keyboard);
        Input::SetMouseSource(&mouse);
        factory = new TestFactory();
        factoryHold = factory;
        factory->names = {"arena", "lobby"};
        factory->builders.resize(2);
        for (int i = 0; i < 2; ++i)
            factory->builders[i] = [i](TestLevel& level) {
                level.SetName(i == 0 ? "arena" : "lobby");
                level.AddLayer(new Layer(0.0f));
                if (i == 0) {
                    Core::Pointer<GameObject> crate(new GameObject());
                    crate->SetName("crate");
                    Net(*Game::GetInstance())->AddBaseNetObject(crate.Get(), "crate");
                }
            };
        Engine::ApplicationSettings settings(64, 48);
        settings.fullScreen = 0;
        settings.verticalSync = 0;
        game = new HookGame(factory, settings, startingLevel);
        if (!Net(*game))
            return false;
        NetworkSettings& s = Net(*game)->GetNetworkSettings();
        s.hostAddress = "127.0.0.1";
        s.broadcastAddress = "127.255.255.255";
        s.bindAddress = "127.0.0.1";
        s.receiveTimeoutMs = 3000;
        s.broadcastPort = BroadcastPort();
        game->RunFrame();
        return true;
    }

    void Frame() { game->Update(kStep); }

    // Frames until `done`, at most `frames` and `seconds`.
    bool FramesUntil(const std::function<bool()>& done, int frames = 3000, double seconds = 15.0)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) {
            Frame();
            if (done())
                return true;
            if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > seconds)
                return false;
            poll(nullptr, 0, 1);
        }
        return false;
    }

    Layer* Arena() const
    {
        Level* level = game->GetCurrentLevel();
        return level && level->GetName().compare("arena") == 0 ? level->GetLayer(0) : nullptr;
    }

    void TearDown()
    {
        if (game) {
            game->Shutdown();
            game.Reset();
        }
        factoryHold.Reset();
        Lua::ScriptEngine::SetErrorReporter(nullptr);
        Lua::LuaScriptHost::Remove();
        Input::SetKeyboardSource(nullptr);
        Input::SetMouseSource(nullptr);
    }
};

// Pipe messages: one byte per stage reached.
bool ReadByte(int fd, char& c)
{
    return read(fd, &c, 1) == 1;
}

// The client: discovers the session, joins, waits for the host's world and
// answers through `out`. The exit code names the stage that failed.
int RunClient(int in, int out)
{
    testing::internal::CaptureStderr();
    Side side;
    if (!side.Build(1))
        return 10;
    QuillNet* net = Net(*side.game);
    // Listens only once the host advertises, so that discovery is timed
    // from a running advertisement.
    pollfd hosted = {in, POLLIN, 0};
    char c = 0;
    if (poll(&hosted, 1, 20000) != 1 || !ReadByte(in, c) || c != 'H')
        return 9;
    if (!net->NetworkStart("kelmir-test"))
        return 11;
    // Discovery: the host advertises every 0.25 s. The wait is bounded
    // generously; how fast it is belongs to the benchmarks, not here.
    if (!side.FramesUntil([&]() { return net->GetOnlineSessionsCount() > 0; }, 3000, 10.0))
        return 12;
    QuillBroadcast session;
    net->GetOnlineSession(0, session);
    if (session.GetHostName().compare("net-arena") != 0 || session.GetPlayers() != 1)
        return 14;
    if (!net->JoinNetworkGame("Cid", session, ""))
        return 15;
    // The join result (0 for an accepted join) comes before the joined hook.
    if (side.game->IndexOf("result 0") < 0 || side.game->IndexOf("result 0") > side.game->IndexOf("joined"))
        return 27;
    if (!net->IsNetworkGame() || net->GetLocalPlayer()->GetID() != 2)
        return 16;
    // A client's component manager reports a side that does not host.
    if (Core::Pointer<GameObject>(new GameObject())->CreateComponentManager(0))
        return 29;
    // The host's record may come with the reply or just after it.
    if (!side.FramesUntil([&]() { return net->GetSessionPlayersNumber() == 2; }))
        return 25;
    if (!net->QueryPlayer(1u) || !net->QueryPlayer(1u)->IsHost())
        return 26;
    // The host's level name takes this side to "arena"; the snapshot then
    // brings crate A.
    if (!side.FramesUntil([&]() { return side.Arena() && side.Arena()->GetGameObject("crateA"); }))
        return 17;
    GameObject* a = side.Arena()->GetGameObject("crateA");
    if (!a->IsNetworkReplica())
        return 18;
    // A's missing script is the host's doing: stderr and the session's log
    // name it, and no box stops this game.
    const std::string said = testing::internal::GetCapturedStderr();
    bool logged = false;
    for (const std::string& entry : net->GetSessionLog())
        logged = logged || entry.find(kMissingScript) != std::string::npos;
    if (!logged)
        return 30;
    if (said.find("Error from a peer's data") == std::string::npos || said.find(kMissingScript) == std::string::npos)
        return 31;
    if (g_boxes != 0)
        return 32;
    side.keyboard.keys[Input::KeyCodeToVirtualKey(kHeldKey)] = 1;
    // The host moves A and creates B.
    if (!side.FramesUntil([&]() {
            Layer* arena = side.Arena();
            GameObject* b = arena ? arena->GetGameObject("crateB") : nullptr;
            return b && std::fabs(a->GetNetworkTargetPosition().x - 50.0f) < 0.01f;
        }))
        return 19;
    side.keyboard.keys[Input::KeyCodeToVirtualKey(kHeldKey)] = 0;
    if (write(out, "M", 1) != 1)
        return 20;
    // B is destroyed on the host.
    if (!side.FramesUntil([&]() { return !side.Arena()->GetGameObject("crateB"); }))
        return 21;
    if (write(out, "D", 1) != 1)
        return 22;
    // The host shuts down: this side sees the session end, its copies go
    // and it listens for sessions again.
    if (!side.FramesUntil([&]() { return !net->IsNetworkGame(); }))
        return 23;
    if (!side.game->Has("ended"))
        return 24;
    if (!side.FramesUntil([&]() { return !side.Arena()->GetGameObject("crateA"); }))
        return 28;
    side.TearDown();
    return 0;
}

} // namespace

TEST(NetGame, AClientJoinsSeesObjectsAppearMoveAndVanishAndItsKeysReachTheHost)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display";
    g_broadcastPort = static_cast<std::uint16_t>(43000 + getpid() % 2000);
    int pipeFds[2];
    int toChild[2];
    ASSERT_EQ(0, pipe(pipeFds));
    ASSERT_EQ(0, pipe(toChild));
    // Before anything opens a display: the child makes its own connection.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        close(toChild[1]);
        const int stage = RunClient(toChild[0], pipeFds[1]);
        if (stage)
            std::fprintf(stderr, "client failed at stage %d\n", stage);
        _exit(stage);
    }
    close(pipeFds[1]);
    close(toChild[0]);
    fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);

    Side host;
    bool ok = host.Build(0);
    EXPECT_TRUE(ok) << "no display";
    QuillNet* net = ok ? Net(*host.game) : nullptr;
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    char reached = 0;
    const auto clientSays = [&](char wanted) {
        char c = 0;
        while (ReadByte(pipeFds[0], c))
            reached = c;
        return reached == wanted;
    };
    if (ok) {
        // No assertion may leave before the child is collected below.
        ok = net->NetworkStart("kelmir-test") && net->HostNetworkGame("net-arena", "Hal", "", 4);
        // Starting a session empties the prototypes: registered again, as a
        // level's script would.
        Core::Pointer<GameObject> crate(new GameObject());
        crate->SetName("crate");
        ok = ok && net->AddBaseNetObject(crate.Get(), "crate");
        EXPECT_TRUE(ok) << "hosting";
        // An object's component manager reports the hosting side.
        EXPECT_TRUE(!ok || crate->CreateComponentManager(0));
        EXPECT_TRUE(!ok || crate->GetComponentManager());
        if (ok)
            ok = write(toChild[1], "H", 1) == 1;
        a = ok ? host.Arena()->AddNetworkGameObject("crate", nullptr) : nullptr;
        ok = a != nullptr;
        EXPECT_TRUE(ok) << "object A";
        if (ok) {
            a->SetName("crateA");
            // The host's own load error goes to its reporter; the record
            // says the script runs.
            a->SetScriptFile(kMissingScript);
            a->SetScriptEnabled(true);
            a->RunScript(true);
        }
        ok = ok && host.FramesUntil([&]() { return net->GetSessionPlayersNumber() == 2; });
        EXPECT_TRUE(ok) << "the client joined";
    }
    if (ok) {
        ok = host.FramesUntil([&]() {
            QuillPlayer* cid = net->QueryPlayer(2u);
            return cid && cid->GetKeyboard()->IsPressed(kHeldKey);
        });
        EXPECT_TRUE(ok) << "the client's key reached the host";
    }
    if (ok) {
        a->SetPosition(50.0f, 60.0f);
        b = host.Arena()->AddNetworkGameObject("crate", net->QueryPlayer(2u));
        EXPECT_NE(nullptr, b);
        if (b)
            b->SetName("crateB");
        ok = b && host.FramesUntil([&]() { return clientSays('M'); });
        EXPECT_TRUE(ok) << "the client saw A move and B appear";
        QuillPlayer* cid = net->QueryPlayer(2u);
        EXPECT_TRUE(cid && cid->GetPingTime() > 0.0) << "pings measured";
    }
    if (ok) {
        host.Arena()->RemoveGameObject(b);
        ok = host.FramesUntil([&]() { return clientSays('D'); });
        EXPECT_TRUE(ok) << "the client saw B vanish";
    }
    if (ok) {
        EXPECT_TRUE(net->NetworkShutdown());
        EXPECT_EQ((std::vector<std::string>{"hosted", "player Hal", "player Cid", "ended"}), host.game->hooks);
    }

    // The child ends by itself; a bounded wait, then it is stopped.
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 6000 && done == 0; ++i) {
        done = waitpid(child, &status, WNOHANG);
        if (done == 0)
            poll(nullptr, 0, 5);
    }
    if (done == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    close(pipeFds[0]);
    close(toChild[1]);
    host.TearDown();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status)) << "the client's failed stage (see RunClient)";
}

// Runs after the two-process test, which must fork before any display is
// open. The join result reaches the game as the code the message holds,
// positive codes (player ids) as 0; a damaged result is a refusal.
TEST(NetGame, ADamagedJoinResultIsAFailedJoin)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs a display";
    Side side;
    ASSERT_TRUE(side.Build(0));
    const std::int32_t minusThree = -3, seven = 7, zero = 0;
    const std::uint8_t longer[5] = {7, 0, 0, 0, 0};
    const struct {
        std::uint32_t size;
        const void* data;
        const char* hook;
    } cases[] = {
        {4, &minusThree, "result -3"},
        {4, &seven, "result 0"},
        // Short, long, missing or naming no player: a failed join.
        {3, &minusThree, "result -4"},
        {0, &minusThree, "result -4"},
        {4, nullptr, "result -4"},
        {5, longer, "result -4"},
        {4, &zero, "result -4"},
    };
    for (const auto& c : cases) {
        side.game->hooks.clear();
        Core::Pointer<NetMessage> m(new NetDataMessage(kNetJoinResult, 0, c.size, c.data, nullptr));
        EXPECT_TRUE(QuillNet::DispatchNetworkMessage(m.Get())) << c.size;
        EXPECT_EQ(std::vector<std::string>{c.hook}, side.game->hooks) << c.size;
    }
    side.TearDown();
}
