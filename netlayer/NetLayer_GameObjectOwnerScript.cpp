// The game object's script methods about its owning player, which only the
// network layer can hand to a script. They join the game object's table and
// those of its kinds when the network layer is part of the program; the
// kinds do not offer the change of owner.

#include "framework/Quillworks_GameObject.h"
#include "math/Math_ScriptClassTables.h"
#include "math/Math_ScriptValues.h"
#include "netlayer/NetLayer_QuillPlayer.h"

#include <lua.hpp>

namespace Quillworks {

namespace {

// obj:GetNetworkOwner() -> the owning player; nothing without one.
int GetNetworkOwner(lua_State* L)
{
    QuillPlayer* owner = Math::CheckScriptObject<GameObject>(L, 1)->GetNetworkOwner();
    if (!owner)
        return 0;
    owner->PushToScript(L);
    return 1;
}

// obj:ChangeNetworkOwner([player]) -> boolean; no player is the local one.
int ChangeNetworkOwner(lua_State* L)
{
    GameObject* self = Math::CheckScriptObject<GameObject>(L, 1);
    QuillPlayer* player = lua_isnoneornil(L, 2) ? nullptr : Math::CheckScriptObject<QuillPlayer>(L, 2);
    lua_pushboolean(L, self->ChangeNetworkOwner(player) ? 1 : 0);
    return 1;
}

const luaL_Reg kGameObjectRows[] = {
    {"GetNetworkOwner", GetNetworkOwner},
    {"ChangeNetworkOwner", ChangeNetworkOwner},
    {nullptr, nullptr},
};

const luaL_Reg kKindRows[] = {
    {"GetNetworkOwner", GetNetworkOwner},
    {nullptr, nullptr},
};

struct OwnerRows {
    OwnerRows()
    {
        Math::AddScriptClassTable("GameObject", kGameObjectRows);
        for (const char* kind : {"Sprite", "Text", "ParticleSystem", "Sound", "Camera"})
            Math::AddScriptClassTable(kind, kKindRows);
    }
} g_ownerRows;

} // namespace

} // namespace Quillworks
