/*
 * Exercises the game's frame loop through GameFixture: levels come from the fixture's factory,
 * whose builders[i] fills level i, and Probe objects leave entries such as "start 0", "update 0"
 * and "end 1" in the fixture's log, which the tests count and order. StartGame makes the game,
 * FirstFrame builds the starting level and Frame runs one further frame, so each test calls them
 * in that order before checking state. The tests cover when a level is built, how level-change
 * requests are checked and then applied at the start of the next frame, what restart and shutdown
 * leave behind, master volume clamping, and whether EngineAccess answers only while a game lives.
 */
#include "Framework_TestGame.h"

#include "collision/Collision_CollisionEngine.h"
#include "framework/Quillworks_EngineAccess.h"
#include "framework/Quillworks_FindObject.h"
#include "physics/Physics_PhysicsEngine.h"
#include "sound/Sound_SoundEngine.h"

using namespace FrameworkTest;
using Quillworks::GameObject;
using Quillworks::Layer;

namespace {

// Adds nothing to GameFixture; it only gives these tests their own suite name.
class GameFrames : public GameFixture {};

// Level 0 holds one layer with one probe named "a".
void OneProbeLevel(TestLevel& level)
{
    Layer* layer = new Layer(0.0f);
    level.AddLayer(layer);
    layer->AddGameObject(new Probe("a"));
}

} // namespace

TEST_F(GameFrames, FirstFrameBuildsTheLevelWithoutUpdatingIt)
{
    // Only level 0 gets a builder here, so the level built by FirstFrame holds the single probe
    // "a".
    factory->builders[0] = OneProbeLevel;
    StartGame();
    // StartGame alone builds no level; building waits for the first frame.
    EXPECT_EQ(nullptr, CurrentLevel());
    FirstFrame();
    ASSERT_NE(nullptr, CurrentLevel());
    EXPECT_EQ(1, game->levelsStarted);
    // The first frame starts the level but runs no game update, so the update count stays 0.
    EXPECT_EQ(0, game->updates);
    EXPECT_EQ(1, Log().Count("level start 1"));
    // The probe is queued, not started: no layer update has run.
    EXPECT_EQ(0, Log().Count("start 0"));
    // The second frame is the first to update layers: the queued probe starts and then updates
    // once in the same frame.
    Frame();
    EXPECT_EQ(1, game->updates);
    EXPECT_EQ(1, Log().Count("start 0"));
    EXPECT_EQ(1, Log().Count("update 0"));
}

TEST_F(GameFrames, StartingIndexOutsideTheFactoryStartsAtLevelZero)
{
    // Each row is {requested start, expected index}: 1 is kept, while 2, 7 and -1 all fall back to
    // 0, so only 0 and 1 are valid starts for this factory.
    const int starts[][2] = {{1, 1}, {2, 0}, {7, 0}, {-1, 0}};
    for (const auto& row : starts) {
        StartGame(row[0]);
        EXPECT_EQ(row[1], game->GetCurrentLevelIndex()) << row[0];
        EXPECT_EQ(row[1], game->GetStartingLevelIndex()) << row[0];
        // Shutdown and Reset before the next row, so each StartGame makes a fresh game and the old
        // one is gone before the new one is installed.
        game->Shutdown();
        game.Reset();
    }
}

TEST_F(GameFrames, SwitchRequestedInAFrameHappensAtTheStartOfTheNextAndFreesTheOldLevel)
{
    factory->builders[0] = [](TestLevel& level) {
        OneProbeLevel(level);
        Probe* switcher = new Probe("switcher");
        // The switcher asks for level 1 whenever its behaviour runs, that is, during a layer
        // update.
        switcher->behaviour = [](Probe&) { Quillworks::Game::GetInstance()->GoToLevel(1); };
        level.GetLayer(0)->AddGameObject(switcher);
    };
    factory->builders[1] = OneProbeLevel;
    StartGame();
    FirstFrame();
    // TestLevel::s_live counts TestLevel objects alive; after the first frame exactly one exists.
    EXPECT_EQ(1, TestLevel::s_live);
    Frame(); // frame N: the switcher asks
    EXPECT_EQ(0, game->GetCurrentLevelIndex());
    // During frame N the request is only recorded: the index is still 0.
    EXPECT_TRUE(game->IsLevelChangeRequested());
    Log().Clear();
    int levelSeenByHook = -1;
    // The hook records the index it sees; reading 1 in frame N + 1 shows the switch runs before
    // the game's own update hook.
    game->onUpdate = [&]() { levelSeenByHook = game->GetCurrentLevelIndex(); };
    Frame(); // frame N + 1: switched before the game's own hook
    EXPECT_EQ(1, levelSeenByHook);
    EXPECT_EQ(1, game->GetCurrentLevelIndex());
    EXPECT_FALSE(game->IsLevelChangeRequested());
    // Still one live level, so the old level was freed when the new one replaced it.
    EXPECT_EQ(1, TestLevel::s_live);
    EXPECT_EQ(1, factory->changes);
    // The old objects ended before the new level's objects started; ids restarted at 0.
    EXPECT_EQ(1, Log().Count("end 0"));
    EXPECT_EQ(1, Log().Count("end 1"));
    // "end 0" and "end 1" are the old "a" and "switcher"; the new level's "start 0" must come
    // after the last of them.
    EXPECT_LT(Log().IndexOf("end 1"), Log().IndexOf("start 0"));
    EXPECT_NE(nullptr, Quillworks::FindObject<Probe>("a"));
    EXPECT_EQ(nullptr, Quillworks::FindObject<Probe>("switcher"));
    // The new "a" carries id 0 again, because ids restarted with the new level.
    EXPECT_EQ(0, Quillworks::FindObject<Probe>("a")->GetID());
    EXPECT_EQ(1, game->levelsStarted) << "a switch does not call the game's level-started hook";
}

