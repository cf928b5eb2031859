// The game object's table and the tables of the framework's object kinds
// that derive from it: each kind offers the game object's methods, the
// network data methods and its own. (The rows about the owning player
// come from the network layer.)

#include "script/Lua_Binder.h"

#include "framework/Quillworks_ObjectScriptMethods.h"

#include <lua.hpp>

namespace Lua {

namespace {

const char* const kDerivedKinds[] = {"Sprite", "Text", "ParticleSystem", "Sound", "Camera"};

void RegisterGameObjectRows(lua_State* L, const char* className)
{
    RegisterScriptClass(L, className, Quillworks::GetGameObjectScriptMethods());
    RegisterScriptClass(L, className, Quillworks::GetGameObjectBodyScriptMethods());
    RegisterScriptClass(L, className, Quillworks::GetGameObjectNetworkScriptMethods());
}

} // namespace

void RegisterFrameworkObjectTables(lua_State* L)
{
    RegisterGameObjectRows(L, "GameObject");
    for (const char* kind : kDerivedKinds) {
        RegisterGameObjectRows(L, kind);
        RegisterScriptClass(L, kind, Quillworks::GetNetworkDataScriptMethods());
    }
    RegisterScriptClass(L, "Sprite", Quillworks::GetSpriteScriptMethods());
    RegisterScriptClass(L, "Text", Quillworks::GetTextScriptMethods());
    RegisterScriptClass(L, "Sound", Quillworks::GetSoundScriptMethods());
    RegisterScriptClass(L, "Camera", Quillworks::GetCameraScriptMethods());
}

} // namespace Lua
