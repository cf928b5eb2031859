// The script tables of the game, its levels and what they hold, called
// through real Lua on real objects of a running test game.
#include "framework/Framework_TestGame.h"

#include "framework/Quillworks_CircleEmitter.h"
#include "framework/Quillworks_DiskEmitter.h"
#include "framework/Quillworks_FilledRectangleEmitter.h"
#include "framework/Quillworks_JukeBox.h"
#include "framework/Quillworks_LineEmitter.h"
#include "framework/Quillworks_ParticleSystem.h"
#include "framework/Quillworks_PointEmitter.h"
#include "framework/Quillworks_RectangleEmitter.h"
#include "framework/Quillworks_SpriteAnimation.h"
#include "framework/Quillworks_Viewport.h"
#include "netlayer/NetLayer_QuillNet.h"
#include "pal/PAL_Executable.h"
#include "pal/PAL_MessagePump.h"
#include "script/Lua_Binder.h"
#include "script/Lua_LuaScript.h"
#include "script/Lua_LuaScriptHost.h"
#include "script/Lua_ScriptEngine.h"
#include "script/Lua_ScriptErrors.h"
#include "script/Lua_SharedState.h"
#include "sound/Sound_TestWav.h"

#include "ProgramCopy.h"
#include "TempFolder.h"

#include <lua.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace FrameworkTest;
using namespace Quillworks;

// Texts reported by the script engine during a test, in the order they were reported. SetUp clears
// it, so each test starts empty; the scripted-emitter test expects it to stay empty.
std::vector<std::string> g_errors;

// The error reporter installed in SetUp. It ignores the kind and keeps a copy of each message in
// g_errors.
void Collect(Lua::ScriptEngine::ErrorKind, const char* text)
{
    g_errors.push_back(text);
}

// Starts a real test game with four levels, each built with one layer at z-order 0. It begins at
// level 1, so the first level (index 0) is not the starting one. Tests bind engine objects to Lua
// globals with Global, run chunks with Run and read numeric results back with Number.
class LevelTables : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // A skipped fixture starts no engine, so L stays null and nothing below runs.
        if (IsSkipped())
            return;
        // The last argument 0 keeps any value already set. Otherwise OpenAL Soft is pointed at its
        // null backend, so the sound tests run without an audio device.
        setenv("ALSOFT_DRIVERS", "null", 0);
        g_errors.clear();
        // The host is installed and the reporter set before Init, so both are in place when the
        // engine starts. GetLuaState is only read after Init.
        Lua::LuaScriptHost::Install();
        Lua::ScriptEngine::SetErrorReporter(&Collect);
        Lua::ScriptEngine::Init();
        L = Lua::ScriptEngine::GetLuaState();
        // These globals return plain tables tagged with a className. Scripts below pass them where
        // a point, vector or color is expected.
        Run("function CreatePoint() return { className = 'Point2D' } end\n"
            "function CreateVector() return { className = 'Vector2D' } end\n"
            "function CreateColor() return { className = 'Color' } end\n");
        // Every level gets exactly one layer. That is why GameMovesBetweenLevels expects
        // GetLayersCount to be 1 on whichever level is current.
        factory->builders = {
            [](TestLevel& level) { level.AddLayer(new Layer(0.0f)); },
            [](TestLevel& level) { level.AddLayer(new Layer(0.0f)); },
            [](TestLevel& level) { level.AddLayer(new Layer(0.0f)); },
            [](TestLevel& level) { level.AddLayer(new Layer(0.0f)); },
        };
        // Names in index order: 'arena' is index 3, so GoToLevel('arena') lands on 3.
        factory->names = {"splash", "menu", "select", "arena"};
        // StartGame(1) makes index 1 the starting level, which GoToStartingLevel returns to later.
        // FirstFrame runs before any test touches the level.
        StartGame(1);
        FirstFrame();
    }
    void TearDown() override
    {
        // The base fixture is torn down first. Then the host is removed and the reporter cleared,
        // so nothing later calls Collect.
        GameFixture::TearDown();
        Lua::LuaScriptHost::Remove();
        Lua::ScriptEngine::SetErrorReporter(nullptr);
    }

    // Runs Lua in the shared state; the error text, empty on success.
    std::string Run(const std::string& code)
    {
        // luaL_dostring returns 0 on success. On failure it leaves the error value on the stack
        // top.
        if (luaL_dostring(L, code.c_str()) == 0)
            return std::string();
        // A non-string error value gives "?" instead of a null pointer. The pop keeps the stack
        // balanced across many calls.
        std::string error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
        lua_pop(L, 1);
        return error;
    }
    void Global(const char* name, Core::Object* object)
    {
        // Pushes the object's script value and stores it under the given global name.
        // LUA_GLOBALSINDEX is the Lua 5.1 pseudo-index for the globals table.
        object->PushToScript(L);
        lua_setfield(L, LUA_GLOBALSINDEX, name);
    }
    double Number(const char* name)
    {
        lua_getfield(L, LUA_GLOBALSINDEX, name);
        // -999 stands in when the global is nil or not numeric, so a missing result never equals
        // any expected value. lua_isnumber also accepts numeric strings.
        const double value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -999.0;
        lua_pop(L, 1);
        return value;
    }

    // Set in SetUp from the script engine. The fixture only borrows it and never closes it.
    lua_State* L = nullptr;
};

