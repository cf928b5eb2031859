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
//
// A member that returns nothing and takes one string is a setter: the
// object keeps the string, which is charged to the scripts' memory for as
// long as it does (KeepString). When the charge is refused the member is
// not called, and the run ends with the memory error.

#include "core/Core_Object.h"
#include "core/Core_ScriptObjectRegistry.h"
#include "core/Core_String.h"
#include "math/Math_Color.h"
#include "math/Math_Point2D.h"
#include "math/Math_ScriptValues.h"
#include "math/Math_Vector2D.h"

#include <lua.hpp>

#include <limits>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Math {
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
        const char* text = CheckScriptString(L, index, &length);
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

// Names what one setter keeps, per object.
template <auto Set>
inline char kKeptString = 0;

// Charges `bytes` to the object as what its setter Set keeps, in place of
// what that setter kept before; false when refused.
template <auto Set, class C>
bool KeepString(const C* self, std::size_t bytes)
{
    const void* object = self;
    if constexpr (std::is_base_of_v<Core::Object, C>)
        object = static_cast<const Core::Object*>(self);
    return Core::ScriptObjectRegistry::ChargeField(object, &kKeptString<Set>, bytes);
}

template <auto Get>
int Getter(lua_State* L)
{
    using Info = Member<decltype(Get)>;
    typename Info::Class* self = CheckScriptObject<typename Info::Class>(L, 1);
    Push(L, static_cast<const typename Info::Result&>((self->*Get)()));
    return 1;
}

// Called without an argument it does nothing. A string setter whose object
// keeps more than one copy of the string says how many.
template <auto Set, std::size_t Copies = 1>
int Setter(lua_State* L)
{
    using Info = Member<decltype(Set)>;
    typename Info::Class* self = CheckScriptObject<typename Info::Class>(L, 1);
    if (lua_gettop(L) < 2)
        return 0;
    typename Info::Argument value = Read<typename Info::Argument>(L, 2);
    if constexpr (std::is_same_v<typename Info::Argument, Core::String>) {
        if (!KeepString<Set>(self, Copies * value.size()))
            return 0;
    }
    (self->*Set)(std::move(value));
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


// ---- rows of any arity ----
//
//   {"SetScale", ScriptRows::Method<&Layer::SetScale>},
//   {"GetLayer", ScriptRows::Method<&Level::GetLayer>},
//   {"GetEmissionRate", ScriptRows::OutMethod<&ParticleSystem::GetEmissionRate>},
//
// Method<M> reads one argument per parameter of M from position 2 on, calls
// M and pushes its result. Called with fewer arguments than M takes it does
// nothing and returns no result; a number, integer or string of the wrong
// type raises the script's argument error; a point, vector or colour that
// is not a table makes the call do nothing; a boolean is the argument's
// truth value; integers are truncated toward zero. An engine object
// (pointer to a Core::Object kind) is read as a live object of that class
// (anything else raises the object argument error) and pushed through its
// own PushToScript, a null object pushing nothing. A setter's string is
// charged as Setter's is. OutMethod<M> calls a member whose parameters are
// all outputs and pushes them in order.

// ---- values ----

template <class V>
int PushValue(lua_State* L, const V& value)
{
    if constexpr (std::is_same_v<V, bool>) {
        lua_pushboolean(L, value ? 1 : 0);
    } else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>) {
        lua_pushinteger(L, static_cast<lua_Integer>(value));
    } else if constexpr (std::is_floating_point_v<V>) {
        lua_pushnumber(L, static_cast<lua_Number>(value));
    } else if constexpr (std::is_same_v<V, Core::String>) {
        lua_pushlstring(L, value.data(), value.size());
    } else if constexpr (std::is_same_v<V, Math::Point2D>) {
        PushPoint2D(L, value);
    } else if constexpr (std::is_same_v<V, Math::Vector2D>) {
        PushVector2D(L, value);
    } else if constexpr (std::is_same_v<V, Math::Color>) {
        PushColor(L, value);
    } else if constexpr (std::is_pointer_v<V>) {
        static_assert(std::is_base_of_v<Core::Object, std::remove_cv_t<std::remove_pointer_t<V>>>,
                      "only engine objects cross as pointers");
        if (!value)
            return 0;
        const int top = lua_gettop(L);
        const_cast<std::remove_cv_t<std::remove_pointer_t<V>>*>(value)->PushToScript(L);
        return lua_gettop(L) - top;
    } else {
        static_assert(sizeof(V) == 0, "no script form for this value");
    }
    return 1;
}

