#pragma once

struct lua_State;

namespace Lua::ScriptEngine {

// Replaces the base library's functions through which scripts nest C calls
// or reach what the engine runs: pcall, xpcall, coroutine.resume and
// coroutine.wrap check the C stack left (Lua's own bound restarts in every
// coroutine) and refuse to resume a script's body or hook thread; newproxy,
// the one way to make a userdata with a finalizer, is removed, and the
// file handles' metatable is locked like the engine's classes'; a full
// garbage collection is charged to the run by the memory in use, and the
// table functions that walk or move a table's elements by its length.
void OpenGuardedBaseFunctions(lua_State* L);

} // namespace Lua::ScriptEngine
