/*
 * Lua bindings for NRectangle: each rectangle reaches a script as a userdata that owns its own
 * copy, and every method takes that userdata as its first argument, looked up through RectangleAt.
 * A setter does nothing when its argument is missing, while an argument that is present but not a
 * number raises a Lua error through luaL_checknumber. ReadSize and PushSize convert sizes to and
 * from tables with Width and Height fields.
 */
#include "gui/Gui_NRectangle.h"
#include "gui/Gui_ScriptMethods.h"
#include "math/Math_ScriptBridge.h"
#include "math/Math_ScriptValues.h"

#include <lua.hpp>

#include <new>

namespace GUI {

void NRectangle::PushToScript(lua_State* state) const
{
    // The pointer the methods read, followed by the copy it points at.
    unsigned char* block = static_cast<unsigned char*>(lua_newuserdata(state, sizeof(void*) + sizeof(NRectangle)));
    // Built in place in the userdata's memory. NRectangle has no destructor to run, so Lua can
    // free the block without a finaliser.
    NRectangle* copy = new (block + sizeof(void*)) NRectangle(*this);
    *reinterpret_cast<void**>(block) = copy;
    luaL_getmetatable(state, "NRectangle");
    lua_setmetatable(state, -2);
}

Math::Point2D ReadSize(lua_State* L, int index)
{
    // Anything but a table gives the default point.
    if (!lua_istable(L, index))
        return Math::Point2D();
    // Made absolute because each lua_getfield pushes a value and would shift a negative index; -1
    // with three values on the stack becomes 3.
    if (index < 0)
        index = lua_gettop(L) + index + 1;
    lua_getfield(L, index, "Width");
    // A missing or non-numeric field raises a Lua error.
    const float width = static_cast<float>(luaL_checknumber(L, -1));
    lua_getfield(L, index, "Height");
    const float height = static_cast<float>(luaL_checknumber(L, -1));
    lua_pop(L, 2);
    return Math::Point2D(width, height);
}

int PushSize(lua_State* L, float width, float height)
{
    // The table is made by the script global CreateSize, called with no arguments.
    lua_getfield(L, LUA_GLOBALSINDEX, "CreateSize");
    if (lua_pcall(L, 0, 1, 0) != 0 || !lua_istable(L, -1))
        luaL_error(L, "the script global \"CreateSize\" did not make a table");
    lua_pushnumber(L, width);
    lua_setfield(L, -2, "Width");
    lua_pushnumber(L, height);
    lua_setfield(L, -2, "Height");
    // Returns the stack index of the new table, not a count of results.
    return lua_gettop(L);
}

namespace {

NRectangle* RectangleAt(lua_State* L, int index)
{
    NRectangle* rectangle = static_cast<NRectangle*>(Math::UserdataPointerAt(L, index, "NRectangle"));
    // Raises a Lua type error, so callers never see null.
    if (!rectangle)
        luaL_typerror(L, index, "NRectangle");
    return rectangle;
}

NRectangle* Self(lua_State* L) { return RectangleAt(L, 1); }

// Counts only the arguments after the rectangle itself at index 1.
bool HasArguments(lua_State* L, int count) { return lua_gettop(L) >= 1 + count; }

float Number(lua_State* L, int index) { return static_cast<float>(luaL_checknumber(L, index)); }

template <float NRectangle::*Field>
int GetField(lua_State* L)
{
    lua_pushnumber(L, Self(L)->*Field);
    return 1;
}

template <float NRectangle::*Field>
int SetField(lua_State* L)
{
    NRectangle* self = Self(L);
    if (HasArguments(L, 1))
        self->*Field = Number(L, 2);
    return 0;
}

template <float (NRectangle::*Edge)() const>
int GetEdge(lua_State* L)
{
    // Right and top are computed from the stored fields, so they have no setters.
    lua_pushnumber(L, (Self(L)->*Edge)());
    return 1;
}

int LuaZeroize(lua_State* L)
{
    *Self(L) = NRectangle();
    return 0;
}

int SetPosition(lua_State* L)
{
    NRectangle* self = Self(L);
    if (HasArguments(L, 1)) {
        const Math::Point2D point = Math::ReadPoint2D(L, 2);
        self->left = point.x;
        self->bottom = point.y;
    }
    return 0;
}

int GetPosition(lua_State* L)
{
    const NRectangle* self = Self(L);
    Math::PushPoint2D(L, Math::Point2D(self->left, self->bottom));
    return 1;
}

int SetSize(lua_State* L)
{
    NRectangle* self = Self(L);
    if (HasArguments(L, 1)) {
        const Math::Point2D size = ReadSize(L, 2);
        self->width = size.x;
        self->height = size.y;
    }
    return 0;
}

int GetSize(lua_State* L)
{
    const NRectangle* self = Self(L);
    PushSize(L, self->width, self->height);
    return 1;
}

int IsInside(lua_State* L)
{
    const NRectangle* self = Self(L);
    // With fewer than two coordinates nothing is returned, which a script sees as nil.
    if (!HasArguments(L, 2))
        return 0;
    lua_pushboolean(L, self->IsInside(Number(L, 2), Number(L, 3)));
    return 1;
}

int IsValid(lua_State* L)
{
    lua_pushboolean(L, Self(L)->IsValid());
    return 1;
}

int Translate(lua_State* L)
{
    NRectangle* self = Self(L);
    // Both offsets are needed; with only one, the rectangle is left unchanged.
    if (HasArguments(L, 2)) {
        self->left += Number(L, 2);
        self->bottom += Number(L, 3);
    }
    return 0;
}

// A function of its two arguments: the rectangle it is called on plays no
// part. The overlap is returned whether or not it is valid.
int IntersectRectangles(lua_State* L)
{
    if (!HasArguments(L, 2))
        return 0;
    NRectangle out;
    Intersect(out, *RectangleAt(L, 2), *RectangleAt(L, 3));
    out.PushToScript(L);
    return 1;
}

// Ends with the null entry that marks the end of a luaL_Reg list.
const luaL_Reg kMethods[] = {
    {"LuaZeroize", LuaZeroize},
    {"SetPosition", SetPosition},
    {"GetPosition", GetPosition},
    {"SetSize", SetSize},
    {"GetSize", GetSize},
    {"SetLeft", SetField<&NRectangle::left>},
    {"GetLeft", GetField<&NRectangle::left>},
    {"SetBottom", SetField<&NRectangle::bottom>},
    {"GetBottom", GetField<&NRectangle::bottom>},
    {"SetWidth", SetField<&NRectangle::width>},
    {"GetWidth", GetField<&NRectangle::width>},
    {"SetHeight", SetField<&NRectangle::height>},
    {"GetHeight", GetField<&NRectangle::height>},
    {"GetRight", GetEdge<&NRectangle::GetRight>},
    {"GetTop", GetEdge<&NRectangle::GetTop>},
    {"IsInside", IsInside},
    {"IsValid", IsValid},
    {"Translate", Translate},
    {"Intersect", IntersectRectangles},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* GetNRectangleScriptMethods() { return kMethods; }

} // namespace GUI
