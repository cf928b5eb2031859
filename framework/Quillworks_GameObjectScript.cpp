// The game object's script methods: identity, life, pose, colour, mounts
// and its own script.

#include "framework/Quillworks_GameObject.h"
#include "framework/Quillworks_Layer.h"
#include "framework/Quillworks_ObjectScriptMethods.h"
#include "math/Math_ScriptClone.h"
#include "math/Math_ScriptRows.h"

#include <lua.hpp>

namespace Quillworks {

namespace {

GameObject* Self(lua_State* L)
{
    return CheckScriptObject<GameObject>(L, 1);
}

// An engine object pushed as itself; nil for none.
int PushObject(lua_State* L, Core::Object* object)
{
    if (object)
        object->PushToScript(L);
    else
        lua_pushnil(L);
    return 1;
}

int Mount(lua_State* L)
{
    GameObject* self = Self(L);
    if (lua_gettop(L) < 2)
        return 0;
    self->Mount(CheckScriptObject<GameObject>(L, 2));
    return 0;
}

int UnMount(lua_State* L)
{
    GameObject* self = Self(L);
    if (lua_gettop(L) < 2)
        return 0;
    self->UnMount(CheckScriptObject<GameObject>(L, 2));
    return 0;
}

// A mounted object keeps its own class: the one handle a script holds of an
// object serves every reference to it, so it is never pushed as a plainer
// class than its own.
int GetMount(lua_State* L)
{
    GameObject* self = Self(L);
    if (lua_gettop(L) < 2)
        return 0;
    // Compared as a number first: any number, however large, is a safe index.
    const lua_Number i = luaL_checknumber(L, 2);
    return PushObject(L, i >= 0 && i < self->GetMountsCount() ? self->GetMount(static_cast<int>(i)) : nullptr);
}

int GetMountSupport(lua_State* L)
{
    return PushObject(L, Self(L)->GetMountSupport());
}

int GetLayer(lua_State* L)
{
    return PushObject(L, Self(L)->GetLayer());
}

// (point) or (x, y); one argument that is not a point does nothing.
template <void (GameObject::*Move)(const Math::Point2D&)>
int MoveTo(lua_State* L)
{
    GameObject* self = Self(L);
    const int arguments = lua_gettop(L) - 1;
    if (arguments == 1 && lua_istable(L, 2))
        (self->*Move)(ReadPoint2D(L, 2));
    else if (arguments >= 2)
        (self->*Move)(Math::Point2D(ScriptRows::Read<float>(L, 2), ScriptRows::Read<float>(L, 3)));
    return 0;
}

int GetPosition(lua_State* L)
{
    PushPoint2D(L, Self(L)->GetPosition());
    return 1;
}

int GetCenter(lua_State* L)
{
    PushPoint2D(L, Self(L)->GetCenter());
    return 1;
}

// obj:Set(table) for a point, vector or colour: a value that is not a
// table is an argument error.
template <class V, void (GameObject::*Set)(const V&)>
int SetFromTable(lua_State* L)
{
    GameObject* self = Self(L);
    if (lua_gettop(L) < 2)
        return 0;
    luaL_checktype(L, 2, LUA_TTABLE);
    (self->*Set)(ScriptRows::Read<V>(L, 2));
    return 0;
}

int SetScale(lua_State* L)
{
    GameObject* self = Self(L);
    if (lua_gettop(L) < 3)
        return 0;
    self->SetScale(ScriptRows::Read<float>(L, 2), ScriptRows::Read<float>(L, 3));
    return 0;
}

int GetScale(lua_State* L)
{
    GameObject* self = Self(L);
    PushVector2D(L, Math::Vector2D(self->GetScaleX(), self->GetScaleY()));
    return 1;
}

int RunScript(lua_State* L)
{
    Self(L)->RunScript(true);
    return 0;
}

const luaL_Reg kMethods[] = {
    {"AddManagedObject", ScriptRows::Method<&GameObject::AddManagedObject>},
    {"Mount", Mount},
    {"GetMount", GetMount},
    {"UnMount", UnMount},
    {"GetMountsCount", ScriptRows::Getter<&GameObject::GetMountsCount>},
    {"IsMounted", ScriptRows::Getter<&GameObject::IsMounted>},
    {"GetMountSupport", GetMountSupport},
    {"GetLayer", GetLayer},
    {"SetName", ScriptRows::Setter<&GameObject::SetName>},
    {"GetName", ScriptRows::Getter<&GameObject::GetName>},
    {"GetID", ScriptRows::Getter<&GameObject::GetID>},
    {"SetLifeTime", ScriptRows::Setter<&GameObject::SetLifeTime>},
    {"GetLifeTime", ScriptRows::Getter<&GameObject::GetLifeTime>},
    {"GetAge", ScriptRows::Getter<&GameObject::GetAge>},
    {"ResetAge", ScriptRows::Action<&GameObject::ResetAge>},
    {"SetVisible", ScriptRows::Setter<&GameObject::SetVisible>},
    {"GetVisible", ScriptRows::Getter<&GameObject::GetVisible>},
    {"Destroy", ScriptRows::Action<&GameObject::Destroy>},
    {"IsDestroyed", ScriptRows::Getter<&GameObject::IsDestroyed>},
    {"SetPosition", MoveTo<&GameObject::SetPosition>},
    {"SetPositionX", ScriptRows::Setter<&GameObject::SetPositionX>},
    {"SetPositionY", ScriptRows::Setter<&GameObject::SetPositionY>},
    {"GetPosition", GetPosition},
    {"GetPositionX", ScriptRows::Getter<&GameObject::GetPositionX>},
    {"GetPositionY", ScriptRows::Getter<&GameObject::GetPositionY>},
    {"SetOldPosition", MoveTo<&GameObject::SetOldPosition>},
    {"SetZOrder", ScriptRows::Setter<&GameObject::SetZOrder>},
    {"GetZOrder", ScriptRows::Getter<&GameObject::GetZOrder>},
    {"SetRotationAngle", ScriptRows::Setter<&GameObject::SetRotationAngle>},
    {"SetOldRotationAngle", ScriptRows::Setter<&GameObject::SetOldRotationAngle>},
    {"GetRotationAngle", ScriptRows::Getter<&GameObject::GetRotationAngle>},
    {"SetDirection", SetFromTable<Math::Vector2D, &GameObject::SetDirection>},
    {"SetDirectionX", ScriptRows::Setter<&GameObject::SetDirectionX>},
    {"SetDirectionY", ScriptRows::Setter<&GameObject::SetDirectionY>},
    {"GetDirection", ScriptRows::Getter<static_cast<Math::Vector2D (GameObject::*)() const>(&GameObject::GetDirection)>},
    {"GetDirectionX", ScriptRows::Getter<&GameObject::GetDirectionX>},
    {"GetDirectionY", ScriptRows::Getter<&GameObject::GetDirectionY>},
    {"SetScale", SetScale},
    {"SetScaleX", ScriptRows::Setter<&GameObject::SetScaleX>},
    {"SetScaleY", ScriptRows::Setter<&GameObject::SetScaleY>},
    {"GetScale", GetScale},
    {"GetScaleX", ScriptRows::Getter<&GameObject::GetScaleX>},
    {"GetScaleY", ScriptRows::Getter<&GameObject::GetScaleY>},
    {"SetCenter", SetFromTable<Math::Point2D, &GameObject::SetCenter>},
    {"SetCenterX", ScriptRows::Setter<&GameObject::SetCenterX>},
    {"SetCenterY", ScriptRows::Setter<&GameObject::SetCenterY>},
    {"GetCenter", GetCenter},
    {"GetCenterX", ScriptRows::Getter<&GameObject::GetCenterX>},
    {"GetCenterY", ScriptRows::Getter<&GameObject::GetCenterY>},
    {"SetModulationColor", SetFromTable<Math::Color, &GameObject::SetModulationColor>},
    {"SetModulationR", ScriptRows::Setter<&GameObject::SetModulationColorRed>},
    {"SetModulationG", ScriptRows::Setter<&GameObject::SetModulationColorGreen>},
    {"SetModulationB", ScriptRows::Setter<&GameObject::SetModulationColorBlue>},
    {"GetModulationColor", ScriptRows::Getter<&GameObject::GetModulationColor>},
    {"GetModulationR", ScriptRows::Getter<&GameObject::GetModulationColorRed>},
    {"GetModulationG", ScriptRows::Getter<&GameObject::GetModulationColorGreen>},
    {"GetModulationB", ScriptRows::Getter<&GameObject::GetModulationColorBlue>},
    {"SetOpacity", ScriptRows::Setter<&GameObject::SetOpacity>},
    {"GetOpacity", ScriptRows::Getter<&GameObject::GetOpacity>},
    {"SetScript", ScriptRows::Setter<&GameObject::SetScriptFile>},
    {"RunScript", RunScript},
    {nullptr, nullptr},
};

} // namespace

int CloneScriptMethod(lua_State* L)
{
    GameObject* clone = dynamic_cast<GameObject*>(Self(L)->Clone());
    if (!clone)
        return 0;
    if (clone->GetScript())
        clone->RunScript(false);
    PushScriptClone(L, clone);
    return 1;
}

const luaL_Reg* GetGameObjectScriptMethods()
{
    return kMethods;
}

} // namespace Quillworks
