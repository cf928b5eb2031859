#include "script/Lua_Binder.h"

#include "math/Math_ScriptValues.h"

#include <lua.hpp>

namespace Lua {

namespace {

// upvalues: the method, the class name, the method name.
int CallMethod(lua_State* L)
{
    if (ScriptHandleAt(L, 1) && !LuaToObject(L, 1))
        return luaL_error(L, "%s:%s called on an object that has been destroyed",
                          lua_tostring(L, lua_upvalueindex(2)), lua_tostring(L, lua_upvalueindex(3)));
    return lua_tocfunction(L, lua_upvalueindex(1))(L);
}

// Leaves the class's method table on the stack, making the metatable first.
void PushMethodTable(lua_State* L, const char* className)
{
    luaL_newmetatable(L, className);
    lua_getfield(L, -1, "__index");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -1);
        lua_setfield(L, -3, "__index");
    }
    lua_remove(L, -2);
}

} // namespace

void RegisterScriptClass(lua_State* L, const char* className, const luaL_Reg* methods)
{
    if (!className)
        return;
    lua_checkstack(L, 6);
    PushMethodTable(L, className);
    for (const luaL_Reg* row = methods; row && row->name; ++row) {
        if (!row->func)
            continue;
        lua_pushcfunction(L, row->func);
        lua_pushstring(L, className);
        lua_pushstring(L, row->name);
        lua_pushcclosure(L, &CallMethod, 3);
        lua_setfield(L, -2, row->name);
    }
    lua_pop(L, 1);
}

void RemoveScriptMethod(lua_State* L, const char* className, const char* method)
{
    PushMethodTable(L, className);
    lua_pushnil(L);
    lua_setfield(L, -2, method);
    lua_pop(L, 1);
}

bool HasScriptMethod(lua_State* L, const char* className, const char* method)
{
    luaL_getmetatable(L, className);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return false;
    }
    lua_getfield(L, -1, "__index");
    bool found = false;
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, method);
        found = lua_isfunction(L, -1);
        lua_pop(L, 1);
    }
    lua_pop(L, 2);
    return found;
}

} // namespace Lua