// One setter and one getter of each class, through Lua, seen on the object.
TEST_F(LevelTables, EachClassIsReadAndChangedFromAScript)
{
    Level* level = CurrentLevel();
    Layer* layer = LayerAt(0);
    // Height 48 feeds the Viewport case: after SetPosition(10.9, -3.7) the script computes x *
    // 1000 + h = 10 * 1000 + 48 = 10048.
    Core::Pointer<Viewport> viewport(new Viewport(0, 0, 64, 48));
    Core::Pointer<JukeBox> jukeBox(new JukeBox());
    Core::Pointer<SpriteAnimation> animation(new SpriteAnimation());
    // The system is added to the layer and a frame is run before any script touches it.
    ParticleSystem* particles = new ParticleSystem("\\missing.png", 16, 50.0f, Math::Vector2D(0.0f, 0.0f));
    layer->AddGameObject(particles);
    Frame();

    // name labels failures, object is bound as the global obj, code runs against it, and changed
    // checks the effect from the C++ side.
    struct Case {
        const char* name;
        Core::Object* object;
        std::string code;
        std::function<bool()> changed;
    };
    // Worked values: '#obj:GetName()' of 'arena' is 5. SetPosition(10.9, -3.7) is read back as 10
    // and -3 (cut toward zero). SetLoopEndingFrame(4.7) keeps 4. Lifetime (3, 1) gives 3 * 10 + 1
    // = 31.
    const Case cases[] = {
        {"Game", game.Get(), "obj:SetMasterVolume(0.5) got = obj:GetMasterVolume()",
         [&] { return game->GetMasterVolume() == 0.5f; }},
        {"Level", level, "obj:SetName('arena') got = #obj:GetName()", [&] { return std::string(level->GetName().c_str()) == "arena"; }},
        {"Layer", layer, "obj:SetZOrder(3.5) got = obj:GetZOrder()", [&] { return layer->GetZOrder() == 3.5f; }},
        {"Viewport", viewport.Get(), "obj:SetPosition(10.9, -3.7) local x, y, w, h = obj:Get() got = x * 1000 + h",
         [&] { return viewport->GetPositionX() == 10.0f && viewport->GetPositionY() == -3.0f; }},
        {"JukeBox", jukeBox.Get(), "obj:SetFadeTime(2.5) got = obj:GetFadeTime()",
         [&] { return jukeBox->GetFadeTime() == 2.5f; }},
        {"SpriteAnimation", animation.Get(), "obj:SetLoopEndingFrame(4.7) got = obj:GetLoopEndingFrame()",
         [&] { return animation->GetLoopEndingFrame() == 4; }},
        {"ParticleSystem", particles, "obj:SetParticleLifeTime(3, 1) local a, b = obj:GetParticleLifeTime() got = a * 10 + b",
         [&] {
             float a = 0.0f, b = 0.0f;
             particles->GetParticleLifeTime(a, b);
             return a == 3.0f && b == 1.0f;
         }},
    };
    // One expected 'got' per case, in the same order as cases.
    const double expected[] = {0.5, 5, 3.5, 10048, 2.5, 4, 31};
    for (std::size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        const Case& c = cases[i];
        Global("obj", c.object);
        // Clears got first, so a value left by the previous case cannot pass this one.
        Run("got = nil");
        EXPECT_EQ(Run(c.code), "") << c.name;
        EXPECT_TRUE(c.changed()) << c.name;
        EXPECT_EQ(Number("got"), expected[i]) << c.name;
    }
}

