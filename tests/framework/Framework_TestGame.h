#pragma once
// A small game of our own for the framework suites: a level factory built
// from per-level functions, probe objects that log what happens to them,
// injected keyboard and mouse, and frames driven with a fixed step.
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Framework_SaveTwice.h"
#include "core/Core_MemoryFile.h"
#include "framework/Quillworks_Game.h"
#include "framework/Quillworks_GameObject.h"
#include "framework/Quillworks_Layer.h"
#include "framework/Quillworks_Level.h"
#include "framework/Quillworks_LevelFactory.h"
#include "input/Input_KeyboardSource.h"
#include "input/Input_MouseSource.h"

namespace FrameworkTest {

// What happened, in order: "start 3", "update 3", "end 3", "release 3".
struct EventLog {
    std::vector<std::string> events;
    void Add(const std::string& what, int id) { events.push_back(what + " " + std::to_string(id)); }
    int Count(const std::string& event) const;
    // Index of the first occurrence, -1 when absent.
    int IndexOf(const std::string& event) const;
    void Clear() { events.clear(); }
};

EventLog& Log();

// A game object that logs its lifecycle and runs an optional behaviour.
class Probe : public Quillworks::GameObject {
public:
    Probe() {}
    explicit Probe(const char* name) { SetName(name); }
    Probe(const Probe& other) : Quillworks::GameObject(other), behaviour(other.behaviour) {}
    Core::Object* Clone() const override { return new Probe(*this); }

    void OnStart() override { Log().Add("start", GetID()); }
    void OnEnd() override { Log().Add("end", GetID()); }
    void ScriptUpdate(float dt) override
    {
        (void)dt;
        Log().Add("update", GetID());
        if (behaviour)
            behaviour(*this);
    }
    void ReleaseObject() override
    {
        if (!IsDestroyed())
            Log().Add("release", GetID());
        Quillworks::GameObject::ReleaseObject();
    }

    std::function<void(Probe&)> behaviour;
};

// Another class, to test lookups that filter by class.
class OtherProbe : public Probe {
public:
    explicit OtherProbe(const char* name) : Probe(name) {}
};

// Counts live levels so tests can see the old one freed.
class TestLevel : public Quillworks::Level {
public:
    TestLevel() { ++s_live; }
    ~TestLevel() override { --s_live; }
    void OnStart() override { Log().Add("level start", s_built); }
    void ScriptUpdate(float dt) override
    {
        (void)dt;
        if (behaviour)
            behaviour(*this);
    }
    std::function<void(TestLevel&)> behaviour;
    static int s_live;
    static int s_built;
};

class TestFactory : public Quillworks::LevelFactory {
public:
    std::vector<std::function<void(TestLevel&)>> builders;
    std::vector<std::string> names;
    int changes = 0;

    unsigned int GetLevelsCount() override { return static_cast<unsigned int>(builders.size()); }
    Quillworks::Level* CreateLevel(unsigned int index) override;
    void OnLevelChange() override { ++changes; }
    bool GetLevelIndex(const Core::String& name, unsigned int& index) override;
};

class TestGame : public Quillworks::Game {
public:
    TestGame(TestFactory* factory, const Engine::ApplicationSettings& settings, int start)
        : Quillworks::Game(factory, settings, start)
    {
    }
    void OnLevelStarted() override { ++levelsStarted; }
    void OnUpdate(float dt) override
    {
        (void)dt;
        ++updates;
        if (onUpdate)
            onUpdate();
    }
    bool GetContactProperties(Quillworks::GameObject* sprite, Quillworks::GameObject* other, float& restitution,
                              float& friction) override
    {
        ++contactQuestions;
        if (contactFilter)
            return contactFilter(sprite, other, restitution, friction);
        return Quillworks::Game::GetContactProperties(sprite, other, restitution, friction);
    }

    int levelsStarted = 0;
    int updates = 0;
    int contactQuestions = 0;
    std::function<void()> onUpdate;
    std::function<bool(Quillworks::GameObject*, Quillworks::GameObject*, float&, float&)> contactFilter;
};

class FakeKeyboard : public Input::KeyboardSource {
public:
    unsigned char keys[256] = {};
    void ReadKeys(unsigned char held[256]) override
    {
        for (int i = 0; i < 256; ++i)
            held[i] = keys[i];
    }
    bool IsCapsLockOn() override { return false; }
    bool IsNumLockOn() override { return false; }
};

class FakeMouse : public Input::MouseSource {
public:
    int x = 0, y = 0;
    bool buttons[3] = {};
    void ReadCursor(int& outX, int& outY) override { outX = x, outY = y; }
    void MoveCursor(int newX, int newY) override { x = newX, y = newY; }
    bool IsButtonHeld(int button) override { return button >= 0 && button < 3 && buttons[button]; }
    bool GetClientArea(Input::WindowHandle, int& left, int& top, int& width, int& height) override
    {
        left = 0, top = 0, width = 64, height = 48;
        return true;
    }
    void ShowCursor(bool) override {}
    bool IsCursorVisible() override { return false; }
};

// Builds a windowed 64 x 48 test game on the Xvfb display; skips without one.
class GameFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    // Level builders must be set before the first frame.
    void StartGame(int startingLevel = 0);
    // The first frame: builds the level, no update.
    void FirstFrame() { game->RunFrame(); }
    void Frame(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            game->Update(kStep);
    }
    Quillworks::Level* CurrentLevel() const { return game->GetCurrentLevel(); }
    Quillworks::Layer* LayerAt(unsigned int i) const { return CurrentLevel()->GetLayer(i); }

    TestFactory* factory = nullptr;
    Core::Pointer<TestFactory> factoryHold;
    Core::Pointer<TestGame> game;
    FakeKeyboard keyboard;
    FakeMouse mouse;
};

} // namespace FrameworkTest
