// The level's script methods ("Level"): its name, layers, viewports, music,
// clearing, objects and script.
#include "framework/Quillworks_SceneScriptTables.h"

#include "framework/Quillworks_Level.h"
#include "math/Math_ScriptRows.h"

#include <vector>

namespace Quillworks {

namespace {

using Math::ScriptRows::Method;
using Math::ScriptRows::Self;

int AddLayer(lua_State* L)
{
    Level* self = Self<Level>(L);
    if (lua_gettop(L) < 2)
        return 0;
    Layer* layer = Math::CheckScriptObject<Layer>(L, 2);
    // A layer stands once in a level: a second entry would be numbered,
    // updated and released twice.
    for (unsigned int i = 0; i < self->GetLayersCount(); ++i)
        if (self->GetLayer(i) == layer)
            return 0;
    self->AddLayer(layer);
    return 0;
}

// By index (from 0) or by name; no result when nothing matches.
template <class T, T* (Level::*ByIndex)(unsigned int) const, T* (Level::*ByName)(const Core::String&) const>
int GetByIndexOrName(lua_State* L)
{
    Level* self = Self<Level>(L);
    if (lua_gettop(L) < 2)
        return 0;
    T* found = nullptr;
    // A string argument is looked up by name. Anything else must be an integer index, or
    // luaL_checkinteger raises a Lua error.
    if (lua_type(L, 2) == LUA_TSTRING) {
        found = (self->*ByName)(Core::String(lua_tostring(L, 2)));
    } else {
        const lua_Integer index = luaL_checkinteger(L, 2);
        // A negative index finds nothing, so the null result is pushed.
        if (index >= 0)
            found = (self->*ByIndex)(static_cast<unsigned int>(index));
    }
    return Math::ScriptRows::PushValue(L, found);
}

int CreateJukeBox(lua_State* L)
{
    Level* self = Self<Level>(L);
    if (lua_gettop(L) < 2)
        return 0;
    // Scripts can only hand over an existing juke box, so replacing one stops the old one's music.
    self->CreateJukeBox(Math::CheckScriptObject<JukeBox>(L, 2));
    return 0;
}

// When looking up by name, argument 2 must be a string, as luaL_checkstring requires.
int PushObjects(lua_State* L, bool byName)
{
    Level* self = Self<Level>(L);
    std::vector<GameObject*> objects;
    if (byName)
        self->GetGameObjectsByName(Core::String(luaL_checkstring(L, 2)), objects);
    else
        self->GetGameObjects(objects);
    return Math::ScriptRows::PushObjectTable(L, objects);
}

int GetGameObjects(lua_State* L)
{
    // A non-nil second argument turns this into a name filter, so GetGameObjects(level, "x")
    // behaves like GetGameObjectsByName(level, "x").
    return PushObjects(L, lua_gettop(L) >= 2 && !lua_isnil(L, 2));
}

int GetGameObjectsByName(lua_State* L)
{
    Self<Level>(L);
    if (lua_gettop(L) < 2)
        return 0;
    return PushObjects(L, true);
}

// Maps script method names to functions and ends with the null pair that luaL_Reg readers need.
// The hand-written rows check arguments or choose between index and name.
const luaL_Reg kMethods[] = {
    {"AddManagedObject", Method<&Level::AddManagedObject>},
    {"SetName", Method<&Level::SetName>},
    {"GetName", Method<&Level::GetName>},
    {"AddLayer", AddLayer},
    {"GetLayersCount", Method<&Level::GetLayersCount>},
    {"GetLayer", GetByIndexOrName<Layer, &Level::GetLayer, &Level::GetLayerByName>},
    {"AddViewport", Method<&Level::AddViewport>},
    {"RemoveViewport", Method<&Level::RemoveViewport>},
    {"GetViewportsCount", Method<&Level::GetViewportsCount>},
    {"GetViewport", GetByIndexOrName<Viewport, &Level::GetViewport, &Level::GetViewportByName>},
    {"CreateJukeBox", CreateJukeBox},
    {"GetJukeBox", Method<&Level::GetJukeBox>},
    {"SetClearBackBuffer", Method<&Level::SetClearBackBuffer>},
    {"GetClearBackBuffer", Method<&Level::GetClearBackBuffer>},
    {"SetClearColor", Method<&Level::SetClearColor>},
    {"GetClearColor", Method<&Level::GetClearColor>},
    {"GetGameObjects", GetGameObjects},
    {"GetGameObjectsByName", GetGameObjectsByName},
    // Kept twice: as the file name and as the name of the script run from it.
    {"SetScript", Method<&Level::SetScriptFile, 2>},
    {"RunScript", Method<&Level::RunScript>},
    {nullptr, nullptr},
};

} // namespace

// Returns the static table, which lives for the whole program.
const luaL_Reg* GetLevelScriptMethods()
{
    return kMethods;
}

} // namespace Quillworks
