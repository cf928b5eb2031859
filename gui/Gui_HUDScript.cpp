#include "gui/Gui_HUD.h"
#include "gui/Gui_ScriptMethods.h"
#include "math/Math_ScriptBridge.h"
#include "math/Math_ScriptValues.h"

#include <lua.hpp>

#include <cmath>

namespace GUI {

namespace {

// The HUD's address, then its serial.
struct HUDHandle {
    HUD* hud;
    std::uint64_t serial;
};

} // namespace

void HUD::PushToScript(lua_State* state)
{
    HUDHandle* handle = static_cast<HUDHandle*>(lua_newuserdata(state, sizeof(HUDHandle)));
    handle->hud = this;
    handle->serial = serial;
    luaL_getmetatable(state, "HUD");
    lua_setmetatable(state, -2);
}

namespace {

// The HUD is not counted: a userdata is honoured only while it holds the
// HUD in use, so a script never reaches one that has been deleted.
HUD* Self(lua_State* L)
{
    HUD* hud = static_cast<HUD*>(Math::UserdataPointerAt(L, 1, "HUD"));
    if (!hud || lua_objlen(L, 1) != sizeof(HUDHandle))
        luaL_typerror(L, 1, "HUD");
    const HUDHandle* handle = static_cast<const HUDHandle*>(lua_touserdata(L, 1));
    if (hud != HUD::Instance() || handle->serial != hud->GetSerial())
        luaL_argerror(L, 1, "the HUD has been destroyed");
    return hud;
}

int ShowCursor(lua_State* L)
{
    HUD* self = Self(L);
    if (lua_gettop(L) >= 2)
        self->ShowCursor(lua_toboolean(L, 2) != 0);
    return 0;
}

int IsCursorVisible(lua_State* L)
{
    lua_pushboolean(L, Self(L)->IsCursorVisible());
    return 1;
}

int AddForm(lua_State* L)
{
    HUD* self = Self(L);
    if (lua_gettop(L) >= 2)
        self->AddForm(Core::Pointer<Control>(Math::CheckScriptObject<Control>(L, 2)));
    return 0;
}

// A number picks by position (truncated toward zero), a string by name.
int GetForm(lua_State* L)
{
    HUD* self = Self(L);
    if (lua_gettop(L) < 2)
        return 0;
    Control* form = nullptr;
    if (lua_type(L, 2) == LUA_TNUMBER) {
        const double index = std::trunc(lua_tonumber(L, 2));
        if (index >= 0.0 && index < static_cast<double>(self->GetFormCount()))
            form = self->GetFormAt(static_cast<unsigned int>(index));
    } else if (lua_type(L, 2) == LUA_TSTRING) {
        form = self->FindForm(lua_tostring(L, 2));
    }
    if (!form)
        return 0;
    form->PushToScript(L);
    return 1;
}

int IsLoading(lua_State* L)
{
    lua_pushboolean(L, Self(L)->IsLoading());
    return 1;
}

const luaL_Reg kMethods[] = {
    {"ShowCursor", ShowCursor},
    {"IsCursorVisible", IsCursorVisible},
    {"AddForm", AddForm},
    {"GetForm", GetForm},
    {"IsLoading", IsLoading},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* GetHUDScriptMethods() { return kMethods; }

} // namespace GUI