// Every kind of emitter answers through its own table: the script file it
// is given, and one birth position and direction.
TEST_F(LevelTables, EveryEmitterKindAnswersThroughItsTable)
{
    const Math::Point2D origin(0.0f, 0.0f);
    // The base emitter plus the six shaped kinds, each owned by a Core::Pointer for the whole
    // test.
    Core::Pointer<ParticleEmitter> emitters[] = {
        new ParticleEmitter(),
        new PointEmitter(Math::Point2D(5.0f, 6.0f), 90.0f, 90.0f),
        new LineEmitter(Math::Point2D(0.0f, 0.0f), Math::Point2D(10.0f, 0.0f)),
        new CircleEmitter(Math::Point2D(5.0f, 5.0f), 20.0f),
        new DiskEmitter(origin, 10.0f),
        new RectangleEmitter(0.0f, 0.0f, 100.0f, 100.0f),
        new FilledRectangleEmitter(10.0f, 20.0f, 100.0f, 50.0f),
    };
    const char* names[] = {"ParticleEmitter", "PointEmitter", "LineEmitter", "CircleEmitter",
                           "DiskEmitter", "RectangleEmitter", "FilledRectangleEmitter"};
    // 7 is the length of both emitters and names.
    for (int i = 0; i < 7; ++i) {
        Global("obj", emitters[i].Get());
        // Comparing the metatables of obj and obj:Clone() checks that a clone comes back through
        // the same class table as its source, not the base one.
        EXPECT_EQ(Run("obj:SetScript('spark.lua')\n"
                      "local p, d = obj:GetPositionAndDirection(0)\n"
                      "px, py, dx, dy = p.X, p.Y, d.X, d.Y\n"
                      "kind = getmetatable(obj:Clone()) == getmetatable(obj)"),
                  "")
            << names[i];
        // The script name is stored as given, with no folder added.
        EXPECT_STREQ(emitters[i]->GetScriptFile().c_str(), "spark.lua") << names[i];
        lua_getfield(L, LUA_GLOBALSINDEX, "kind");
        EXPECT_TRUE(lua_toboolean(L, -1)) << names[i];
        lua_pop(L, 1);
    }
    // The point emitter's last answer: its point, straight up.
    Global("obj", emitters[1].Get());
    // With both angles at 90, the point emitter's direction is checked below as (0, 1) from its
    // point (5, 6).
    ASSERT_EQ(Run("local p, d = obj:GetPositionAndDirection(0) px, py, dx, dy = p.X, p.Y, d.X, d.Y"), "");
    EXPECT_EQ(Number("px"), 5.0);
    EXPECT_EQ(Number("py"), 6.0);
    // Near, not equal: the direction comes from float trigonometry, so the x part is only close to
    // zero.
    EXPECT_NEAR(Number("dx"), 0.0, 1e-6);
    EXPECT_NEAR(Number("dy"), 1.0, 1e-6);
    // Without a time there is nothing to answer.
    ASSERT_EQ(Run("n = select('#', obj:GetPositionAndDirection())"), "");
    EXPECT_EQ(Number("n"), 0.0);
}

// The method names the tables must offer.
TEST_F(LevelTables, TheTablesOfferTheirMethodNames)
{
    struct Names {
        const char* className;
        std::vector<const char*> methods;
    };
    // The method list shared by all seven emitter tables.
    const std::vector<const char*> emitter = {"ObjectFunction", "GetPositionAndDirection", "Clone",
                                              "SetScript",      "RunScript",               "AddManagedObject"};
    const Names tables[] = {
        {"Level",
         {"ObjectFunction", "AddManagedObject", "SetName", "GetName", "AddLayer", "GetLayersCount", "GetLayer",
          "AddViewport", "RemoveViewport", "GetViewportsCount", "GetViewport", "CreateJukeBox", "GetJukeBox",
          "SetClearBackBuffer", "GetClearBackBuffer", "SetClearColor", "GetClearColor", "GetGameObjects",
          "GetGameObjectsByName", "SetScript", "RunScript"}},
        {"Game",
         {"ObjectFunction", "SetTitle", "GetTitle", "SetIcon", "GetIcon", "GetDirectory", "GetExecutableName",
          "GetExecutableNameNoExtension", "GetCurrentLevel", "GetCurrentLevelIndex", "GetLevelsCount", "GoToLevel",
          "GoToNextLevel", "GoToPreviousLevel", "GoToLastLevel", "GoToFirstLevel", "GoToStartingLevel",
          "RestartLevel", "Save", "Load", "GetCollisionEngine", "GetPhysicsEngine", "GetSoundEngine",
          "GetNetworkEngine", "GetSceneGraph", "SetMasterVolume", "GetMasterVolume", "GetResolutionWidth",
          "GetResolutionHeight", "AddCollisionAssets", "GetCollisionAssets", "NetworkStart", "NetworkShutdown",
          "HostNetworkGame", "JoinNetworkGame", "IsNetworkGame", "IsServer", "GetOnlineSessionsCount",
          "GetOnlineSession", "ReplayRecordingStart", "ReplayRecordingStop", "ReplayStart", "ReplayStop",
          "SetDesiredFrameRate", "LockFrameRate", "IsFrameRateLocked", "GetDesiredFrameRate",
          "GetCurrentFrameRate", "GetKeyboard", "GetMouse", "SetVSync", "IsVSync", "ToggleFullScreen",
          "IsFullScreen", "AutoToggleFullScreen", "Exit", "GetReplayFiles", "GetSavedGames", "SetOneWayCollision",
          "AddManagedObject"}},
        {"Layer",
         {"SetName", "GetName", "SetZOrder", "GetZOrder", "SetScale", "GetScale", "SetRotation", "GetRotation",
          "GetIndex", "GetLayerCollision", "AddGameObject", "AddNetworkGameObject", "RemoveGameObject",
          "AddCollisionData", "ReadInformation_StaticCollision", "SetCollisionProperties", "GetCollisionId",
          "GetGameObjects", "GetGameObjectsCount", "SetVisibleCollisionData", "GetVisibleCollisionData",
          "SetCollisionDataColor", "GetCollisionDataColor", "SetVisibleLayerPartition", "GetVisibleLayerPartition",
          "SetLayerPartitionColor", "GetLayerPartitionColor"}},
        {"Viewport",
         {"GetWidth", "GetHeight", "Set", "Get", "SetWidth", "SetHeight", "SetPosition", "SetPositionX",
          "SetPositionY", "GetPosition", "GetPositionX", "GetPositionY", "SetClearColor", "GetClearColor",
          "SetCamera", "GetCamera", "SetName", "GetName", "SetBackground", "GetBackground"}},
        {"JukeBox",
         {"PlayMusic", "SetCurrentPlaylist", "StopMusic", "PauseMusic", "RewindMusic", "IsPlaying", "SetMusicVolume",
          "GetMusicVolume", "SetRepeat", "GetRepeat", "SetShuffle", "GetShuffle", "SetFadeTime", "GetFadeTime",
          "GetCurrentTrack", "NextTrack", "PreviousTrack"}},
        {"SpriteAnimation",
         {"SetName", "GetName", "GetFrameWidth", "GetFrameHeight", "GetFramesCount", "GetFrameDelay",
          "SetLoopStartingFrame", "GetLoopStartingFrame", "SetLoopEndingFrame", "GetLoopEndingFrame"}},
        {"ParticleSystem",
         {"SetSrcBlendFactor", "GetSrcBlendFactor", "SetDstBlendFactor", "GetDstBlendFactor", "IsInViewport",
          "SetHUDObject", "IsHUDObject", "SetUseLocalCoordinates", "GetUseLocalCoordinates", "SetEmitter",
          "GetEmitter", "SetGravity", "GetGravity", "SetEmissionRate", "GetEmissionRate", "SetRecycleParticles",
          "GetRecycleParticles", "SetDestroyIfNotRecycling", "GetDestroyIfNotRecycling", "SetParticleStartingColor",
          "GetParticleStartingColor", "SetParticleEndingColor", "GetParticleEndingColor", "SetParticleLifeTime",
          "GetParticleLifeTime", "SetParticleRotationSpeed", "GetParticleRotationSpeed", "SetParticleSpeed",
          "GetParticleSpeed", "SetParticleStartingScale", "GetParticleStartingScale", "SetParticleEndingScale",
          "GetParticleEndingScale", "SetParticleDirection", "GetParticleDirection", "Reset", "Clone", "WarmUp"}},
        {"ParticleEmitter", emitter},
        {"PointEmitter", emitter},
        {"LineEmitter", emitter},
        {"CircleEmitter", emitter},
        {"DiskEmitter", emitter},
        {"RectangleEmitter", emitter},
        {"FilledRectangleEmitter", emitter},
    };
    // Checks every class and method pair. A failure names it as Class:Method.
    for (const Names& table : tables)
        for (const char* method : table.methods)
            EXPECT_TRUE(Lua::HasScriptMethod(L, table.className, method)) << table.className << ":" << method;
}

