// A small network game to watch the network layer work on one machine:
//   netdemo host    opens a session and shows two balls
//   netdemo join    finds the session on the local network and joins it
// The host moves the red ball with the arrow keys; the joined player moves
// the green one with its own arrow keys, which travel to the host. Both
// windows show both balls. Escape quits.
#include "app/App_RunApplication.h"
#include "framework/Quillworks_Camera.h"
#include "framework/Quillworks_Circle.h"
#include "framework/Quillworks_Game.h"
#include "framework/Quillworks_Layer.h"
#include "framework/Quillworks_Level.h"
#include "framework/Quillworks_LevelFactory.h"
#include "framework/Quillworks_Viewport.h"
#include "input/Input_Keyboard.h"
#include "netlayer/NetLayer_QuillNet.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

namespace {

// Engine key codes.
const int kEscape = 22;
const int kLeft = 32;
const int kUp = 33;
const int kRight = 34;
const int kDown = 35;

const char* const kNetworkId = "quillworks-netdemo";

bool g_host = false;

// A ball that its owner steers: on the host it reads its owner's keyboard
// (the host's own or the one fed by the owner's messages); on the other
// side it is a copy that follows the host.
class Ball : public Quillworks::Circle {
public:
    Ball() : Quillworks::Circle(30.0f) {}
    Ball(const Ball& other) : Quillworks::Circle(other) {}
    Core::Object* Clone() const override { return new Ball(*this); }

    void ScriptUpdate(float dt) override
    {
        Input::Keyboard* keys = GetNetworkKeyboard();
        if (!keys)
            return;
        const float step = 300.0f * dt;
        float x = GetPositionX();
        float y = GetPositionY();
        x += (keys->IsPressed(kRight) ? step : 0.0f) - (keys->IsPressed(kLeft) ? step : 0.0f);
        y += (keys->IsPressed(kUp) ? step : 0.0f) - (keys->IsPressed(kDown) ? step : 0.0f);
        SetPosition(x, y);
    }
};

class DemoFactory : public Quillworks::LevelFactory {
public:
    unsigned int GetLevelsCount() override { return 1; }
    bool GetLevelIndex(const Core::String& name, unsigned int& index) override
    {
        index = 0;
        return name.compare("arena") == 0;
    }
    Quillworks::Level* CreateLevel(unsigned int) override
    {
        Quillworks::Level* level = new Quillworks::Level();
        level->SetName("arena");
        Quillworks::Layer* layer = new Quillworks::Layer(0.0f);
        layer->SetName("balls");
        level->AddLayer(layer);
        Quillworks::Camera* camera = new Quillworks::Camera(45.0f);
        camera->SetPosition(0, 0);
        camera->SetZOrder(500.0f);
        layer->AddGameObject(camera);
        Quillworks::Viewport* viewport = new Quillworks::Viewport(0, 0, 640, 480);
        viewport->SetClearColor(Math::Color(0.1f, 0.1f, 0.15f, 1.0f));
        viewport->SetCamera(camera);
        level->AddViewport(viewport);
        return level;
    }
};

class DemoGame : public Quillworks::Game {
public:
    DemoGame(const Engine::ApplicationSettings& settings) : Quillworks::Game(new DemoFactory(), settings, 0)
    {
        // Both programs run on this machine: sessions stay on the loopback
        // network and are advertised to it only.
        if (Quillworks::QuillNet* net = Net()) {
            NetworkSettings& s = net->GetNetworkSettings();
            s.hostAddress = "127.0.0.1";
            s.broadcastAddress = "127.255.255.255";
            s.bindAddress = "127.0.0.1";
        }
    }

    void OnUpdate(float) override
    {
        Quillworks::QuillNet* net = Net();
        if (GetKeyboard() && GetKeyboard()->IsPressed(kEscape))
            Exit();
        if (!net)
            return;
        if (!m_started) {
            m_started = true;
            net->NetworkStart(kNetworkId);
            if (g_host && net->HostNetworkGame("netdemo", "host", "", 4)) {
                RegisterPrototype();
                AddBall(nullptr, Math::Color(1, 0.2f, 0.2f, 1), -100.0f);
            }
            ShowState();
            return;
        }
        if (!g_host && !net->IsNetworkGame() && net->GetOnlineSessionsCount() > 0) {
            Quillworks::QuillBroadcast session;
            net->GetOnlineSession(0, session);
            if (net->JoinNetworkGame("guest", session, ""))
                RegisterPrototype();
            ShowState();
        }
    }

    void OnPlayerJoined(Quillworks::QuillPlayer* player) override
    {
        // The host gives every guest a ball of its own.
        if (g_host && !player->IsLocal())
            AddBall(player, Math::Color(0.2f, 1, 0.2f, 1), 100.0f);
        ShowState();
    }
    void OnPlayerLeft(Quillworks::QuillPlayer* player) override
    {
        if (g_host && Net())
            Net()->RemoveNetObjectsControlledBy(player);
        ShowState();
    }
    void OnSessionEnded() override { ShowState(); }

private:
    Quillworks::QuillNet* Net() { return dynamic_cast<Quillworks::QuillNet*>(GetNetworkEngine()); }

    void RegisterPrototype()
    {
        Core::Pointer<Ball> ball(new Ball());
        Net()->AddBaseNetObject(ball.Get(), "ball");
    }

    Quillworks::GameObject* AddBall(Quillworks::QuillPlayer* owner, const Math::Color& color, float x)
    {
        Quillworks::Level* level = GetCurrentLevel();
        Quillworks::Layer* layer = level ? level->GetLayer(0) : nullptr;
        Quillworks::GameObject* ball = layer ? layer->AddNetworkGameObject("ball", owner) : nullptr;
        if (ball) {
            ball->SetPosition(x, 0.0f);
            ball->SetModulationColor(color);
        }
        return ball;
    }

    void ShowState()
    {
        Quillworks::QuillNet* net = Net();
        std::string title = g_host ? "netdemo host" : "netdemo guest";
        if (net && net->IsNetworkGame())
            title += " - " + std::to_string(net->GetSessionPlayersNumber()) + " players";
        else
            title += g_host ? " - not hosting" : " - looking for a session";
        SetTitle(Core::String(title.c_str()));
    }

    bool m_started = false;
};

Core::Pointer<Engine::Application> CreateDemoGame(const char* commandLine)
{
    g_host = commandLine && std::strcmp(commandLine, "host") == 0;
    Engine::ApplicationSettings settings(640, 480);
    settings.fullScreen = 0;
    return Core::Pointer<Engine::Application>(new DemoGame(settings));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || (std::strcmp(argv[1], "host") != 0 && std::strcmp(argv[1], "join") != 0)) {
        std::fprintf(stderr, "usage: netdemo host|join\n");
        return 2;
    }
    try {
        return Engine::RunApplication(argv[1], "netdemo", &CreateDemoGame);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "netdemo: %s\n", error.what());
        return 1;
    }
}
