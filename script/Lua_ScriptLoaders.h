#pragma once

struct lua_State;

namespace Lua::ScriptEngine {

// Replaces every way a script loads code with one that takes only text:
// loadstring, load, loadfile and dofile refuse compiled chunks (Lua 5.1
// cannot verify bytecode); `require` finds modules only as "<name>.lua"
// text files in the scripts folder (after package.preload), never native
// libraries; package.loadlib is gone; and the debug library keeps only
// traceback, so no script reaches the registry, upvalues or hooks.
void OpenGuardedLoaders(lua_State* L);

} // namespace Lua::ScriptEngine