// Scripts that misuse a method get a Lua error, never a crash.
TEST_F(LevelTables, MisuseRaisesAScriptError)
{
    // This layer is held only by the test's Core::Pointer and is never added to a level.
    Core::Pointer<Layer> layer(new Layer());
    Global("layer", layer.Get());
    Global("level", CurrentLevel());
    struct Misuse {
        std::string code;
        std::string error;
    };
    // Each error is matched as a substring of the Lua error text, not as the whole message.
    const Misuse cases[] = {
        {"layer:SetZOrder('high')", "number expected"},
        {"level:GetLayer({})", "number expected"},
        {"level:AddLayer(level)", "engine object"},
        {"level:AddLayer(42)", "engine object"},
        {"level.SetName(42, 'x')", "engine object"},
    };
    for (const Misuse& c : cases) {
        const std::string error = Run(c.code);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.code << " gave: " << error;
    }
    // A layer gone since it was handed to the script.
    layer.Reset();
    const std::string error = Run("layer:GetName()");
    EXPECT_NE(error.find("destroyed"), std::string::npos) << error;
}

// Missing arguments, wrong kinds of table arguments and indexes past the
// end change nothing and answer nothing.
TEST_F(LevelTables, IncompleteCallsChangeNothing)
{
    Level* level = CurrentLevel();
    ParticleSystem* particles = new ParticleSystem("\\missing.png", 8, 50.0f, Math::Vector2D(0.0f, -1.0f));
    LayerAt(0)->AddGameObject(particles);
    Frame();
    // Known values set from C++ first, so a call that changed them would show.
    particles->SetParticleLifeTime(1.0f, 2.0f);
    Global("ps", particles);
    Global("level", level);
    // Each line is incomplete or out of range: one lifetime bound missing, a color table given
    // where an index is read, the gravity and emitter getters' own results passed back, the layer
    // index one past the last, a negative index, an unknown viewport name, and no argument at all.
    // The whole chunk must still run without a Lua error.
    ASSERT_EQ(Run("ps:SetParticleLifeTime(9)\n"
                  "ps:SetParticleStartingColor(1, CreateColor())\n"
                  "ps:SetGravity(ps:GetGravity())\n"
                  "ps:SetEmitter(ps:GetEmitter())\n"
                  "past = select('#', level:GetLayer(level:GetLayersCount()))\n"
                  "negative = select('#', level:GetLayer(-1))\n"
                  "byName = select('#', level:GetViewport('none'))\n"
                  "level:SetClearBackBuffer()\n"),
              "");
    float a = 0.0f, b = 0.0f;
    particles->GetParticleLifeTime(a, b);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 2.0f);
    // -1 is the gravity y given to the constructor.
    EXPECT_EQ(particles->GetGravity().y, -1.0f);
    EXPECT_NE(particles->GetEmitter(), nullptr);
    // Each out-of-range or unknown lookup returned zero values, not nil.
    EXPECT_EQ(Number("past"), 0.0);
    EXPECT_EQ(Number("negative"), 0.0);
    EXPECT_EQ(Number("byName"), 0.0);
    EXPECT_FALSE(level->GetClearBackBuffer());
}

