#pragma once

struct lua_State;

namespace Lua::ScriptEngine {

// Replaces string.find, string.match, string.gmatch and string.gsub with
// the engine's own matcher (Lua 5.1's pattern semantics, no recursion,
// every step charged to the run's budget), and string.rep with one that
// charges its size and repetitions before it builds anything and refuses a
// result larger than the scripts' memory ceiling.
void OpenBoundedStringFunctions(lua_State* L);

} // namespace Lua::ScriptEngine
