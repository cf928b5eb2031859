#pragma once

struct lua_State;

namespace Lua::ScriptEngine {

// Registers the global table "Script" (WaitFrame, WaitTime, WaitSeconds,
// Compile, Run, ObjectFunction) and guards the loaders
// (OpenGuardedLoaders).
void OpenScriptLibrary(lua_State* L);

} // namespace Lua::ScriptEngine