// The level's lists and objects as scripts see them.
TEST_F(LevelTables, LevelListsLayersViewportsAndObjects)
{
    Level* level = CurrentLevel();
    // Two objects named ghost and one named wall, for the filtered lists below.
    Probe* a = new Probe("ghost");
    Probe* b = new Probe("ghost");
    Probe* c = new Probe("wall");
    LayerAt(0)->AddGameObject(a);
    LayerAt(0)->AddGameObject(b);
    LayerAt(0)->AddGameObject(c);
    Frame();
    Core::Pointer<Viewport> viewport(new Viewport(0, 0, 64, 48));
    viewport->SetName("main");
    Core::Pointer<Layer> extra(new Layer(1.0f));
    extra->SetName("sky");
    Global("level", level);
    Global("viewport", viewport.Get());
    Global("extra", extra.Get());
    // The viewport and the extra layer are each added twice. The viewport count stays 1; the layer
    // count is 2, the builder's layer plus 'sky' once, so 'sky' has index 1. GetGameObjects with a
    // name filters like GetGameObjectsByName. The color table's R is read back as 0.25, and
    // RemoveViewport leaves 0 viewports.
    ASSERT_EQ(Run("level:AddViewport(viewport) level:AddViewport(viewport)\n"
                  "views = level:GetViewportsCount()\n"
                  "sameView = level:GetViewport('main') == viewport and level:GetViewport(0) == viewport\n"
                  "level:AddLayer(extra) level:AddLayer(extra)\n"
                  "layers = level:GetLayersCount()\n"
                  "skyIndex = level:GetLayer('sky'):GetIndex()\n"
                  "all = #level:GetGameObjects()\n"
                  "ghosts = #level:GetGameObjects('ghost')\n"
                  "walls = #level:GetGameObjectsByName('wall')\n"
                  "level:SetClearColor({ R = 0.25, G = 0.5, B = 0.75, A = 1 })\n"
                  "red = level:GetClearColor().R\n"
                  "level:RemoveViewport(viewport)\n"),
              "");
    EXPECT_EQ(Number("views"), 1.0);
    lua_getfield(L, LUA_GLOBALSINDEX, "sameView");
    EXPECT_TRUE(lua_toboolean(L, -1));
    lua_pop(L, 1);
    // A layer stands once in its level.
    EXPECT_EQ(Number("layers"), 2.0);
    EXPECT_EQ(Number("skyIndex"), 1.0);
    EXPECT_EQ(Number("all"), 3.0);
    EXPECT_EQ(Number("ghosts"), 2.0);
    EXPECT_EQ(Number("walls"), 1.0);
    EXPECT_EQ(Number("red"), 0.25);
    EXPECT_EQ(level->GetClearColor().b, 0.75f);
    EXPECT_EQ(level->GetViewportsCount(), 0u);
}

// Level moves requested by a script take effect at the next update.
TEST_F(LevelTables, GameMovesBetweenLevels)
{
    struct Move {
        int from;
        std::string code;
        int to;
    };
    // Worked moves: 2.9 is cut to 2. An unknown name or index 7 (past 0..3) leaves the level at 1.
    // Previous from 1 gives 0, last is 3, first is 0, and starting is 1, as set by StartGame(1).
    // Restart stays on 2.
    const Move moves[] = {
        {1, "game:GoToLevel(2.9)", 2},      {1, "game:GoToLevel('arena')", 3}, {1, "game:GoToLevel('nowhere')", 1},
        {1, "game:GoToLevel(7)", 1},        {1, "game:GoToNextLevel()", 2},    {1, "game:GoToPreviousLevel()", 0},
        {2, "game:GoToLastLevel()", 3},     {2, "game:GoToFirstLevel()", 0},   {3, "game:GoToStartingLevel()", 1},
        {2, "game:RestartLevel()", 2},
    };
    Global("game", game.Get());
    for (const Move& m : moves) {
        // A move only takes effect at the next update, so a frame follows it. The start index is
        // asserted before the script runs.
        game->GoToLevel(m.from);
        Frame();
        ASSERT_EQ(game->GetCurrentLevelIndex(), m.from);
        ASSERT_EQ(Run(m.code), "") << m.code;
        // The script's move is likewise applied only by this frame.
        Frame();
        EXPECT_EQ(game->GetCurrentLevelIndex(), m.to) << m.code;
        // count is the four fixture levels. same is the one layer every builder adds.
        ASSERT_EQ(Run("index = game:GetCurrentLevelIndex() count = game:GetLevelsCount()\n"
                      "same = game:GetCurrentLevel():GetLayersCount()"),
                  "");
        EXPECT_EQ(Number("index"), m.to) << m.code;
        EXPECT_EQ(Number("count"), 4.0);
        EXPECT_EQ(Number("same"), 1.0);
    }
}

