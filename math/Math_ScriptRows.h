#pragma once

// One-line rows for script method tables: a getter, a setter or an action
// bound to an engine object's member function, so a table reads
//
//   {"GetWidth", ScriptRows::Getter<&GUI::Control::GetWidth>},
//   {"SetName", ScriptRows::Setter<&GUI::Control::SetName>},
//   {"Destroy", ScriptRows::Action<&GUI::Control::Destroy>},
//
// The object at position 1 must be a live instance of the member's class
// (CheckScriptObject), so a foreign or dead object raises a script error.
// Include only from a class's script interface file.

#include "core/Core_String.h"
#include "math/Math_Color.h"
#include "math/Math_Point2D.h"
#include "math/Math_ScriptValues.h"
#include "math/Math_Vector2D.h"

#include <lua.hpp>

#include <limits>
#include <type_traits>

namespace ScriptRows {

template <class M>
struct Member;
template <class T, class R>
struct Member<R (T::*)() const> {
    using Class = T;
    using Result = std::decay_t<R>;
};
template <class T, class R>
struct Member<R (T::*)()> {
    using Class = T;
    using Result = std::decay_t<R>;
};
template <class T, class A>
struct Member<void (T::*)(A)> {
    using Class = T;
    using Argument = std::decay_t<A>;
};

template <class V>
struct Unsupported : std::false_type {
};

// Numbers, booleans, strings, points, vectors and colours.
template <class V>
void Push(lua_State* L, const V& value)
{
    if constexpr (std::is_same_v<V, bool>)
        lua_pushboolean(L, value ? 1 : 0);
    else if constexpr (std::is_arithmetic_v<V> || std::is_enum_v<V>)
        lua_pushnumber(L, static_cast<lua_Number>(value));
    else if constexpr (std::is_same_v<V, Core::String>)
        lua_pushlstring(L, value.data(), value.size());
    else if constexpr (std::is_same_v<V, Math::Point2D>)
        PushPoint2D(L, value);
    else if constexpr (std::is_same_v<V, Math::Vector2D>)
        PushVector2D(L, value);
    else if constexpr (std::is_same_v<V, Math::Color>)
        PushColor(L, value);
    else
        static_assert(Unsupported<V>::value, "no script form for this type");
}

// A wrong type raises the script's argument error; booleans read as Lua
// truth, as the property tables do.
template <class V>
V Read(lua_State* L, int index)
{
    if constexpr (std::is_same_v<V, bool>)
        return lua_toboolean(L, index) != 0;
    else if constexpr (std::is_integral_v<V>) {
        // Out of range clamps and NaN reads as 0: the conversion itself
        // would be undefined.
        const lua_Number number = luaL_checknumber(L, index);
        if (!(number == number))
            return V(0);
        if (number <= static_cast<lua_Number>(std::numeric_limits<V>::lowest()))
            return std::numeric_limits<V>::lowest();
        if (number >= static_cast<lua_Number>(std::numeric_limits<V>::max()))
            return std::numeric_limits<V>::max();
        return static_cast<V>(number);
    }
    else if constexpr (std::is_floating_point_v<V>)
        return static_cast<V>(luaL_checknumber(L, index));
    else if constexpr (std::is_same_v<V, Core::String>) {
        std::size_t length = 0;
        const char* text = luaL_checklstring(L, index, &length);
        return Core::String(text, length);
    } else if constexpr (std::is_same_v<V, Math::Point2D>)
        return ReadPoint2D(L, index);
    else if constexpr (std::is_same_v<V, Math::Vector2D>)
        return ReadVector2D(L, index);
    else if constexpr (std::is_same_v<V, Math::Color>)
        return ReadColor(L, index);
    else
        static_assert(Unsupported<V>::value, "no script form for this type");
}

template <auto Get>
int Getter(lua_State* L)
{
    using Info = Member<decltype(Get)>;
    typename Info::Class* self = CheckScriptObject<typename Info::Class>(L, 1);
    Push(L, static_cast<const typename Info::Result&>((self->*Get)()));
    return 1;
}

// Called without an argument it does nothing.
template <auto Set>
int Setter(lua_State* L)
{
    using Info = Member<decltype(Set)>;
    typename Info::Class* self = CheckScriptObject<typename Info::Class>(L, 1);
    if (lua_gettop(L) >= 2)
        (self->*Set)(Read<typename Info::Argument>(L, 2));
    return 0;
}

// No argument, no result.
template <auto Do>
int Action(lua_State* L)
{
    using Info = Member<decltype(Do)>;
    (CheckScriptObject<typename Info::Class>(L, 1)->*Do)();
    return 0;
}

} // namespace ScriptRows
