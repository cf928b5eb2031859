#pragma once

// One-line rows of script method tables for classes whose objects are found
// by a function of their own: those that go to scripts as pointer handles
// (no Core::Object) or as value copies. `Self` finds the object at stack
// position 1 (and raises the script error for a wrong or dead object); the
// arguments start at position 2. A setter called without its argument does nothing; a number
// argument of the wrong type raises the script's argument error.
//
//   {"GetMass", ScriptRowGetNumber<&Self, &MassProperties::GetMass>},
//   {"SetMass", ScriptRowSetNumber<&Self, &MassProperties::SetMass>},

#include "math/Math_ScriptValues.h"

#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <new>

// The object a method runs on, for classes that go to scripts as pointer
// handles under the name ScriptClassName<T>::value.
template <class T>
struct ScriptClassName;

template <class T>
T* ScriptPointerSelf(lua_State* L)
{
    return Math::CheckScriptPointer<T>(L, 1, ScriptClassName<T>::value);
}

// The same for Core::Object classes.
template <class T>
T* ScriptObjectSelf(lua_State* L)
{
    return Math::CheckScriptObject<T>(L, 1);
}

inline bool HasScriptArgument(lua_State* L, int count)
{
    return lua_gettop(L) >= 1 + count;
}

// A number argument truncated toward zero; NaN and values beyond the range
// of a 64-bit integer read as 0 rather than overflow the conversion.
inline long long CheckScriptInteger(lua_State* L, int index)
{
    const lua_Number value = luaL_checknumber(L, index);
    if (!(value < 9.2e18 && value > -9.2e18))
        return 0;
    return static_cast<long long>(value);
}

// A number argument cut to its low 8 bits (-1 gives 255, 300 gives 44).
inline std::uint8_t CheckScriptByte(lua_State* L, int index)
{
    return static_cast<std::uint8_t>(CheckScriptInteger(L, index) & 0xFF);
}

template <auto Self, auto Get>
int ScriptRowGetNumber(lua_State* L)
{
    lua_pushnumber(L, static_cast<lua_Number>((Self(L)->*Get)()));
    return 1;
}

template <auto Self, auto Get>
int ScriptRowGetBool(lua_State* L)
{
    lua_pushboolean(L, (Self(L)->*Get)() ? 1 : 0);
    return 1;
}

// Yes or no as the number 1 or 0.
template <auto Self, auto Get>
int ScriptRowGetFlag(lua_State* L)
{
    lua_pushnumber(L, (Self(L)->*Get)() ? 1 : 0);
    return 1;
}

template <auto Self, auto Get>
int ScriptRowGetPoint(lua_State* L)
{
    Math::PushPoint2D(L, Math::Point2D((Self(L)->*Get)()));
    return 1;
}

template <auto Self, auto Get>
int ScriptRowGetVector(lua_State* L)
{
    Math::PushVector2D(L, Math::Vector2D((Self(L)->*Get)()));
    return 1;
}

template <auto Self, auto Set, class Arg = float>
int ScriptRowSetNumber(lua_State* L)
{
    auto* self = Self(L);
    if (HasScriptArgument(L, 1))
        (self->*Set)(static_cast<Arg>(luaL_checknumber(L, 2)));
    return 0;
}

template <auto Self, auto Set, class Arg = std::int32_t>
int ScriptRowSetInteger(lua_State* L)
{
    auto* self = Self(L);
    if (HasScriptArgument(L, 1))
        (self->*Set)(static_cast<Arg>(CheckScriptInteger(L, 2)));
    return 0;
}

template <auto Self, auto Set>
int ScriptRowSetByte(lua_State* L)
{
    auto* self = Self(L);
    if (HasScriptArgument(L, 1))
        (self->*Set)(CheckScriptByte(L, 2));
    return 0;
}

// The script's truth value: only nil and false are false.
template <auto Self, auto Set>
int ScriptRowSetBool(lua_State* L)
{
    auto* self = Self(L);
    if (HasScriptArgument(L, 1))
        (self->*Set)(lua_toboolean(L, 2) != 0);
    return 0;
}

// A table {X, Y}; anything else does nothing.
template <auto Self, auto Set>
int ScriptRowSetPoint(lua_State* L)
{
    auto* self = Self(L);
    if (HasScriptArgument(L, 1) && lua_istable(L, 2))
        (self->*Set)(Math::ReadPoint2D(L, 2));
    return 0;
}

// A new userdata that owns a copy of a plain value (a rectangle, mass
// properties): the pointer that methods and properties read, then the
// copy, which lives as long as the userdata. No destructor runs on the
// copy: use it for values that hold no resources. The block is padded so
// that it is never the size of an object handle.
template <class T>
T* PushScriptValueCopy(lua_State* L, const T& value, const char* metatable)
{
    std::size_t size = sizeof(void*) + sizeof(T);
    if (size == sizeof(Math::ScriptObjectHandle))
        size += sizeof(void*);
    unsigned char* block = static_cast<unsigned char*>(lua_newuserdata(L, size));
    T* copy = new (block + sizeof(void*)) T(value);
    *reinterpret_cast<void**>(block) = copy;
    luaL_getmetatable(L, metatable);
    lua_setmetatable(L, -2);
    return copy;
}

// A method the class declares but does not carry out.
inline int ScriptRowStub(lua_State*)
{
    return 0;
}