// Reads position `index` into `out`; false when the call must not go on.
template <class V>
bool ReadArgument(lua_State* L, int index, V& out)
{
    if constexpr (std::is_same_v<V, bool>) {
        out = lua_toboolean(L, index) != 0;
    } else if constexpr (std::is_integral_v<V>) {
        out = Read<V>(L, index);
    } else if constexpr (std::is_floating_point_v<V>) {
        out = static_cast<V>(luaL_checknumber(L, index));
    } else if constexpr (std::is_same_v<V, Core::String>) {
        std::size_t length = 0;
        const char* text = CheckScriptString(L, index, &length);
        out.assign(text, length);
    } else if constexpr (std::is_same_v<V, Math::Point2D>) {
        if (!lua_istable(L, index))
            return false;
        out = ReadPoint2D(L, index);
    } else if constexpr (std::is_same_v<V, Math::Vector2D>) {
        if (!lua_istable(L, index))
            return false;
        out = ReadVector2D(L, index);
    } else if constexpr (std::is_same_v<V, Math::Color>) {
        if (!lua_istable(L, index))
            return false;
        out = ReadColor(L, index);
    } else if constexpr (std::is_pointer_v<V>) {
        out = ScriptObjectAt<std::remove_cv_t<std::remove_pointer_t<V>>>(L, index);
        if (!out)
            RaiseScriptObjectError(L, index, "engine object");
    } else {
        static_assert(sizeof(V) == 0, "no script form for this value");
    }
    return true;
}

// ---- member function types ----

template <class M>
struct Signature;
template <class C, class R, class... A>
struct Signature<R (C::*)(A...)> {
    using Class = C;
    using Result = R;
    using Arguments = std::tuple<std::decay_t<A>...>;
    using Parameters = std::tuple<A...>;
};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...) const> : Signature<R (C::*)(A...)> {
};

template <class Tuple, std::size_t... I>
bool ReadAll(lua_State* L, Tuple& values, std::index_sequence<I...>)
{
    (void)L;
    (void)values;
    return (ReadArgument(L, static_cast<int>(I) + 2, std::get<I>(values)) && ...);
}

template <class Tuple, std::size_t... I>
int PushAll(lua_State* L, const Tuple& values, std::index_sequence<I...>)
{
    return (0 + ... + PushValue(L, std::get<I>(values)));
}

template <class C>
C* Self(lua_State* L)
{
    return CheckScriptObject<C>(L, 1);
}

// ---- rows ----

template <auto M, std::size_t Copies = 1>
int Method(lua_State* L)
{
    using Traits = Signature<decltype(M)>;
    using C = typename Traits::Class;
    using R = typename Traits::Result;
    using Arguments = typename Traits::Arguments;
    constexpr std::size_t count = std::tuple_size_v<Arguments>;
    C* self = Self<C>(L);
    if (lua_gettop(L) < static_cast<int>(count) + 1)
        return 0;
    Arguments arguments;
    if (!ReadAll(L, arguments, std::make_index_sequence<count>()))
        return 0;
    if constexpr (std::is_void_v<R> && std::is_same_v<Arguments, std::tuple<Core::String>>) {
        if (!KeepString<M>(self, Copies * std::get<0>(arguments).size()))
            return 0;
    }
    auto call = [&](auto&&... values) -> decltype(auto) { return (self->*M)(values...); };
    if constexpr (std::is_void_v<R>) {
        std::apply(call, arguments);
        return 0;
    } else {
        return PushValue(L, static_cast<std::decay_t<R>>(std::apply(call, arguments)));
    }
}

// A member whose parameters are all outputs (references): pushed in order.
template <auto M>
int OutMethod(lua_State* L)
{
    using Traits = Signature<decltype(M)>;
    using C = typename Traits::Class;
    using Arguments = typename Traits::Arguments;
    C* self = Self<C>(L);
    Arguments values{};
    std::apply([&](auto&... out) { (self->*M)(out...); }, values);
    return PushAll(L, values, std::make_index_sequence<std::tuple_size_v<Arguments>>());
}

// Pushes a list of engine objects as a new table {1 = first, 2 = ...}.
template <class List>
int PushObjectTable(lua_State* L, const List& objects)
{
    lua_createtable(L, static_cast<int>(objects.size()), 0);
    int key = 0;
    for (auto* object : objects) {
        if (PushValue(L, object) == 1)
            lua_rawseti(L, -2, ++key);
    }
    return 1;
}

} // namespace ScriptRows
} // namespace Math
