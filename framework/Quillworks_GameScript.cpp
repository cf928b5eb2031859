// The game's script methods ("Game"): window, levels, saves and replays,
// engines, networking, volume, frame rate and display.
#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_CollisionEngine.h"
#include "framework/Quillworks_Game.h"
#include "framework/Quillworks_SavedPath.h"
#include "framework/Quillworks_SceneScriptTables.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"
#include "math/Math_ScriptBridge.h"
#include "math/Math_ScriptRows.h"
#include "physics/Physics_PhysicsEngine.h"

#include <algorithm>
#include <vector>

namespace Quillworks {

namespace {

using Math::ScriptRows::Method;
using Math::ScriptRows::Self;

// A string the game keeps, up to its first zero byte.
Core::String KeptString(lua_State* L, int index)
{
    std::size_t length = 0;
    return Core::String(Math::CheckScriptString(L, index, &length));
}

// What the network session keeps of the names and password it was started
// with: each start replaces them.
const char kSessionNames = 0;

// Fewer than two arguments leave the setting as it is. Any other value counts as true, except nil
// and false; only they turn it off.
int SetOneWayCollision(lua_State* L)
{
    Self<Game>(L);
    if (lua_gettop(L) < 2)
        return 0;
    // The setting goes through the static Game::SetOneWayCollision, so the Self<Game> call above
    // is made only for its handling of argument 1, and its result is unused.
    Game::SetOneWayCollision(lua_toboolean(L, 2) != 0);
    return 0;
}

// {1 = name, 2 = name, ...}; no result for an empty list.
template <std::vector<Core::String> (Game::*List)() const>
int Names(lua_State* L)
{
    const std::vector<Core::String> names = (Self<Game>(L)->*List)();
    if (names.empty())
        return 0;
    lua_createtable(L, static_cast<int>(names.size()), 0);
    // Element i goes to key i + 1, which makes a Lua sequence: the list {"a", "b"} becomes {[1] =
    // "a", [2] = "b"}.
    for (std::size_t i = 0; i < names.size(); ++i) {
        Math::ScriptRows::PushValue(L, names[i]);
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

// An icon of the game's own resources; a plain name is one of its GameIcon
// folder. Other paths are refused.
int SetIcon(lua_State* L)
{
    Game* self = Self<Game>(L);
    if (lua_gettop(L) < 2)
        return 0;
    // An empty result means the path was refused, and the icon stays as it was.
    const Core::String path =
        ScriptResourcePath(self->GetDirectory(), KeptString(L, 2), "\\Resources\\GameIcon\\");
    // The icon changes only when KeepString<&Game::SetIcon> accepts the path's length. Refused
    // paths and lengths produce no error for the script.
    if (!path.empty() && Math::ScriptRows::KeepString<&Game::SetIcon>(self, path.size()))
        self->SetIcon(path);
    return 0;
}

// (index) truncated toward zero, or (level name).
int GoToLevel(lua_State* L)
{
    Game* self = Self<Game>(L);
    if (lua_gettop(L) < 2)
        return 0;
    // lua_type checks the value's actual type. A numeric string such as "2" is therefore looked up
    // as a level name, and only number values take the index path.
    if (lua_type(L, 2) == LUA_TSTRING)
        self->GoToLevel(Core::String(lua_tostring(L, 2)));
    else
        self->GoToLevel(static_cast<int>(luaL_checkinteger(L, 2)));
    return 0;
}

int GetCollisionEngine(lua_State* L)
{
    Collision2D::CollisionEngine* engine = Self<Game>(L)->GetCollisionEngine();
    // Without a collision engine the method returns no values, so the script sees nil.
    if (!engine)
        return 0;
    engine->PushToScript(L);
    return 1;
}

// Returns no values. The GetSoundEngine and GetSceneGraph entries use it, so both always give
// scripts nil.
int Nothing(lua_State* L)
{
    Self<Game>(L);
    return 0;
}

// The game owns the actor from then on; an actor already held is not
// taken twice.
int AddCollisionAssets(lua_State* L)
{
    Game* self = Self<Game>(L);
    Collision2D::CollisionActor* actor =
        static_cast<Collision2D::CollisionActor*>(Math::UserdataPointerAt(L, 2, "CollisionActor"));
    if (!actor)
        return 0;
    // Works on a copy of the held list with a linear search, so adding the same actor twice leaves
    // a single entry.
    const std::vector<Collision2D::CollisionActor*> held = self->GetCollisionAssets();
    if (std::find(held.begin(), held.end(), actor) == held.end())
        self->AddCollisionAssets(actor);
    return 0;
}

int GetCollisionAssets(lua_State* L)
{
    const std::vector<Collision2D::CollisionActor*> actors = Self<Game>(L)->GetCollisionAssets();
    lua_createtable(L, static_cast<int>(actors.size()), 0);
    // The key grows only for actors that were actually pushed, so null entries leave no gaps: {a,
    // null, b} becomes {1 = a, 2 = b}.
    int key = 0;
    for (Collision2D::CollisionActor* actor : actors) {
        if (!actor)
            continue;
        actor->PushToScript(L);
        lua_rawseti(L, -2, ++key);
    }
    return 1;
}

int GetKeyboard(lua_State* L)
{
    // Returns whatever count PushValue reports for the pointer it is given.
    return Math::ScriptRows::PushValue(L, Self<Game>(L)->GetKeyboard().Get());
}

int GetMouse(lua_State* L)
{
    return Math::ScriptRows::PushValue(L, Self<Game>(L)->GetMouse().Get());
}

// ---- networking, through the game's network layer (none: nothing runs) ----

int GetNetworkEngine(lua_State* L)
{
    NetworkLayer* network = Self<Game>(L)->GetNetworkEngine();
    if (!network)
        return 0;
    // The result count is the stack's growth, so every value PushToScript leaves on the stack is
    // returned.
    const int top = lua_gettop(L);
    network->PushToScript(L);
    return lua_gettop(L) - top;
}

int NetworkStart(lua_State* L)
{
    NetworkLayer* network = Self<Game>(L)->GetNetworkEngine();
    // Too few arguments give no result. With no network layer the string is still read, but
    // nothing starts.
    if (lua_gettop(L) < 2)
        return 0;
    const Core::String id = KeptString(L, 2);
    // The id is passed on only when a network layer exists and KeepString<&kSessionNames> accepts
    // its length.
    if (network && Math::ScriptRows::KeepString<&kSessionNames>(Self<Game>(L), id.size()))
        network->NetworkStart(id);
    return 0;
}

int NetworkShutdown(lua_State* L)
{
    NetworkLayer* network = Self<Game>(L)->GetNetworkEngine();
    // With no network layer, scripts get false instead of nil.
    lua_pushboolean(L, network && network->Shutdown());
    return 1;
}

// (session name, player name, password, maximum players)
int HostNetworkGame(lua_State* L)
{
    NetworkLayer* network = Self<Game>(L)->GetNetworkEngine();
    // Fewer than five arguments give no result at all, while every later failure returns false.
    if (lua_gettop(L) < 5)
        return 0;
    const Core::String session = KeptString(L, 2);
    const Core::String player = KeptString(L, 3);
    const Core::String password = KeptString(L, 4);
    // luaL_checkinteger raises a Lua error for a missing or non-integer fifth argument, even when
    // no network layer exists.
    const lua_Integer maxPlayers = luaL_checkinteger(L, 5);
    // Checked in order, stopping at the first failure: a network layer exists, maxPlayers is at
    // least 1, and KeepString accepts the three names' combined length (e.g. 5 + 4 + 0 = 9). Only
    // then is the game hosted.
    lua_pushboolean(L, network && maxPlayers > 0 &&
                           Math::ScriptRows::KeepString<&kSessionNames>(
                               Self<Game>(L), session.size() + player.size() + password.size()) &&
                           network->HostNetworkGame(session, player, password, static_cast<std::uint32_t>(maxPlayers)));
    return 1;
}

// (player name, session, password)
int JoinNetworkGame(lua_State* L)
{
    NetworkLayer* network = Self<Game>(L)->GetNetworkEngine();
    // Argument 3 is not read here. It stays on the stack and JoinScriptSession receives its index,
    // so only the player name and the password count toward the kept length.
    if (lua_gettop(L) < 4)
        return 0;
    const Core::String player = KeptString(L, 2);
    const Core::String password = KeptString(L, 4);
    lua_pushboolean(L, network &&
                           Math::ScriptRows::KeepString<&kSessionNames>(Self<Game>(L), player.size() + password.size()) &&
                           network->JoinScriptSession(player, L, 3, password));
    return 1;
}

int GetOnlineSessionsCount(lua_State* L)
{
    NetworkLayer* network = Self<Game>(L)->GetNetworkEngine();
    // Scripts get 0 when no network layer exists.
    lua_pushinteger(L, network ? network->GetOnlineSessionsCount() : 0);
    return 1;
}

int GetOnlineSession(lua_State* L)
{
    NetworkLayer* network = Self<Game>(L)->GetNetworkEngine();
    if (lua_gettop(L) < 2)
        return 0;
    const lua_Integer index = luaL_checkinteger(L, 2);
    // The bounds 0 to 0x7fffffff keep the cast to int exact. A negative or larger index, or a
    // missing network layer, returns nothing.
    if (!network || index < 0 || index > 0x7fffffff)
        return 0;
    // When PushOnlineSession reports failure, no value is returned.
    return network->PushOnlineSession(L, static_cast<int>(index)) ? 1 : 0;
}

int Exit(lua_State* L)
{
    Self<Game>(L);
    // The static Engine::Application::Exit is called directly; Self<Game> above is still called
    // for argument 1.
    Engine::Application::Exit();
    return 0;
}

// Terminated by the {nullptr, nullptr} row. The script names "Save" and "Load" map to SaveGame and
// LoadGame. Method<> rows forward straight to Game members, while the hand-written functions above
// add argument, null and length checks.
const luaL_Reg kMethods[] = {
    {"SetTitle", Method<&Game::SetTitle>},
    {"GetTitle", Method<&Game::GetTitle>},
    {"SetIcon", SetIcon},
    {"GetIcon", Method<&Game::GetIcon>},
    {"GetDirectory", Method<&Game::GetDirectory>},
    {"GetExecutableName", Method<&Game::GetExecutableName>},
    {"GetExecutableNameNoExtension", Method<&Game::GetExecutableNameNoExtension>},
    {"GetCurrentLevel", Method<&Game::GetCurrentLevel>},
    {"GetCurrentLevelIndex", Method<&Game::GetCurrentLevelIndex>},
    {"GetLevelsCount", Method<&Game::GetLevelsCount>},
    {"GoToLevel", GoToLevel},
    {"GoToNextLevel", Method<&Game::GoToNextLevel>},
    {"GoToPreviousLevel", Method<&Game::GoToPreviousLevel>},
    {"GoToLastLevel", Method<&Game::GoToLastLevel>},
    {"GoToFirstLevel", Method<&Game::GoToFirstLevel>},
    {"GoToStartingLevel", Method<&Game::GoToStartingLevel>},
    {"RestartLevel", Method<&Game::RestartLevel>},
    {"Save", Method<&Game::SaveGame>},
    {"Load", Method<&Game::LoadGame>},
    {"GetCollisionEngine", GetCollisionEngine},
    {"GetPhysicsEngine", Method<&Game::GetPhysicsEngine>},
    {"GetSoundEngine", Nothing},
    {"GetSceneGraph", Nothing},
    {"SetMasterVolume", Method<&Game::SetMasterVolume>},
    {"GetMasterVolume", Method<&Game::GetMasterVolume>},
    {"GetResolutionWidth", Method<&Game::GetResolutionWidth>},
    {"GetResolutionHeight", Method<&Game::GetResolutionHeight>},
    {"AddCollisionAssets", AddCollisionAssets},
    {"GetCollisionAssets", GetCollisionAssets},
    {"GetNetworkEngine", GetNetworkEngine},
    {"NetworkStart", NetworkStart},
    {"NetworkShutdown", NetworkShutdown},
    {"HostNetworkGame", HostNetworkGame},
    {"JoinNetworkGame", JoinNetworkGame},
    {"GetOnlineSessionsCount", GetOnlineSessionsCount},
    {"GetOnlineSession", GetOnlineSession},
    {"IsNetworkGame", Method<&Game::IsNetworkGame>},
    {"IsServer", Method<&Game::IsServer>},
    {"ReplayRecordingStart", Method<&Game::ReplayRecordingStart>},
    {"ReplayRecordingStop", Method<&Game::ReplayRecordingStop>},
    {"ReplayStart", Method<&Game::ReplayStart>},
    {"ReplayStop", Method<&Game::ReplayStop>},
    {"SetDesiredFrameRate", Method<&Game::SetDesiredFrameRate>},
    {"LockFrameRate", Method<&Game::LockFrameRate>},
    {"IsFrameRateLocked", Method<&Game::IsFrameRateLocked>},
    {"GetDesiredFrameRate", Method<&Game::GetDesiredFrameRate>},
    {"GetCurrentFrameRate", Method<&Game::GetCurrentFrameRate>},
    {"GetKeyboard", GetKeyboard},
    {"GetMouse", GetMouse},
    {"SetVSync", Method<&Game::SetVSync>},
    {"IsVSync", Method<&Game::IsVSync>},
    {"ToggleFullScreen", Method<&Game::ToggleFullScreen>},
    {"IsFullScreen", Method<&Game::IsFullScreen>},
    {"AutoToggleFullScreen", Method<&Game::AutoToggleFullScreen>},
    {"Exit", Exit},
    {"GetReplayFiles", Names<&Game::GetReplayFiles>},
    {"GetSavedGames", Names<&Game::GetSavedGames>},
    {"SetOneWayCollision", SetOneWayCollision},
    {"AddManagedObject", Method<&Game::AddManagedObject>},
    {nullptr, nullptr},
};

} // namespace

// Returns the file's static table, which lives for the whole program.
const luaL_Reg* GetGameScriptMethods()
{
    return kMethods;
}

} // namespace Quillworks