// Saved games and replays are listed by plain name; an empty folder gives
// no value at all.
TEST_F(LevelTables, GameListsSavedGamesAndReplaysByName)
{
    const TempFolder folder("scrlvl_saves");
    const std::string directory = folder.Path();
    // The listings are read from the Saves folder under the save directory.
    std::filesystem::create_directories(directory + "/Saves");
    game->SetSaveDirectory(directory.c_str());
    Global("game", game.Get());
    // With the folder empty, both calls return no values at all.
    ASSERT_EQ(Run("saves = select('#', game:GetSavedGames()) replays = select('#', game:GetReplayFiles())"), "");
    EXPECT_EQ(Number("saves"), 0.0);
    EXPECT_EQ(Number("replays"), 0.0);
    // slot1 is listed as a saved game under its plain name. The replay file is listed as 'run',
    // with its suffix dropped. Since #s must be 1, it is not counted as a saved game.
    std::ofstream(directory + "/Saves/slot1") << "x";
    std::ofstream(directory + "/Saves/run_replayData") << "x";
    ASSERT_EQ(Run("local s = game:GetSavedGames() local r = game:GetReplayFiles()\n"
                  "ok = #s == 1 and s[1] == 'slot1' and #r == 1 and r[1] == 'run'"),
              "");
    lua_getfield(L, LUA_GLOBALSINDEX, "ok");
    EXPECT_TRUE(lua_toboolean(L, -1));
    lua_pop(L, 1);
}

// Paths that scripts give stay inside the game's resources.
TEST_F(LevelTables, ScriptPathsStayInsideTheGame)
{
    // A static-collision file of its own goes where the game reads them.
    ProgramCopy::RestartInCopy({});
    // Taken after the restart, so every file written under Resources below lands in this copy's
    // folder.
    const std::string dir = PAL::GetExecutableDirectory();
    Core::Pointer<Viewport> viewport(new Viewport(0, 0, 64, 48));
    Global("game", game.Get());
    Global("viewport", viewport.Get());
    Global("layer", LayerAt(0));
    // A known icon first, so a rejected path shows as 'kept.ico' unchanged.
    game->SetIcon("kept.ico");
    struct PathCase {
        std::string code;
        std::function<std::string()> read;
        std::string expected;
    };
    // The doubled backslashes in C++ become escapes in the Lua source, giving one backslash in
    // each Lua string. An absolute path, a '..' climb and a climb out of \Resources all leave the
    // icon as it was. A plain name is resolved to dir\Resources\GameIcon\mine.ico, and setting the
    // getter's full result again keeps it. A rejected background stays empty, while one under
    // \Resources\Viewports Backgrounds is kept with dir in front.
    const PathCase cases[] = {
        {"game:SetIcon('/etc/passwd')", [&] { return std::string(game->GetIcon().c_str()); }, "kept.ico"},
        {"game:SetIcon('..\\\\..\\\\x.ico')", [&] { return std::string(game->GetIcon().c_str()); }, "kept.ico"},
        {"game:SetIcon('\\\\Resources\\\\..\\\\x.ico')", [&] { return std::string(game->GetIcon().c_str()); },
         "kept.ico"},
        {"game:SetIcon('mine.ico')", [&] { return std::string(game->GetIcon().c_str()); },
         dir + "\\Resources\\GameIcon\\mine.ico"},
        {"game:SetIcon(game:GetIcon())", [&] { return std::string(game->GetIcon().c_str()); },
         dir + "\\Resources\\GameIcon\\mine.ico"},
        {"viewport:SetBackground('../../secret.png')",
         [&] { return std::string(viewport->GetBackground().c_str()); }, ""},
        {"viewport:SetBackground('\\\\Resources\\\\Viewports Backgrounds\\\\arena\\\\sky.png')",
         [&] { return std::string(viewport->GetBackground().c_str()); },
         dir + "\\Resources\\Viewports Backgrounds\\arena\\sky.png"},
    };
    for (const PathCase& c : cases) {
        // Rejected paths still raise no Lua error; they only leave the value unchanged.
        EXPECT_EQ(Run(c.code), "") << c.code;
        EXPECT_EQ(c.read(), c.expected) << c.code;
    }
    // A static-collision file is read from the game's folder only.
    const std::string text = "Segments 1 0,0,10,0,1,0 Circles 1 5,5,2,1,0\n";
    const TempFolder elsewhere("scrlvl_static");
    const std::string outside = elsewhere.File("static.txt");
    const std::string insideFolder = dir + "/Resources/Layers Collisions/";
    const std::string inside = "static.txt";
    std::filesystem::create_directories(insideFolder);
    std::ofstream(outside) << text;
    std::ofstream(insideFolder + inside) << text;
    // An absolute path outside the game raises no error but loads nothing, so the layer stays
    // empty after the frame.
    EXPECT_EQ(Run("layer:ReadInformation_StaticCollision('" + outside + "')"), "");
    EXPECT_EQ(Run("layer:SetVisibleCollisionData(true)"), "");
    Frame();
    EXPECT_EQ(LayerAt(0)->GetGameObjectsCount(), 0);
    // A plain name is looked up under Resources/Layers Collisions, where the same text was
    // written.
    EXPECT_EQ(Run("layer:ReadInformation_StaticCollision('" + inside + "') layer:SetVisibleCollisionData(true)"), "");
    Frame();
    EXPECT_EQ(LayerAt(0)->GetGameObjectsCount(), 2);
}