TEST_F(GameFrames, LevelRequestsRecordOnlyWhatTheyMay)
{
    // Three levels; the two added builders are left default. The names let GoToLevel(Core::String)
    // match "third" to index 2.
    factory->builders.resize(3);
    factory->names = {"first", "second", "third"};
    StartGame();
    FirstFrame();
    // what labels the case, startIndex is the level it begins on, recorded says whether the
    // request should be kept, and index is the level it should ask for.
    struct Case {
        const char* what;
        std::function<void()> request;
        int startIndex;
        bool recorded;
        int index;
    };
    // The lambdas capture this raw pointer; the game object stays alive for the whole loop.
    TestGame* g = game.Get();
    // Worked cases: "next" from 1 asks for 2, "previous" from 2 asks for 1, and an unknown name
    // after GoToLevel(1) leaves 1 requested, so a failed request clears nothing.
    const Case cases[] = {
        {"index equal to the count", [g] { g->GoToLevel(3); }, 0, false, 0},
        {"negative index", [g] { g->GoToLevel(-1); }, 0, false, 0},
        {"valid index", [g] { g->GoToLevel(2); }, 0, true, 2},
        {"next on the last level", [g] { g->GoToNextLevel(); }, 2, false, 0},
        {"next", [g] { g->GoToNextLevel(); }, 1, true, 2},
        {"previous on level 0", [g] { g->GoToPreviousLevel(); }, 0, false, 0},
        {"previous", [g] { g->GoToPreviousLevel(); }, 2, true, 1},
        {"last", [g] { g->GoToLastLevel(); }, 0, true, 2},
        {"first", [g] { g->GoToFirstLevel(); }, 2, true, 0},
        {"restart", [g] { g->RestartLevel(); }, 1, true, 1},
        {"by name", [g] { g->GoToLevel(Core::String("third")); }, 0, true, 2},
        {"two requests: the last wins", [g] { g->GoToLevel(1), g->GoToLevel(2); }, 0, true, 2},
        {"unknown name keeps the earlier request", [g] { g->GoToLevel(1), g->GoToLevel(Core::String("nope")); }, 0,
         true, 1},
    };
    for (const Case& c : cases) {
        // Reaching the start level takes a request plus a frame, because a switch happens only at
        // the next frame.
        if (game->GetCurrentLevelIndex() != c.startIndex) {
            game->GoToLevel(c.startIndex);
            Frame();
        }
        ASSERT_EQ(c.startIndex, game->GetCurrentLevelIndex()) << c.what;
        c.request();
        EXPECT_EQ(c.recorded, game->IsLevelChangeRequested()) << c.what;
        if (c.recorded) {
            EXPECT_EQ(c.index, game->GetRequestedLevelIndex()) << c.what;
        }
        // The frame applies any recorded request; with none, the index must stay at startIndex.
        Frame();
        EXPECT_EQ(c.recorded ? c.index : c.startIndex, game->GetCurrentLevelIndex()) << c.what;
    }
}

