#include "script/Lua_ScriptLoaders.h"

#include "script/Lua_ScriptFile.h"
#include "script/Lua_ScriptLimits.h"
#include "script/Lua_ScriptsFolder.h"

#include <lua.hpp>

#include <string>

namespace Lua::ScriptEngine {

namespace {

const char kRefused[] = "compiled chunks are not accepted: scripts load only text";

// Pushes the compiled function, or nil and a message; returns the count.
int LoadText(lua_State* L, const char* text, size_t size, const char* name)
{
    // Compiling reads every byte inside one call, a few instructions' worth
    // of work per byte.
    ChargeWork(L, static_cast<long long>(size) / 4 + 1);
    if (size > 0 && text[0] == LUA_SIGNATURE[0]) {
        lua_pushnil(L);
        lua_pushstring(L, kRefused);
        return 2;
    }
    if (luaL_loadbuffer(L, text, size, name) != 0) {
        lua_pushnil(L);
        lua_insert(L, -2);
        return 2;
    }
    return 1;
}

// The file's text pushed as a string, or nil and a message.
int PushFileText(lua_State* L, const char* path)
{
    bool read = false;
    {
        std::string bytes;
        read = ScriptFile::Read(path, bytes);
        if (read)
            lua_pushlstring(L, bytes.data(), bytes.size());
    }
    if (read)
        return 1;
    lua_pushnil(L);
    lua_pushfstring(L, "cannot open %s", path);
    return 2;
}

// Leaves the function (1) or nil and a message (2) for a file.
int LoadFileText(lua_State* L, const char* path)
{
    if (PushFileText(L, path) != 1)
        return 2;
    size_t size = 0;
    const char* text = lua_tolstring(L, -1, &size);
    lua_pushfstring(L, "@%s", path);
    const int results = LoadText(L, text, size, lua_tostring(L, -1));
    // Drop the text and the name under the results.
    lua_remove(L, -results - 1);
    lua_remove(L, -results - 1);
    return results;
}

int LoadString(lua_State* L)
{
    size_t size = 0;
    const char* text = luaL_checklstring(L, 1, &size);
    return LoadText(L, text, size, luaL_optstring(L, 2, text));
}

int Load(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TFUNCTION);
    // The reader is called with this frame and its buffer on the stack.
    CheckStack(L);
    const char* name = luaL_optstring(L, 2, "=(load)");
    lua_settop(L, 2);
    luaL_Buffer buffer;
    luaL_buffinit(L, &buffer);
    for (;;) {
        lua_pushvalue(L, 1);
        lua_call(L, 0, 1);
        if (lua_isnil(L, -1) || (lua_isstring(L, -1) && lua_objlen(L, -1) == 0)) {
            lua_pop(L, 1);
            break;
        }
        if (!lua_isstring(L, -1)) {
            lua_pushnil(L);
            lua_pushliteral(L, "reader function must return a string");
            return 2;
        }
        luaL_addvalue(&buffer);
    }
    luaL_pushresult(&buffer);
    size_t size = 0;
    const char* text = lua_tolstring(L, -1, &size);
    return LoadText(L, text, size, name);
}

int LoadFile(lua_State* L)
{
    return LoadFileText(L, luaL_checkstring(L, 1));
}

int DoFile(lua_State* L)
{
    const char* path = luaL_checkstring(L, 1);
    lua_settop(L, 1);
    if (LoadFileText(L, path) != 1)
        return lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - 1;
}

// package.loaders entry: "<name>.lua" in the scripts folder, as text.
int SearchScriptsFolder(lua_State* L)
{
    const char* name = luaL_checkstring(L, 1);
    if (!IsPlainScriptName(name)) {
        lua_pushfstring(L, "\n\tno plain script name '%s'", name);
        return 1;
    }
    lua_pushstring(L, (GetScriptsFolder() + name + ".lua").c_str());
    const char* path = lua_tostring(L, -1);
    if (PushFileText(L, path) != 1) {
        lua_pushfstring(L, "\n\tno file '%s'", path);
        return 1;
    }
    size_t size = 0;
    const char* text = lua_tolstring(L, -1, &size);
    lua_pushfstring(L, "@%s", path);
    if (LoadText(L, text, size, lua_tostring(L, -1)) != 1)
        return luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", name, path, lua_tostring(L, -1));
    return 1;
}

const luaL_Reg kLoaders[] = {
    {"loadstring", LoadString}, {"load", Load}, {"loadfile", LoadFile}, {"dofile", DoFile}, {nullptr, nullptr},
};

void KeepTracebackOnly(lua_State* L)
{
    lua_newtable(L);
    lua_getglobal(L, "debug");
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "traceback");
        lua_setfield(L, -3, "traceback");
    }
    lua_pop(L, 1);
    lua_pushvalue(L, -1);
    lua_setglobal(L, "debug");
    lua_getglobal(L, "package");
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "loaded");
        if (lua_istable(L, -1)) {
            lua_pushvalue(L, -3);
            lua_setfield(L, -2, "debug");
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 2);
}

void SearchOnlyScriptText(lua_State* L)
{
    lua_getglobal(L, "package");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    // `require` reads package.loaders at each call: the preload table first,
    // then the scripts folder; the path and native searchers are dropped.
    lua_newtable(L);
    lua_getfield(L, -2, "loaders");
    if (lua_istable(L, -1)) {
        lua_rawgeti(L, -1, 1);
        lua_rawseti(L, -3, 1);
    }
    lua_pop(L, 1);
    lua_pushcfunction(L, &SearchScriptsFolder);
    lua_rawseti(L, -2, static_cast<int>(lua_objlen(L, -2)) + 1);
    lua_setfield(L, -2, "loaders");
    lua_pushnil(L);
    lua_setfield(L, -2, "loadlib");
    lua_pushliteral(L, "");
    lua_setfield(L, -2, "path");
    lua_pushliteral(L, "");
    lua_setfield(L, -2, "cpath");
    lua_pop(L, 1);
}

} // namespace

void OpenGuardedLoaders(lua_State* L)
{
    lua_checkstack(L, 8);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    luaL_register(L, nullptr, kLoaders);
    lua_pop(L, 1);
    KeepTracebackOnly(L);
    SearchOnlyScriptText(L);
}

} // namespace Lua::ScriptEngine
