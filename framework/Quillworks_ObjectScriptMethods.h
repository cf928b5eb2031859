#pragma once

struct luaL_Reg;
struct lua_State;

namespace Quillworks {

// Script method tables of the game object and the framework's object
// kinds, each ending in {null, null}. Methods are called on the userdata
// that PushToScript makes: the object first, then the arguments.
//
// A game object's table is the union of its parts; every kind derived
// from the game object offers them too. The rows about the owning player
// ("GetNetworkOwner", and "ChangeNetworkOwner" for the game object alone)
// come from the network layer.
const luaL_Reg* GetGameObjectScriptMethods();
// Collision object, rigid body and the last collision pass's results.
const luaL_Reg* GetGameObjectBodyScriptMethods();
// The network keyboard and mouse.
const luaL_Reg* GetGameObjectNetworkScriptMethods();
// "SaveNetworkData" and "LoadNetworkData", which the derived kinds add.
const luaL_Reg* GetNetworkDataScriptMethods();

// Each kind's own rows.
const luaL_Reg* GetSpriteScriptMethods();
const luaL_Reg* GetTextScriptMethods();
const luaL_Reg* GetSoundScriptMethods();
const luaL_Reg* GetCameraScriptMethods();

// obj:Clone() for every kind: a clone of the object's own class; when the
// clone has a script of its own, it becomes that script's "self" and the
// script starts from the source's chunk (without "Constructor").
int CloneScriptMethod(lua_State* L);

} // namespace Quillworks