TEST_F(GameFrames, RestartRebuildsTheLevelWithFreshIdsAndEmptyEngines)
{
    factory->builders[0] = [](TestLevel& level) {
        OneProbeLevel(level);
        Probe* more = new Probe("b");
        level.GetLayer(0)->AddGameObject(more);
        // "b" gets mass properties, so the level owns exactly one rigid body.
        more->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D(0, 0)), 0);
    };
    StartGame();
    FirstFrame();
    Frame();
    // Collision layer count before the restart; the same count after it shows the rebuild does not
    // add its layers a second time.
    const int layersBefore = static_cast<int>(game->GetCollisionEngine()->GetLayerCount());
    game->RestartLevel();
    Frame();
    EXPECT_EQ(layersBefore, static_cast<int>(game->GetCollisionEngine()->GetLayerCount()));
    // Ids restart in the order the builder adds objects: "a" gets 0 and "b" gets 1.
    EXPECT_EQ(0, Quillworks::FindObject<Probe>("a")->GetID());
    EXPECT_EQ(1, Quillworks::FindObject<Probe>("b")->GetID());
    // Counts only non-null entries of the rigid body list; exactly one means the old body is gone
    // and the rebuilt level's body is present.
    int bodies = 0;
    for (const auto& body : game->GetPhysicsEngine()->GetRigidBodyList())
        bodies += body ? 1 : 0;
    EXPECT_EQ(1, bodies);
}

TEST_F(GameFrames, ShutdownDropsEveryEngineAndReleasesManagedObjects)
{
    factory->builders[0] = OneProbeLevel;
    StartGame();
    FirstFrame();
    Frame();
    // Something else still holds the managed object: it must survive.
    Core::Pointer<Probe> held(new Probe("managed"));
    game->AddManagedObject(held.Get(), "managed");
    // One reference from held and one from the game.
    EXPECT_EQ(2, held->GetRefCount());
    game->Shutdown();
    EXPECT_EQ(nullptr, game->GetCollisionEngine());
    EXPECT_EQ(nullptr, game->GetPhysicsEngine());
    EXPECT_EQ(nullptr, game->GetSoundEngine());
    EXPECT_EQ(nullptr, game->GetCurrentLevel());
    EXPECT_EQ(0, TestLevel::s_live);
    // Back to 1: shutdown released the game's reference, and held keeps the object alive.
    EXPECT_EQ(1, held->GetRefCount());
    EXPECT_EQ(1, Log().Count("end 0")) << "the level's objects end at shutdown";
}

TEST_F(GameFrames, MasterVolumeIsClampedAndNoNetworkLayerMeansNoNetworkGame)
{
    StartGame();
    // Each row is {set, expected}: 12 clamps to 10, -1 clamps to 0 and 0.5 is kept.
    const float volumes[][2] = {{12.0f, 10.0f}, {-1.0f, 0.0f}, {0.5f, 0.5f}};
    for (const auto& row : volumes) {
        game->SetMasterVolume(row[0]);
        // The volume is checked only when the sound engine came up.
        if (game->GetSoundEngine()->IsInitialized()) {
            EXPECT_FLOAT_EQ(row[1], game->GetMasterVolume()) << row[0];
        }
    }
    EXPECT_EQ(nullptr, game->GetNetworkEngine());
    EXPECT_FALSE(game->IsNetworkGame());
    EXPECT_FALSE(game->IsServer());
}

// Levels and objects reach the game only through its installed access: it
// must answer for the live game and be gone with it, or they would reach a
// freed game.
TEST_F(GameFrames, EngineAccessAnswersForTheLiveGameOnly)
{
    using Quillworks::EngineAccess;
    // With no game started, no access is installed and the free functions return null.
    EXPECT_EQ(nullptr, EngineAccess::GetCurrent());
    EXPECT_EQ(nullptr, Quillworks::GetGameCollisionEngine());
    factory->builders[0] = OneProbeLevel;
    StartGame();
    EngineAccess* access = EngineAccess::GetCurrent();
    ASSERT_NE(nullptr, access);
    // Before the first frame there is no level, so the name is empty and no viewport is returned.
    EXPECT_EQ("", access->GetCurrentLevelName());
    EXPECT_EQ(nullptr, access->GetCurrentLevelViewport(0));
    FirstFrame();
    EXPECT_EQ(game->GetCollisionEngine(), access->GetCollisionEngine());
    // The free function GetGamePhysicsEngine gives the same engine as the game.
    EXPECT_EQ(game->GetPhysicsEngine(), Quillworks::GetGamePhysicsEngine());
    EXPECT_EQ(game->GetSoundEngine(), access->GetSoundEngine());
    EXPECT_EQ(game->GetSceneGraph(), access->GetSceneGraph());
    EXPECT_EQ(game->GetKeyboard().Get(), access->GetKeyboard());
    EXPECT_EQ(CurrentLevel()->GetName(), access->GetCurrentLevelName());
    EXPECT_EQ(CurrentLevel()->GetViewport(0), access->GetCurrentLevelViewport(0));
    // An index with no viewport gives null.
    EXPECT_EQ(nullptr, access->GetCurrentLevelViewport(99));
    game->Shutdown();
    game.Reset();
    // Once the game is shut down and reset, the access is gone and the free functions return null
    // again.
    EXPECT_EQ(nullptr, EngineAccess::GetCurrent());
    EXPECT_EQ(nullptr, Quillworks::GetGameCollisionEngine());
}
