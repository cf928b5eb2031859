#include "script/Lua_ScriptLibrary.h"

#include "script/Lua_Script.h"
#include "script/Lua_ScriptEngine.h"

#include <lua.hpp>

namespace ScriptEngine {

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
    return lua_yield(L, 0);
}

int WaitTime(lua_State* L)
{
    LuaScript* script = CallingScript(L, "WaitTime");
    script->RequestTimeWait(luaL_checknumber(L, 1));
    return lua_yield(L, 0);
}

int WaitSeconds(lua_State* L)
{
    LuaScript* script = CallingScript(L, "WaitSeconds");
    script->RequestSecondsWait(luaL_checknumber(L, 1));
    return lua_yield(L, 0);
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

// The standard loaders, wrapped so that bytecode never reaches them from a
// string or file a script got hold of.
const char kLoaderGuards[] =
    "local loadstring, load, loadfile, dofile = loadstring, load, loadfile, dofile\n"
    "local open, byte, concat, type, error = io.open, string.byte, table.concat, type, error\n"
    "local refused = 'compiled chunks are not accepted here'\n"
    "local function compiledFile(path)\n"
    "  if type(path) ~= 'string' then return false end\n"
    "  local file = open(path, 'rb')\n"
    "  if not file then return false end\n"
    "  local first = file:read(1)\n"
    "  file:close()\n"
    "  return first == '\\27'\n"
    "end\n"
    "_G.loadstring = function(text, name)\n"
    "  if type(text) == 'string' and byte(text, 1) == 27 then return nil, refused end\n"
    "  return loadstring(text, name)\n"
    "end\n"
    "_G.load = function(reader, name)\n"
    "  if type(reader) ~= 'function' then return load(reader, name) end\n"
    "  local parts = {}\n"
    "  while true do\n"
    "    local part = reader()\n"
    "    if part == nil or part == '' then break end\n"
    "    if type(part) ~= 'string' then return nil, 'reader function must return a string' end\n"
    "    parts[#parts + 1] = part\n"
    "  end\n"
    "  local text = concat(parts)\n"
    "  if byte(text, 1) == 27 then return nil, refused end\n"
    "  return loadstring(text, name or '=(load)')\n"
    "end\n"
    "_G.loadfile = function(path)\n"
    "  if compiledFile(path) then return nil, refused end\n"
    "  return loadfile(path)\n"
    "end\n"
    "_G.dofile = function(path)\n"
    "  if compiledFile(path) then error(refused, 2) end\n"
    "  return dofile(path)\n"
    "end\n";

} // namespace

void OpenScriptLibrary(lua_State* L)
{
    luaL_register(L, "Script", kScriptFunctions);
    lua_pop(L, 1);
    if (luaL_loadbuffer(L, kLoaderGuards, sizeof(kLoaderGuards) - 1, "=loader guards") == 0)
        lua_call(L, 0, 0);
    else
        lua_pop(L, 1);
}

} // namespace ScriptEngine