// Exit only posts the quit message; the test goes on.
TEST_F(LevelTables, ExitPostsTheQuit)
{
    Global("game", game.Get());
    // Exit raises no error, and the next pump of messages returns false because the quit message
    // is waiting.
    ASSERT_EQ(Run("game:Exit()"), "");
    EXPECT_FALSE(PAL::PumpMessages());
    // A full-screen toggle asked for with false leaves IsFullScreen false.
    ASSERT_EQ(Run("game:ToggleFullScreen(false) full = game:IsFullScreen()"), "");
    lua_getfield(L, LUA_GLOBALSINDEX, "full");
    EXPECT_FALSE(lua_toboolean(L, -1));
    lua_pop(L, 1);
}

// The game's networking from a script, hosting on loopback only.
TEST_F(LevelTables, GameHostsAndStopsANetworkGame)
{
    // The settings live on the QuillNet engine, so the test asserts the game's network engine is
    // one.
    QuillNet* net = dynamic_cast<QuillNet*>(game->GetNetworkEngine());
    ASSERT_NE(net, nullptr);
    NetworkSettings& settings = net->GetNetworkSettings();
    // Loopback addresses keep all traffic on this machine.
    settings.hostAddress = "127.0.0.1";
    settings.broadcastAddress = "127.255.255.255";
    settings.bindAddress = "127.0.0.1";
    // Ports 45000 to 46999, chosen by process id, so test processes running at the same time are
    // unlikely to share a broadcast port.
    settings.broadcastPort = 45000 + getpid() % 2000;
    settings.serverPort = 0;
    Global("game", game.Get());
    struct Step {
        std::string code;
        std::string expected;
    };
    // Order matters: hosting before NetworkStart fails. NetworkStart returns nil and is not yet a
    // network game. No sessions are listed, and joining with an empty table fails. Hosting then
    // succeeds as server, and NetworkShutdown returns true and ends the game.
    const Step steps[] = {
        {"return game:HostNetworkGame('arena', 'me', '', 4)", "false"},
        {"return game:NetworkStart('scrlvl'), game:IsNetworkGame()", "nil false"},
        {"return game:GetOnlineSessionsCount(), select('#', game:GetOnlineSession(0))", "0 0"},
        {"return game:JoinNetworkGame('me', {}, '')", "false"},
        {"return game:HostNetworkGame('arena', 'me', '', 4)", "true"},
        {"return game:IsServer(), game:IsNetworkGame()", "true true"},
        {"return game:NetworkShutdown(), game:IsNetworkGame()", "true false"},
    };
    for (const Step& step : steps) {
        // The top is recorded so only this chunk's returned values are read, and lua_settop drops
        // them afterwards.
        const int top = lua_gettop(L);
        ASSERT_EQ(luaL_dostring(L, step.code.c_str()), 0) << step.code << ": " << lua_tostring(L, -1);
        std::string got;
        for (int i = top + 1; i <= lua_gettop(L); ++i) {
            if (!got.empty())
                got += " ";
            // Booleans and nil are written by name, since lua_tostring gives no text for them.
            if (lua_isboolean(L, i))
                got += lua_toboolean(L, i) ? "true" : "false";
            else
                got += lua_isnil(L, i) ? "nil" : lua_tostring(L, i);
        }
        lua_settop(L, top);
        EXPECT_EQ(got, step.expected) << step.code;
    }
}

// Music started and stopped by a script plays through the sound engine.
TEST_F(LevelTables, JukeBoxPlaysAndStopsFromAScript)
{
    // A short generated WAV track written to a temporary path and removed at the end.
    const std::string path = SoundTest::TempPath("scrlvl_track.wav");
    SoundTest::WriteFile(path, SoundTest::SimpleWav(SoundTest::Sine16(8000, 1, 300.0, 0.3, 8000), 1, 8000));
    Level* level = CurrentLevel();
    // A jukebox with that single track, asserted before any script runs.
    Core::Pointer<JukeBox> box(new JukeBox(std::vector<Core::String>{Core::String(path.c_str())}));
    ASSERT_EQ(box->GetTrackCount(), 1u);
    Global("level", level);
    Global("box", box.Get());
    // CreateJukeBox(box) makes the level use this very box, as checked after the script. Track 0
    // is current while playing.
    ASSERT_EQ(Run("level:CreateJukeBox(box)\n"
                  "local jb = level:GetJukeBox()\n"
                  "jb:SetRepeat(true) jb:PlayMusic()\n"
                  "playing = jb:IsPlaying() track = jb:GetCurrentTrack()"),
              "");
    EXPECT_EQ(level->GetJukeBox(), box.Get());
    lua_getfield(L, LUA_GLOBALSINDEX, "playing");
    EXPECT_TRUE(lua_toboolean(L, -1));
    lua_pop(L, 1);
    EXPECT_EQ(Number("track"), 0.0);
    EXPECT_NE(box->GetCurrentVoice(), nullptr);
    // With repeat on, the music is still playing after three frames.
    Frame(3);
    EXPECT_TRUE(box->IsPlaying());
    // Once stopped, the current track reads -1 and the playing flag is cleared.
    ASSERT_EQ(Run("box:StopMusic() stopped = box:IsPlaying() track = box:GetCurrentTrack()"), "");
    lua_getfield(L, LUA_GLOBALSINDEX, "stopped");
    EXPECT_FALSE(lua_toboolean(L, -1));
    lua_pop(L, 1);
    EXPECT_EQ(Number("track"), -1.0);
    EXPECT_FALSE(box->GetPlayingFlag());
    std::remove(path.c_str());
}

