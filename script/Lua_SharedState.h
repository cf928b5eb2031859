#pragma once

struct lua_State;

namespace Lua {

class LuaScript;

// The one Lua state all scripts share, and the threads on it: which script
// each thread belongs to and which ones the engine itself runs. Main
// thread only.
namespace ScriptEngine {

// The shared state; null until the engine starts and after it closes.
lua_State* GetLuaState();
// Set by the engine when it starts and closes; closing (null) forgets
// every thread of the old state.
void SetLuaState(lua_State* state);

// The script whose coroutine is `state`; null for any other state.
LuaScript* FindScriptByState(lua_State* state);
// Kept by LuaScript as its coroutine changes.
void BindCoroutine(lua_State* state, LuaScript* script);
void UnbindCoroutine(lua_State* state, LuaScript* script);
// Threads the engine itself runs (each script's body and hook thread):
// scripts cannot resume them.
void MarkEngineThread(lua_State* state, bool engine);
bool IsEngineThread(lua_State* state);

// Calls f(T, data) on thread T in protected mode with the argumentCount
// values on T's top as its arguments, after making room for `slots` more
// values (also in protected mode). Like lua_pcall: the results, or the
// error value, replace the arguments; returns the status. Memory runs out
// as a status, never as an error outside a protected call.
typedef int (*ThreadCall)(lua_State* T, void* data);
int CallOnThread(lua_State* T, ThreadCall f, void* data, int argumentCount, int slots);
// Keeps the C function CallOnThread calls through in L's registry (once,
// while the engine starts): pushing it later allocates nothing.
void KeepThreadCallFunction(lua_State* L);

} // namespace ScriptEngine

} // namespace Lua
