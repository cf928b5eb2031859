#pragma once

#include <cstddef>
#include <string>

struct lua_State;

namespace Lua {

class LuaScript;

// The process-wide Lua binding: one shared Lua 5.1 state with the standard
// libraries, the table "Script" and every class's metatable; the list of
// live scripts in creation order. Main thread only.
namespace ScriptEngine {

// Creates the shared state; does nothing when it exists. Every other
// operation needs it.
void Init();
// Closes the shared state and deletes every script. Refused (false) while
// a script is running.
bool Shutdown();
bool IsInitialised();
lua_State* GetLuaState();

// A new script appended to the list; null before Init.
LuaScript* CreateScript();
// Deletes a script of the list; anything else (null included) is ignored.
// A script deleted while scripts run is taken out of the list at once and
// freed when the outermost script call returns.
void DestroyScript(LuaScript* script);
// The earliest-created script loaded from exactly this path; null if none.
LuaScript* FindScript(const std::string& name);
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

// One update pass of every script, in list order.
void UpdateScripts(float dt);
void DestroyAllScripts();
std::size_t GetScriptCount();

// Compiles source (a text script; a path of the working directory) and
// writes its chunk to target (for tools: the engine reads no compiled
// chunk from disk). False, and no file, when the source cannot
// be read or compiled, is a binary chunk, or target cannot be written.
bool CompileFile(const char* source, const char* target);
// Runs a text file of the scripts folder in the shared state; errors
// ignored. A compiled chunk is refused (false).
bool RunFile(const char* name);

// The trusted scripts folder, ending in a separator; by default the
// executable's directory followed by "\Resources\Scripts\".
const std::string& GetScriptsFolder();
void SetScriptsFolder(const std::string& folder);
// A plain file name: not empty, no separator, not "." or "..".
bool IsPlainScriptName(const std::string& name);
// True for a plain name directly inside the scripts folder. No file is
// read as a compiled chunk, from there or anywhere.
bool IsTrustedPath(const std::string& path);

// Where script errors go: a file that cannot be loaded ("Load") and a body
// that fails ("Run"). The text names the file and line. By default load
// failures show the "Script Error" box and body errors go to stderr; the
// program goes on either way. While a peer's data is read
// (Quillworks::PeerDataScope) every error goes to stderr and the session's
// log instead.
enum ErrorKind { LoadError = 0, RunError = 1 };
typedef void (*ErrorReporter)(ErrorKind kind, const char* text);
void SetErrorReporter(ErrorReporter reporter);
void ReportError(ErrorKind kind, const char* text);

// Held while script code runs; scripts destroyed meanwhile are freed when
// the outermost scope ends.
class RunningScope {
public:
    RunningScope();
    ~RunningScope();
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;
};

} // namespace ScriptEngine

} // namespace Lua
