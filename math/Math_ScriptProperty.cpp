/*
 * Implements the typed accessors that property rows point at. Each accessor reinterprets the field
 * address as its own type, so a row must pair its offset with accessors of the field's type. The
 * number setters read through luaL_checknumber or luaL_checkinteger, which raise the script's
 * argument error for a non-number.
 */
#include "math/Math_ScriptProperty.h"

#include "core/Core_Object.h"
#include "core/Core_String.h"
#include "math/Math_ScriptValues.h"

#include <lua.hpp>

#include <cstdint>

namespace Math {

int ScriptGetFloat(lua_State* L, void* field)
{
    lua_pushnumber(L, *static_cast<float*>(field));
    return 1;
}

int ScriptSetFloat(lua_State* L, void* field)
{
    *static_cast<float*>(field) = static_cast<float>(luaL_checknumber(L, 3));
    return 0;
}

int ScriptGetByte(lua_State* L, void* field)
{
    lua_pushinteger(L, *static_cast<std::uint8_t*>(field));
    return 1;
}

int ScriptSetByte(lua_State* L, void* field)
{
    // For example, 300.7 stores 44 and -1 stores 255, while NaN or a magnitude of 9.2e18 or more
    // stores 0.
    const lua_Number value = luaL_checknumber(L, 3);
    // Through a wide integer: values far outside 8 bits still wrap, never
    // overflow the conversion.
    const long long whole = value != value ? 0 : value >= 9.2e18 ? 0 : value <= -9.2e18 ? 0 : static_cast<long long>(value);
    *static_cast<std::uint8_t*>(field) = static_cast<std::uint8_t>(whole & 0xFF);
    return 0;
}

int ScriptGetString(lua_State* L, void* field)
{
    const Core::String& text = *static_cast<Core::String*>(field);
    // Passing the length keeps embedded zero bytes instead of stopping at the first one.
    lua_pushlstring(L, text.c_str(), text.size());
    return 1;
}

int ScriptSetString(lua_State* L, void* field)
{
    size_t length = 0;
    const char* text = CheckScriptString(L, 3, &length);
    static_cast<Core::String*>(field)->assign(text, length);
    return 0;
}

int ScriptGetBool(lua_State* L, void* field)
{
    lua_pushboolean(L, *static_cast<bool*>(field));
    return 1;
}

// A missing value reads as false, as do nil and false; any other value, including 0, is true.
int ScriptSetBool(lua_State* L, void* field)
{
    *static_cast<bool*>(field) = lua_toboolean(L, 3) != 0;
    return 0;
}

int ScriptGetInt(lua_State* L, void* field)
{
    lua_pushinteger(L, *static_cast<std::int32_t*>(field));
    return 1;
}

int ScriptSetInt(lua_State* L, void* field)
{
    *static_cast<std::int32_t*>(field) = static_cast<std::int32_t>(luaL_checkinteger(L, 3));
    return 0;
}

int ScriptGetObject(lua_State* L, void* field)
{
    // Returns the change in stack height, so a PushToScript that pushes nothing gives the script
    // no value.
    const int top = lua_gettop(L);
    static_cast<Core::Object*>(field)->PushToScript(L);
    return lua_gettop(L) - top;
}

int ScriptSetObject(lua_State* L, void* field)
{
    (void)field;
    (void)LuaToObject(L, 3);
    return 0;
}

} // namespace Math