// The emission rate a script sets decides how many particles live after a
// second of fixed steps.
TEST_F(LevelTables, EmissionRateFromAScriptChangesTheLiveCount)
{
    // Room for 500 particles, more than either rate below can fill in 60 steps.
    ParticleSystem* particles = new ParticleSystem("\\missing.png", 500, 50.0f, Math::Vector2D(0.0f, 0.0f));
    LayerAt(0)->AddGameObject(particles);
    Frame();
    Global("ps", particles);
    // A lifetime of 100 s means no particle dies during the test. With both rate bounds at 0 and
    // Reset clearing the system, 60 frames emit nothing.
    ASSERT_EQ(Run("ps:SetParticleLifeTime(100, 100) ps:SetRecycleParticles(true) ps:SetEmissionRate(0, 0)"), "");
    particles->Reset();
    Frame(60);
    EXPECT_EQ(particles->GetLiveCount(), 0u);
    // Both bounds set to 120; their sum of 240 shows both were stored.
    ASSERT_EQ(Run("ps:SetEmissionRate(120, 120) local lo, hi = ps:GetEmissionRate() rate = lo + hi"), "");
    EXPECT_EQ(Number("rate"), 240.0);
    Frame(60);
    // 120 a second over 60 steps of 1/60 s, give or take the float sum.
    EXPECT_GE(particles->GetLiveCount(), 119u);
    EXPECT_LE(particles->GetLiveCount(), 120u);
}

// A scripted emitter answers every particle from its script and leaves
// nothing behind on the script's stack.
TEST_F(LevelTables, ScriptedEmitterLeavesItsStackAsItWas)
{
    // The emitter's script goes where the game reads scripts.
    ProgramCopy::RestartInCopy({});
    // The copy's Scripts folder, where a plain script name given to SetScript is looked up.
    const std::string folder = std::string(PAL::GetExecutableDirectory()) + "/Resources/Scripts/";
    std::filesystem::create_directories(folder);
    const std::string name = "emitter.lua";
    // The script counts its calls in the global calls. It answers each call with the point (1, 2)
    // and direction (0, 1), built with CreatePoint and CreateVector.
    std::ofstream(folder + name) << "function GetPositionAndDirection(t)\n"
                                    "  calls = (calls or 0) + 1\n"
                                    "  local p = CreatePoint() p.X = 1 p.Y = 2\n"
                                    "  local d = CreateVector() d.X = 0 d.Y = 1\n"
                                    "  return p, d\n"
                                    "end\n";
    Core::Pointer<ParticleEmitter> emitter(new ParticleEmitter());
    Global("emitter", emitter.Get());
    // SetScript names the file and RunScript loads it. The asserts confirm the emitter now has a
    // live script and its state.
    ASSERT_EQ(Run("emitter:SetScript('" + name + "') emitter:RunScript()"), "");
    ASSERT_TRUE(emitter->IsScriptEnabled());
    ASSERT_NE(emitter->GetScript(), nullptr);
    lua_State* S = emitter->GetScript()->GetState();
    // Capacity 400 and 600 particles a second. Over 30 frames of 1/60 s that is 600 * 0.5 = 300
    // births, under the cap.
    ParticleSystem* particles = new ParticleSystem("\\missing.png", 400, 50.0f, emitter, Math::Vector2D(0.0f, 0.0f));
    particles->SetParticleLifeTime(100.0f, 100.0f);
    particles->SetEmissionRate(600.0f, 600.0f);
    LayerAt(0)->AddGameObject(particles);
    Frame();
    // Recorded after the first frame, so only stack changes made during the next 30 frames would
    // show.
    const int top = lua_gettop(S);
    Frame(30);
    EXPECT_EQ(lua_gettop(S), top);
    // At least 290 of the expected 300 particles, allowing for float drift in the step sum. calls
    // must be at least as large, one call per particle born.
    EXPECT_GE(particles->GetLiveCount(), 290u);
    lua_getfield(S, LUA_GLOBALSINDEX, "calls");
    EXPECT_GE(lua_tonumber(S, -1), 290.0);
    lua_pop(S, 1);
    // No script error was reported while the emitter answered.
    EXPECT_TRUE(g_errors.empty());
}

} // namespace
