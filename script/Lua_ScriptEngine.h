#pragma once

#include <cstddef>
#include <string>

namespace Lua {

class LuaScript;

// The process-wide Lua binding: one shared Lua 5.1 state with the standard
// libraries, the table "Script" and every class's metatable; the list of
// live scripts in creation order. Main thread only. The state itself and
// its threads are in script/Lua_SharedState.h.
namespace ScriptEngine {

// Creates the shared state; does nothing when it exists. Every other
// operation needs it.
void Init();
// Closes the shared state and deletes every script. Refused (false) while
// a script is running.
bool Shutdown();
bool IsInitialised();

// A new script appended to the list; null before Init.
LuaScript* CreateScript();
// Deletes a script of the list; anything else (null included) is ignored.
// A script deleted while scripts run is taken out of the list at once and
// freed when the outermost script call returns.
void DestroyScript(LuaScript* script);
// The earliest-created script loaded from exactly this path; null if none.
LuaScript* FindScript(const std::string& name);
// One update pass of every script, in list order.
void UpdateScripts(float dt);
void DestroyAllScripts();
std::size_t GetScriptCount();

} // namespace ScriptEngine

} // namespace Lua
