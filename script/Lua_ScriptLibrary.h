#pragma once

struct lua_State;

namespace ScriptEngine {

// Registers the global table "Script" (WaitFrame, WaitTime, WaitSeconds,
// Compile, Run, ObjectFunction) and makes the standard loaders that take
// chunks from strings and files (loadstring, load, loadfile, dofile)
// refuse compiled chunks, whose bytecode Lua 5.1 does not verify.
void OpenScriptLibrary(lua_State* L);

} // namespace ScriptEngine
