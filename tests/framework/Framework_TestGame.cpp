/*
 * Holds the out-of-line parts of the framework test game: one event log for the whole program,
 * counting and lookup over it, a factory that makes a TestLevel and passes it to the builder for
 * its index, and the fixture's setup and teardown. SetUp must run before StartGame, since it
 * installs the fake input sources and makes the factory that StartGame hands to the game. TearDown
 * shuts the game down before it drops the factory and the input sources.
 */
#include "Framework_TestGame.h"

#include "framework/Quillworks_Camera.h"
#include "pal/PAL_Video.h"

namespace FrameworkTest {

int TestLevel::s_live = 0;
int TestLevel::s_built = 0;

EventLog& Log()
{
    // A function-local static: one log for the whole test program, built on first use.
    static EventLog log;
    return log;
}

int EventLog::Count(const std::string& event) const
{
    int n = 0;
    for (const std::string& e : events)
        if (e == event)
            ++n;
    return n;
}

int EventLog::IndexOf(const std::string& event) const
{
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i] == event)
            return static_cast<int>(i);
    return -1;
}

Quillworks::Level* TestFactory::CreateLevel(unsigned int index)
{
    TestLevel* level = new TestLevel();
    // Counts every level made, even one with no builder; TestLevel::OnStart logs this count.
    ++TestLevel::s_built;
    // An index past `builders`, or an empty builder, still gives a plain level.
    if (index < builders.size() && builders[index])
        builders[index](*level);
    return level;
}

bool TestFactory::GetLevelIndex(const Core::String& name, unsigned int& index)
{
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A linear search, so with duplicate names the first index wins.
        if (names[i] == name.c_str()) {
            index = static_cast<unsigned int>(i);
            return true;
        }
    }
    return false;
}

void GameFixture::SetUp()
{
    if (std::getenv("DISPLAY") == nullptr || !PAL::InitVideo())
        GTEST_SKIP() << "no display: " << PAL::GetVideoError();
    Input::SetKeyboardSource(&keyboard);
    Input::SetMouseSource(&mouse);
    Log().Clear();
    // Process-wide state a previous test may have moved.
    Quillworks::GameObject::ResetIdCounter();
    TestLevel::s_built = 0;
    Quillworks::Camera::SetActiveListener(nullptr);
    factory = new TestFactory();
    // The held pointer keeps a reference, so the raw `factory` that tests use stays valid until
    // TearDown.
    factoryHold = factory;
    // Two plain levels unless a test sets its own.
    factory->builders.resize(2);
    factory->names = {"first", "second"};
}

void GameFixture::StartGame(int startingLevel)
{
    Engine::ApplicationSettings settings(64, 48);
    settings.fullScreen = 0;
    settings.verticalSync = 0;
    game = new TestGame(factory, settings, startingLevel);
}

void GameFixture::TearDown()
{
    // Only StartGame makes a game, so a test that skipped or never started has nothing to shut
    // down.
    if (game) {
        game->Shutdown();
        game.Reset();
    }
    factoryHold.Reset();
    Input::SetKeyboardSource(nullptr);
    Input::SetMouseSource(nullptr);
}

} // namespace FrameworkTest
