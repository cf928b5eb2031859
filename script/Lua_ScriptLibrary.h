#pragma once

struct lua_State;

namespace Lua::ScriptEngine {

// Registers the global table "Script" (WaitFrame, WaitTime, WaitSeconds,
// Compile, Run, ObjectFunction) and guards the loaders
// (OpenGuardedLoaders).
void OpenScriptLibrary(lua_State* L);

// The work of Script.Compile: compiles source (a text script; a path of
// the working directory) and writes its chunk to target (for tools: the
// engine reads no compiled chunk from disk). False, and no file, when the
// source cannot be read or compiled, is a binary chunk, or target cannot
// be written.
bool CompileFile(const char* source, const char* target);
// The work of Script.Run: runs a text file of the scripts folder in the
// shared state; errors ignored. A compiled chunk is refused (false).
bool RunFile(const char* name);

} // namespace Lua::ScriptEngine
