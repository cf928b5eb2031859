#include "script/Lua_ScriptLibrary.h"

#include "script/Lua_LuaScript.h"
#include "script/Lua_ScriptEngine.h"
#include "script/Lua_ScriptGuards.h"
#include "script/Lua_ScriptLoaders.h"
#include "script/Lua_ScriptStrings.h"

#include <lua.hpp>

namespace Lua::ScriptEngine {

namespace {

// The script whose body calls; a wait from anywhere else (the shared state
// under "Run", a coroutine the script made itself) is a script error.
LuaScript* CallingScript(lua_State* L, const char* function)
{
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
    luaL_register(L, "Script", kScriptFunctions);
    lua_pop(L, 1);
    OpenGuardedLoaders(L);
    OpenGuardedBaseFunctions(L);
    OpenBoundedStringFunctions(L);
}

} // namespace Lua::ScriptEngine
