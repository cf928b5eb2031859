/*
 * Exposes Control to Lua scripts as a table of named C functions, each taking the control as its
 * first argument. Setters do nothing when called with only the control, and lookups that find
 * nothing return no values. Getters and setters mostly come from the ScriptRows wrappers; the rest
 * are written here. User data set from a script is mirrored in a registry table keyed by the
 * control's address, so a deleted object reads as none. MakeTable builds a derived class's table:
 * its own rows override base rows of the same name, and listed names are left out.
 */
#include "gui/Gui_Control.h"
#include "gui/Gui_ScriptMethods.h"
#include "gui/Internal_ControlScript.h"
#include "math/Math_ScriptRows.h"

#include <cmath>
#include <cstring>

namespace GUI {

namespace {

using Math::ScriptRows::Action;
using Math::ScriptRows::Getter;
using Math::ScriptRows::Setter;

Control* Self(lua_State* L) { return Math::CheckScriptObject<Control>(L, 1); }

// Index 1 is the control itself (the receiver of a colon call), so a value starts at index 2.
bool HasArgument(lua_State* L) { return lua_gettop(L) >= 2; }

// luaL_checknumber raises a Lua error for a non-number; the double is narrowed to float.
float Number(lua_State* L, int index) { return static_cast<float>(luaL_checknumber(L, index)); }

// A point, or x and y.
int SetPosition(lua_State* L)
{
    Control* self = Self(L);
    // Three or more arguments read x and y, as in c:SetPosition(10, 20); two read argument 2 as a
    // point.
    if (lua_gettop(L) >= 3)
        self->SetPosition(Math::Point2D(Number(L, 2), Number(L, 3)));
    else if (HasArgument(L))
        self->SetPosition(Math::ReadPoint2D(L, 2));
    return 0;
}

template <bool X>
int SetPositionAxis(lua_State* L)
{
    Control* self = Self(L);
    if (!HasArgument(L))
        return 0;
    // Changes one axis of the current position and sends the whole point through the virtual
    // SetPosition: at (5, 7), SetPositionY(3) gives (5, 3).
    Math::Point2D point = self->GetPosition();
    (X ? point.x : point.y) = Number(L, 2);
    self->SetPosition(point);
    return 0;
}

template <bool X>
int GetPositionAxis(lua_State* L)
{
    const Math::Point2D& point = Self(L)->GetPosition();
    lua_pushnumber(L, X ? point.x : point.y);
    return 1;
}

template <bool Width>
int SetDimension(lua_State* L)
{
    Control* self = Self(L);
    if (!HasArgument(L))
        return 0;
    const float value = Number(L, 2);
    // The other dimension is kept: at 100 by 40, SetHeight(60) calls SetControlSize(100, 60).
    if (Width)
        self->SetControlSize(value, self->GetHeight());
    else
        self->SetControlSize(self->GetWidth(), value);
    return 0;
}

int SetControlSize(lua_State* L)
{
    Control* self = Self(L);
    if (HasArgument(L)) {
        const Math::Point2D size = ReadSize(L, 2);
        self->SetControlSize(size.x, size.y);
    }
    return 0;
}

int GetControlSize(lua_State* L)
{
    Control* self = Self(L);
    PushSize(L, self->GetWidth(), self->GetHeight());
    return 1;
}

// Takes one of the rectangle getters as a template argument; the rectangle pushes itself.
template <const NRectangle& (Control::*Rectangle)() const>
int GetRectangle(lua_State* L)
{
    (Self(L)->*Rectangle)().PushToScript(L);
    return 1;
}

// The control keeps a plain pointer to its user data. The value a script
// set is kept beside it in the registry, so a user data object deleted
// since reads as none instead of a freed object.
const char kUserDataKey[] = "GUI.ControlUserData";

// Leaves the registry table on top of the stack, creating and storing it on first use; the
// pushvalue keeps one copy on the stack after setfield pops the other.
void PushUserDataTable(lua_State* L)
{
    lua_getfield(L, LUA_REGISTRYINDEX, kUserDataKey);
    if (lua_istable(L, -1))
        return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_REGISTRYINDEX, kUserDataKey);
}

int SetUserData(lua_State* L)
{
    Control* self = Self(L);
    if (!HasArgument(L))
        return 0;
    // A nil argument clears the user data and its registry entry.
    Core::Object* data = lua_isnil(L, 2) ? nullptr : Math::CheckScriptObject<Core::Object>(L, 2);
    self->SetUserData(data);
    PushUserDataTable(L);
    lua_pushlightuserdata(L, self);
    if (data)
        lua_pushvalue(L, 2);
    else
        lua_pushnil(L);
    // The stack is table, key, value, so the table sits at -3; the pop then drops the table.
    lua_rawset(L, -3);
    lua_pop(L, 1);
    return 0;
}

int GetUserData(lua_State* L)
{
    Control* self = Self(L);
    Core::Object* data = self->GetUserData();
    if (!data)
        return 0;
    PushUserDataTable(L);
    lua_pushlightuserdata(L, self);
    lua_rawget(L, -2);
    // The handle is null when the entry is nil or not a script object.
    Math::ScriptObjectHandle* handle = Math::ScriptHandleAt(L, -1);
    if (handle && handle->object == data) {
        // A handle whose object is gone: the pointer and the registry entry are both cleared. The
        // stack is now table, value, key, nil, which puts the table at -4.
        if (Math::LuaToObject(L, -1))
            return 1;
        self->SetUserData(nullptr);
        lua_pushlightuserdata(L, self);
        lua_pushnil(L);
        lua_rawset(L, -4);
        return 0;
    }
    // Set by the engine: its owner answers for it.
    lua_pop(L, 2);
    data->PushToScript(L);
    return 1;
}

int AddControl(lua_State* L)
{
    Control* self = Self(L);
    if (HasArgument(L))
        self->AddControl(Core::Pointer<Control>(Math::CheckScriptObject<Control>(L, 2)));
    return 0;
}

// A number (or a string that reads as one) picks a child by its integer
// part; any other string, by name.
int GetControl(lua_State* L)
{
    Control* self = Self(L);
    if (!HasArgument(L))
        return 0;
    Control* found = nullptr;
    // lua_isnumber is also true for numeric strings, so "3" picks child 3 rather than a child
    // named "3". Truncation maps 2.9 to child 2; out of range finds nothing.
    if (lua_isnumber(L, 2)) {
        const double index = std::trunc(lua_tonumber(L, 2));
        if (index >= 0.0 && index < static_cast<double>(self->GetChildCount()))
            found = self->GetChild(static_cast<int>(index));
    } else if (lua_type(L, 2) == LUA_TSTRING) {
        found = self->FindChild(lua_tostring(L, 2));
    }
    if (!found)
        return 0;
    found->PushToScript(L);
    return 1;
}

int GetParent(lua_State* L)
{
    Control* parent = Self(L)->GetParent();
    if (!parent)
        return 0;
    parent->PushToScript(L);
    return 1;
}

// Must end with the null row, which the loops in Named and MakeTable stop at. GetVisible,
// GetEnabled and GetOpacity read the tree-wide values rather than the fields their setters write,
// so a get may differ from the value just set.
const luaL_Reg kMethods[] = {
    {"SetPosition", SetPosition},
    {"SetPositionX", SetPositionAxis<true>},
    {"SetPositionY", SetPositionAxis<false>},
    {"GetPosition", Getter<&Control::GetPosition>},
    {"GetPositionX", GetPositionAxis<true>},
    {"GetPositionY", GetPositionAxis<false>},
    {"SetWidth", SetDimension<true>},
    {"GetWidth", Getter<&Control::GetWidth>},
    {"SetHeight", SetDimension<false>},
    {"GetHeight", Getter<&Control::GetHeight>},
    {"SetControlSize", SetControlSize},
    {"GetControlSize", GetControlSize},
    {"SetSkin", Setter<&Control::SetSkin>},
    {"GetSkin", Getter<&Control::GetSkin>},
    {"SetText", Setter<&Control::SetText>},
    {"GetText", Getter<&Control::GetText>},
    {"SetVisible", Setter<&Control::SetVisible>},
    {"GetVisible", Getter<&Control::IsVisibleInTree>},
    {"SetFont", Setter<&Control::SetFont>},
    {"GetFont", Getter<&Control::GetFontName>},
    {"SetModulationColor", Setter<&Control::SetModulationColor>},
    {"GetModulationColor", Getter<&Control::GetModulationColor>},
    {"SetTextModulationColor", Setter<&Control::SetTextModulationColor>},
    {"GetTextModulationColor", Getter<&Control::GetTextModulationColor>},
    {"SetOpacity", Setter<&Control::SetOpacity>},
    {"GetOpacity", Getter<&Control::GetAbsoluteOpacity>},
    {"SetEnabled", Setter<&Control::SetEnabled>},
    {"GetEnabled", Getter<&Control::IsEnabledInTree>},
    {"SetName", Setter<&Control::SetName>},
    {"GetName", Getter<&Control::GetName>},
    {"SetTabStop", Setter<&Control::SetTabStop>},
    {"GetTabStop", Getter<&Control::IsTabStop>},
    {"SetTabIndex", Setter<&Control::SetTabIndex>},
    {"GetTabIndex", Getter<&Control::GetTabIndex>},
    {"Destroy", Action<&Control::Destroy>},
    {"GetRectangle", GetRectangle<&Control::GetScreenRectangle>},
    {"GetClientRectangle", GetRectangle<&Control::GetClientRectangle>},
    {"GetFocused", Getter<&Control::IsFocused>},
    {"SetUserData", SetUserData},
    {"GetUserData", GetUserData},
    {"AddControl", AddControl},
    {"GetControl", GetControl},
    {"GetParent", GetParent},
    {"GetControlsCount", Getter<&Control::GetChildCount>},
    {"UpdatePosition", Action<&Control::UpdatePosition>},
    {nullptr, nullptr},
};

bool Named(const luaL_Reg* rows, const char* name)
{
    // A null table counts as naming nothing.
    for (const luaL_Reg* row = rows; row && row->name; ++row)
        if (std::strcmp(row->name, name) == 0)
            return true;
    return false;
}

} // namespace

namespace ControlScript {

std::vector<luaL_Reg> MakeTable(const luaL_Reg* own, std::initializer_list<const char*> leaveOut)
{
    // Own rows come first, then base rows not overridden and not left out. For example, own
    // {"SetText"} with leaveOut {"Destroy"} gives SetText followed by kMethods without those two,
    // then the null row.
    std::vector<luaL_Reg> table;
    for (const luaL_Reg* row = own; row && row->name; ++row)
        table.push_back(*row);
    for (const luaL_Reg* row = kMethods; row->name; ++row) {
        bool left = Named(own, row->name);
        for (const char* name : leaveOut)
            left = left || std::strcmp(name, row->name) == 0;
        if (!left)
            table.push_back(*row);
    }
    table.push_back(luaL_Reg{nullptr, nullptr});
    return table;
}

int SetPositionFromPoint(lua_State* L)
{
    // Reads only a point at argument 2 and ignores any third argument.
    Control* self = Self(L);
    if (HasArgument(L))
        self->SetPosition(Math::ReadPoint2D(L, 2));
    return 0;
}

} // namespace ControlScript

// Hands out the null-terminated base table.
const luaL_Reg* GetControlScriptMethods() { return kMethods; }

} // namespace GUI
