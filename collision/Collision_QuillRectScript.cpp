/*
 * Lets scripts use QuillRect. RectAt takes the rectangle out of a userdata fetched by
 * Math::UserdataPointerAt under the name "QuillRect". The property table maps each side's name to
 * a getter and a setter, and NewQuillRectFromScript builds a rectangle from arguments.
 */
#include "collision/Collision_QuillRect.h"
#include "collision/Collision_ScriptMethods.h"
#include "collision/Internal_CollisionScript.h"
#include "math/Math_ScriptBridge.h"
#include "math/Math_ScriptProperty.h"

namespace Collision2D {

namespace Script {

QuillRect* RectAt(lua_State* L, int index)
{
    return static_cast<QuillRect*>(Math::UserdataPointerAt(L, index, "QuillRect"));
}

} // namespace Script

namespace {

// The member pointer chooses the side, so one template pair gives all four accessors.
template <float QuillRect::*Field>
int GetSide(lua_State* L, void* rect)
{
    return Math::ScriptGetFloat(L, &(static_cast<QuillRect*>(rect)->*Field));
}

template <float QuillRect::*Field>
int SetSide(lua_State* L, void* rect)
{
    return Math::ScriptSetFloat(L, &(static_cast<QuillRect*>(rect)->*Field));
}

// Each entry pairs a name with its setter and getter, and an all-null entry closes the table.
const Math::ScriptProperty kProperties[] = {
    {"top", &SetSide<&QuillRect::top>, &GetSide<&QuillRect::top>, 0},
    {"left", &SetSide<&QuillRect::left>, &GetSide<&QuillRect::left>, 0},
    {"right", &SetSide<&QuillRect::right>, &GetSide<&QuillRect::right>, 0},
    {"bottom", &SetSide<&QuillRect::bottom>, &GetSide<&QuillRect::bottom>, 0},
    {nullptr, nullptr, nullptr, 0},
};

} // namespace

const Math::ScriptProperty* GetQuillRectScriptProperties()
{
    return kProperties;
}

// (top, left, right, bottom); with fewer arguments a zero rectangle.
int NewQuillRectFromScript(lua_State* L)
{
    QuillRect rect;
    // Fewer than four arguments leave all sides zero. With four or more, each of the first four
    // must be a number or luaL_checknumber raises a script error, and any extras are ignored.
    if (lua_gettop(L) >= 4) {
        rect.top = static_cast<float>(luaL_checknumber(L, 1));
        rect.left = static_cast<float>(luaL_checknumber(L, 2));
        rect.right = static_cast<float>(luaL_checknumber(L, 3));
        rect.bottom = static_cast<float>(luaL_checknumber(L, 4));
    }
    Script::PushRect(L, rect);
    return 1;
}

} // namespace Collision2D
