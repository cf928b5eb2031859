#include "script/Lua_ScriptGuards.h"

#include "script/Lua_ScriptLimits.h"
#include "script/Lua_SharedState.h"

#include <lua.hpp>

#include <cstring>

namespace Lua::ScriptEngine {

namespace {

int ProtectedCall(lua_State* L)
{
    luaL_checkany(L, 1);
    CheckStack(L);
    const int status = lua_pcall(L, lua_gettop(L) - 1, LUA_MULTRET, 0);
    lua_pushboolean(L, status == 0);
    lua_insert(L, 1);
    return lua_gettop(L);
}

int ProtectedCallWithHandler(lua_State* L)
{
    luaL_checkany(L, 2);
    CheckStack(L);
    lua_settop(L, 2);
    lua_insert(L, 1);
    const int status = lua_pcall(L, 0, LUA_MULTRET, 1);
    lua_pushboolean(L, status == 0);
    lua_replace(L, 1);
    return lua_gettop(L);
}

int GrowThreadStack(lua_State* co)
{
    const int slots = *static_cast<const int*>(lua_touserdata(co, 1));
    if (!lua_checkstack(co, slots))
        return luaL_error(co, "too many arguments to resume");
    return 0;
}

// Resumes co with the top `arguments` values of L; the results (or the
// error value) end on L. Returns the result count, or -1 for an error.
int ResumeThread(lua_State* L, lua_State* co, int arguments)
{
    if (IsEngineThread(co))
        RaiseFault(L, "a script's body and hooks are resumed only by the engine");
    CheckStack(L);
    // The room is made in protected mode on co: growing its stack may fail
    // for memory, which must not end the process.
    int slots = arguments + 4;
    if (Protect(co, &GrowThreadStack, &slots) != 0) {
        lua_xmove(co, L, 1);
        return -1;
    }
    if (lua_status(co) == 0 && lua_gettop(co) == 0) {
        lua_pushliteral(L, "cannot resume dead coroutine");
        return -1;
    }
    lua_xmove(L, co, arguments);
    // The coroutine goes on counting C calls from L's count, as Lua's own
    // resume does.
    lua_setlevel(L, co);
    lua_State* previous = EnterThread(co);
    const int status = lua_resume(co, arguments);
    LeaveThread(previous);
    if (status == 0 || status == LUA_YIELD) {
        const int results = lua_gettop(co);
        if (!lua_checkstack(L, results + 1))
            return luaL_error(L, "too many results to resume");
        lua_xmove(co, L, results);
        return results;
    }
    lua_xmove(co, L, 1);
    return -1;
}

int Resume(lua_State* L)
{
    lua_State* co = lua_tothread(L, 1);
    luaL_argcheck(L, co, 1, "coroutine expected");
    const int results = ResumeThread(L, co, lua_gettop(L) - 1);
    if (results < 0) {
        lua_pushboolean(L, 0);
        lua_insert(L, -2);
        return 2;
    }
    lua_pushboolean(L, 1);
    lua_insert(L, -(results + 1));
    return results + 1;
}

int WrappedCall(lua_State* L)
{
    lua_State* co = lua_tothread(L, lua_upvalueindex(1));
    const int results = ResumeThread(L, co, lua_gettop(L));
    if (results < 0) {
        // The place of the call goes in front of a text error.
        if (lua_isstring(L, -1)) {
            luaL_where(L, 1);
            lua_insert(L, -2);
            lua_concat(L, 2);
        }
        return lua_error(L);
    }
    return results;
}

int Wrap(lua_State* L)
{
    luaL_argcheck(L, lua_isfunction(L, 1) && !lua_iscfunction(L, 1), 1, "Lua function expected");
    lua_State* co = lua_newthread(L);
    lua_pushvalue(L, 1);
    lua_xmove(L, co, 1);
    lua_pushcclosure(L, &WrappedCall, 1);
    return 1;
}

// upvalue: the library's collectgarbage. A full collection walks the
// whole Lua heap inside one call: it is charged by the heap's bytes (what
// objects hold for scripts lies outside it).
int CollectGarbage(lua_State* L)
{
    const char* option = luaL_optstring(L, 1, "collect");
    if (std::strcmp(option, "collect") == 0) {
        const long long heap = static_cast<long long>(lua_gc(L, LUA_GCCOUNT, 0)) * 1024 + lua_gc(L, LUA_GCCOUNTB, 0);
        ChargeWork(L, heap / kBytesPerInstruction + 1);
    } else if (std::strcmp(option, "step") == 0) {
        ChargeWork(L, static_cast<long long>(luaL_optinteger(L, 2, 0)) * 1024 / kBytesPerInstruction + 1);
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// upvalues: the library's table function, whether it sorts. Each element
// it walks or moves is work inside one call: charged by the table's length
// first (times its logarithm for a sort).
int ChargedTableFunction(lua_State* L)
{
    long long length = lua_type(L, 1) == LUA_TTABLE ? static_cast<long long>(lua_objlen(L, 1)) : 0;
    if (lua_toboolean(L, lua_upvalueindex(2))) {
        long long depth = 1;
        for (long long n = length; n > 1; n >>= 1)
            ++depth;
        length *= depth;
    }
    ChargeWork(L, length + 1);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

void ChargeTableFunctions(lua_State* L)
{
    lua_getglobal(L, "table");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    for (const char* name : {"sort", "insert", "remove", "concat", "maxn", "foreach", "foreachi"}) {
        lua_getfield(L, -1, name);
        if (lua_isfunction(L, -1)) {
            lua_pushboolean(L, name[0] == 's');
            lua_pushcclosure(L, &ChargedTableFunction, 2);
            lua_setfield(L, -2, name);
        } else {
            lua_pop(L, 1);
        }
    }
    lua_pop(L, 1);
}

// Lua runs finalizers with hooks off, so a __gc a script wrote into the
// file handles' metatable could never be stopped. Scripts see the name
// instead of the metatable, and the handles' methods come from a table of
// their own: the metatable is no longer their __index.
void LockFileHandleMetatable(lua_State* L)
{
    luaL_getmetatable(L, LUA_FILEHANDLE);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    lua_newtable(L);
    lua_pushnil(L);
    while (lua_next(L, -3)) {
        const bool method = lua_type(L, -2) == LUA_TSTRING && std::strncmp(lua_tostring(L, -2), "__", 2) != 0;
        if (method) {
            lua_pushvalue(L, -2);
            lua_insert(L, -2);
            lua_rawset(L, -4);
        } else {
            lua_pop(L, 1);
        }
    }
    lua_setfield(L, -2, "__index");
    lua_pushliteral(L, LUA_FILEHANDLE);
    lua_setfield(L, -2, "__metatable");
    lua_pop(L, 1);
}

} // namespace

void OpenGuardedBaseFunctions(lua_State* L)
{
    LockFileHandleMetatable(L);
    ChargeTableFunctions(L);
    lua_getglobal(L, "collectgarbage");
    lua_pushcclosure(L, &CollectGarbage, 1);
    lua_setglobal(L, "collectgarbage");
    lua_pushcfunction(L, &ProtectedCall);
    lua_setglobal(L, "pcall");
    lua_pushcfunction(L, &ProtectedCallWithHandler);
    lua_setglobal(L, "xpcall");
    lua_pushnil(L);
    lua_setglobal(L, "newproxy");
    lua_getglobal(L, "coroutine");
    if (lua_istable(L, -1)) {
        lua_pushcfunction(L, &Resume);
        lua_setfield(L, -2, "resume");
        lua_pushcfunction(L, &Wrap);
        lua_setfield(L, -2, "wrap");
    }
    lua_pop(L, 1);
}

} // namespace Lua::ScriptEngine
