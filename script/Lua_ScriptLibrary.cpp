/*
 * Registers the global "Script" table for scripts and installs the guarded loaders, base functions
 * and string functions. The three waits find the script whose body is calling, record the wait on
 * it and yield. Compile and Run pass their arguments to CompileFile and RunFile. Both load only
 * text and refuse a file that reads as a binary chunk. RunFile runs inside a RunningScope and a
 * CallScope, marks the shared state as the running thread, and restores the stack however the run
 * ends.
 */
#include "script/Lua_ScriptLibrary.h"

#include "core/Core_Path.h"
#include "script/Lua_LuaScript.h"
#include "script/Lua_RunningScope.h"
#include "script/Lua_ScriptFile.h"
#include "script/Lua_ScriptGuards.h"
#include "script/Lua_ScriptLimits.h"
#include "script/Lua_ScriptLoaders.h"
#include "script/Lua_ScriptStrings.h"
#include "script/Lua_ScriptsFolder.h"
#include "script/Lua_SharedState.h"

#include <lua.hpp>

#include <cstdio>
#include <string>
#include <vector>

namespace Lua::ScriptEngine {

namespace {

// The script whose body calls; a wait from anywhere else (the shared state
// under "Run", a coroutine the script made itself) is a script error.
LuaScript* CallingScript(lua_State* L, const char* function)
{
    // luaL_error does not return, so the return below is reached only with a script found.
    LuaScript* script = FindScriptByState(L);
    if (!script)
        luaL_error(L, "Script.%s can only be called from the body of an object's script", function);
    return script;
}

int WaitFrame(lua_State* L)
{
    LuaScript* script = CallingScript(L, "WaitFrame");
    script->RequestFrameWait(luaL_checknumber(L, 1));
    return LuaScript::YieldForWait(L);
}

int WaitTime(lua_State* L)
{
    LuaScript* script = CallingScript(L, "WaitTime");
    script->RequestTimeWait(luaL_checknumber(L, 1));
    return LuaScript::YieldForWait(L);
}

int WaitSeconds(lua_State* L)
{
    LuaScript* script = CallingScript(L, "WaitSeconds");
    script->RequestSecondsWait(luaL_checknumber(L, 1));
    return LuaScript::YieldForWait(L);
}

int Compile(lua_State* L)
{
    // With fewer than two arguments nothing is compiled and no error is raised; the script never
    // learns whether CompileFile succeeded.
    if (lua_gettop(L) < 2)
        return 0;
    const char* target = luaL_checkstring(L, 2);
    const char* source = luaL_checkstring(L, 1);
    CompileFile(source, target);
    return 0;
}

int Run(lua_State* L)
{
    if (lua_gettop(L) < 1)
        return 0;
    RunFile(luaL_checkstring(L, 1));
    return 0;
}

// Cross-object calls go through the objects' own "ObjectFunction" method;
// this one only checks what it is given.
int ObjectFunction(lua_State* L)
{
    if (lua_gettop(L) >= 2 && lua_isuserdata(L, 1))
        (void)lua_isstring(L, 2);
    return 0;
}

const luaL_Reg kScriptFunctions[] = {
    {"WaitFrame", WaitFrame}, {"WaitTime", WaitTime}, {"WaitSeconds", WaitSeconds},
    {"Compile", Compile},     {"Run", Run},           {"ObjectFunction", ObjectFunction},
    {nullptr, nullptr},
};

} // namespace

void OpenScriptLibrary(lua_State* L)
{
    // luaL_register leaves the table on the stack, so it is popped before the guards replace the
    // globals.
    luaL_register(L, "Script", kScriptFunctions);
    lua_pop(L, 1);
    OpenGuardedLoaders(L);
    OpenGuardedBaseFunctions(L);
    OpenBoundedStringFunctions(L);
}

bool CompileFile(const char* source, const char* target)
{
    lua_State* L = GetLuaState();
    if (!L || !source || !target)
        return false;
    std::string bytes;
    // Only text is compiled: no compiled chunk is read from disk.
    if (!ScriptFile::Read(source, bytes) || ScriptFile::IsBinaryChunk(bytes))
        return false;
    // The "@" prefix makes Lua name the source file in error messages and debug info.
    const std::string chunkName = std::string("@") + source;
    if (luaL_loadbuffer(L, bytes.data(), bytes.size(), chunkName.c_str()) != 0) {
        // A failed load leaves its message on the stack; popping it keeps the shared stack
        // balanced.
        lua_pop(L, 1);
        return false;
    }
    std::vector<unsigned char> chunk;
    const bool dumped = ScriptFile::Dump(L, chunk);
    // The loaded function is popped whether or not Dump succeeded.
    lua_pop(L, 1);
    if (!dumped)
        return false;
    std::FILE* file = std::fopen(Core::ToNativePath(target).c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(chunk.data(), 1, chunk.size(), file) == chunk.size();
    // fclose runs even after a short write, and both must succeed for true.
    return std::fclose(file) == 0 && written;
}

bool RunFile(const char* name)
{
    lua_State* L = GetLuaState();
    if (!L || !name || !IsPlainScriptName(name))
        return false;
    const std::string path = GetScriptsFolder() + name;
    std::string bytes;
    if (!ScriptFile::Read(path, bytes) || ScriptFile::IsBinaryChunk(bytes))
        return false;
    const std::string chunkName = "@" + path;
    RunningScope scope;
    CallScope call(path);
    // A refused call leaves its fault pending, to be reported when the outermost call ends.
    if (!call.Entered())
        return false;
    // Saved so that settop drops every result of LUA_MULTRET, or the error message.
    const int top = lua_gettop(L);
    lua_State* previous = EnterThread(L);
    // lua_pcall runs only if loading succeeded, and LeaveThread runs either way.
    bool ran = luaL_loadbuffer(L, bytes.data(), bytes.size(), chunkName.c_str()) == 0 &&
               lua_pcall(L, 0, LUA_MULTRET, 0) == 0;
    LeaveThread(previous);
    lua_settop(L, top);
    return ran;
}

} // namespace Lua::ScriptEngine
