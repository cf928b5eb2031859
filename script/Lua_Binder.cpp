/*
 * Binds engine classes to Lua through one registry metatable per class name, with a method table
 * under __methods. Each method is wrapped in a closure that refuses a handle to a destroyed object
 * before calling the real function. Properties install __index and __newindex closures that try
 * the method table first, then a row table whose entries read or write at an offset from the
 * object's address.
 */
#include "script/Lua_Binder.h"

#include "core/Core_ScriptObjectRegistry.h"
#include "math/Math_ScriptBridge.h"
#include "math/Math_ScriptProperty.h"
#include "math/Math_ScriptValues.h"

#include <cstring>
#include <initializer_list>

#include <lua.hpp>

namespace Lua {

namespace {

// upvalues: the method, the class name, the method name.
int CallMethod(lua_State* L)
{
    // A value at position 1 that is not a script handle skips the liveness check and goes straight
    // to the method.
    const Math::ScriptObjectHandle* handle = Math::ScriptHandleAt(L, 1);
    if (handle && !Core::ScriptObjectRegistry::IsAlive(handle->object, handle->serial))
        return luaL_error(L, "%s:%s called on an object that has been destroyed",
                          lua_tostring(L, lua_upvalueindex(2)), lua_tostring(L, lua_upvalueindex(3)));
    // The wrapped function sees the caller's arguments unchanged, and its result count is returned
    // as is.
    return lua_tocfunction(L, lua_upvalueindex(1))(L);
}

// Leaves the class's method table on the stack, making the metatable first.
// The table stands under "__methods"; "__index" is the same table, or the
// property lookup once the class has properties.
void PushMethodTable(lua_State* L, const char* className)
{
    // The name is stored only when the metatable is new, since luaL_newmetatable returns zero for
    // an existing one.
    if (luaL_newmetatable(L, className)) {
        // Scripts see the class name instead of the table, so they cannot
        // change what every object of the class does (a finalizer included).
        lua_pushstring(L, className);
        lua_setfield(L, -2, "__metatable");
    }
    lua_getfield(L, -1, "__methods");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        // The stack here is metatable, new table, copy, so index -3 is the metatable. __index is
        // set only on first creation, so a property __index installed later is never overwritten.
        lua_pushvalue(L, -1);
        lua_setfield(L, -3, "__methods");
        lua_pushvalue(L, -1);
        lua_setfield(L, -3, "__index");
    }
    lua_remove(L, -2);
}

const Math::ScriptProperty* FindProperty(lua_State* L, const Math::ScriptProperty* rows, int key)
{
    const char* name = lua_type(L, key) == LUA_TSTRING ? lua_tostring(L, key) : nullptr;
    for (const Math::ScriptProperty* row = rows; name && row && row->name; ++row)
        if (std::strcmp(row->name, name) == 0)
            return row;
    return nullptr;
}

// The address the property offsets count from; raises for a dead object.
char* PropertyBase(lua_State* L, const char* className)
{
    // Other userdata give their stored pointer. luaL_error never returns, so callers never receive
    // a null base.
    void* base = Math::ScriptHandleAt(L, 1) ? static_cast<void*>(Math::LuaToObject(L, 1)) : Math::ReadUserdataPointer(L, 1);
    if (!base)
        luaL_error(L, "%s: the object has been destroyed", className);
    return static_cast<char*>(base);
}

// upvalues: the method table, the rows, the class name.
int IndexProperty(lua_State* L)
{
    lua_pushvalue(L, 2);
    // The raw lookup in the method table comes first, so a method shadows a property of the same
    // name.
    lua_rawget(L, lua_upvalueindex(1));
    if (!lua_isnil(L, -1))
        return 1;
    lua_pop(L, 1);
    const Math::ScriptProperty* row =
        FindProperty(L, static_cast<const Math::ScriptProperty*>(lua_touserdata(L, lua_upvalueindex(2))), 2);
    if (!row || !row->get)
        return 0;
    char* base = PropertyBase(L, lua_tostring(L, lua_upvalueindex(3)));
    const int top = lua_gettop(L);
    row->get(L, base + row->offset);
    // If the getter pushes one value or more, the top one is returned; if it pushes none, the read
    // gives nil.
    return lua_gettop(L) > top ? 1 : 0;
}

int NewIndexProperty(lua_State* L)
{
    const Math::ScriptProperty* row =
        FindProperty(L, static_cast<const Math::ScriptProperty*>(lua_touserdata(L, lua_upvalueindex(2))), 2);
    const char* className = lua_tostring(L, lua_upvalueindex(3));
    if (!row || !row->set)
        return luaL_error(L, "%s has no property %s", className, lua_tostring(L, 2) ? lua_tostring(L, 2) : "?");
    char* base = PropertyBase(L, className);
    // Trims the stack to object, key and value, so the setter finds the value on top.
    lua_settop(L, 3);
    row->set(L, base + row->offset);
    return 0;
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
    // Assigning nil deletes the key. A class not yet registered gets empty tables made for it.
    lua_pushnil(L);
    lua_setfield(L, -2, method);
    lua_pop(L, 1);
}

void RegisterScriptProperties(lua_State* L, const char* className, const Math::ScriptProperty* properties)
{
    if (!className || !properties)
        return;
    lua_checkstack(L, 6);
    PushMethodTable(L, className);
    luaL_getmetatable(L, className);
    for (const char* field : {"__index", "__newindex"}) {
        lua_pushvalue(L, -2);
        lua_pushlightuserdata(L, const_cast<Math::ScriptProperty*>(properties));
        lua_pushstring(L, className);
        // The third character tells the two names apart: 'i' in __index, 'n' in __newindex. Both
        // closures share the method table and the row pointer.
        lua_pushcclosure(L, field[2] == 'i' ? &IndexProperty : &NewIndexProperty, 3);
        lua_setfield(L, -2, field);
    }
    lua_pop(L, 2);
}

bool HasScriptMethod(lua_State* L, const char* className, const char* method)
{
    // Pushes nil for an unknown class, so nothing is created here.
    luaL_getmetatable(L, className);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return false;
    }
    lua_getfield(L, -1, "__methods");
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
