// The game object's script methods: identity, life, pose, colour, mounts
// and its own script.

#include "framework/Quillworks_GameObject.h"
#include "framework/Quillworks_Layer.h"
#include "framework/Quillworks_ObjectScriptMethods.h"
#include "framework/Quillworks_CloneGraph.h"
#include "math/Math_ScriptClone.h"
#include "math/Math_ScriptRows.h"

#include <lua.hpp>

namespace Quillworks {

namespace {

// Argument 1 is the receiver, since obj:Method(...) passes obj first; every method in this table
// reads its object through this.
GameObject* Self(lua_State* L)
{
    return Math::CheckScriptObject<GameObject>(L, 1);
}

// An engine object pushed as itself; nil for none.
int PushObject(lua_State* L, Core::Object* object)
{
    if (object)
        object->PushToScript(L);
    else
        lua_pushnil(L);
    // Returns 1 in both branches, so callers return its result directly and the script always
    // receives exactly one value: the object, or nil for null.
    return 1;
}

// obj:Mount(other); with no second argument nothing happens and nothing is returned.
int Mount(lua_State* L)
{
    GameObject* self = Self(L);
    if (lua_gettop(L) < 2)
        return 0;
    // The bool from GameObject::Mount is dropped, so the script gets no result whether the mount
    // is made or refused (null, self, a duplicate or a cycle).
    self->Mount(Math::CheckScriptObject<GameObject>(L, 2));
    return 0;
}

int UnMount(lua_State* L)
{
    GameObject* self = Self(L);
    if (lua_gettop(L) < 2)
        return 0;
    // Naming an object that does not ride on self changes nothing, as GameObject::UnMount returns
    // early when it is not in the list.
    self->UnMount(Math::CheckScriptObject<GameObject>(L, 2));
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
    // The bounds are compared on the double, so the cast only ever sees values in range, and a
    // fraction is truncated. With 3 mounts, 2.7 gives mount 2, while -0.5, 3 or NaN (every
    // comparison false) give nil.
    return PushObject(L, i >= 0 && i < self->GetMountsCount() ? self->GetMount(static_cast<int>(i)) : nullptr);
}

int GetMountSupport(lua_State* L)
{
    // nil when the object rides on no support.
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
    // arguments counts what follows the receiver. obj:SetPosition({x, y}) gives 1, while
    // obj:SetPosition(3, 4) gives 2 and passes Point2D(3, 4); with none, nothing moves.
    const int arguments = lua_gettop(L) - 1;
    if (arguments == 1 && lua_istable(L, 2))
        (self->*Move)(Math::ReadPoint2D(L, 2));
    else if (arguments >= 2)
        (self->*Move)(Math::Point2D(Math::ScriptRows::Read<float>(L, 2), Math::ScriptRows::Read<float>(L, 3)));
    return 0;
}

int GetPosition(lua_State* L)
{
    Math::PushPoint2D(L, Self(L)->GetPosition());
    return 1;
}

int GetCenter(lua_State* L)
{
    Math::PushPoint2D(L, Self(L)->GetCenter());
    return 1;
}

// obj:Set(table) for a point, vector or colour: a value that is not a
// table is an argument error.
template <class V, void (GameObject::*Set)(const V&)>
int SetFromTable(lua_State* L)
{
    GameObject* self = Self(L);
    // Called with no value, the setter silently does nothing. Only a value that is present but not
    // a table raises a Lua error, through luaL_checktype, which does not return.
    if (lua_gettop(L) < 2)
        return 0;
    luaL_checktype(L, 2, LUA_TTABLE);
    (self->*Set)(Math::ScriptRows::Read<V>(L, 2));
    return 0;
}

int SetScale(lua_State* L)
{
    GameObject* self = Self(L);
    // Both axes are needed: obj:SetScale(2) changes nothing, while obj:SetScale(2, 0.5) sets x to
    // 2 and y to 0.5.
    if (lua_gettop(L) < 3)
        return 0;
    self->SetScale(Math::ScriptRows::Read<float>(L, 2), Math::ScriptRows::Read<float>(L, 3));
    return 0;
}

int GetScale(lua_State* L)
{
    GameObject* self = Self(L);
    // Both axes come back in one vector, x from GetScaleX and y from GetScaleY, matching the
    // two-argument SetScale.
    Math::PushVector2D(L, Math::Vector2D(self->GetScaleX(), self->GetScaleY()));
    return 1;
}

int RunScript(lua_State* L)
{
    // Runs with true, while a fresh clone's script is run with false in CloneScriptMethod.
    Self(L)->RunScript(true);
    return 0;
}

// The {nullptr, nullptr} row ends the table for Lua's registration functions, so any row placed
// after it would never be registered.
const luaL_Reg kMethods[] = {
    {"AddManagedObject", Math::ScriptRows::Method<&GameObject::AddManagedObject>},
    {"Mount", Mount},
    {"GetMount", GetMount},
    {"UnMount", UnMount},
    {"GetMountsCount", Math::ScriptRows::Getter<&GameObject::GetMountsCount>},
    {"IsMounted", Math::ScriptRows::Getter<&GameObject::IsMounted>},
    {"GetMountSupport", GetMountSupport},
    {"GetLayer", GetLayer},
    // Kept twice: by the object and as its layer's index key.
    {"SetName", Math::ScriptRows::Setter<&GameObject::SetName, 2>},
    {"GetName", Math::ScriptRows::Getter<&GameObject::GetName>},
    {"GetID", Math::ScriptRows::Getter<&GameObject::GetID>},
    {"SetLifeTime", Math::ScriptRows::Setter<&GameObject::SetLifeTime>},
    {"GetLifeTime", Math::ScriptRows::Getter<&GameObject::GetLifeTime>},
    {"GetAge", Math::ScriptRows::Getter<&GameObject::GetAge>},
    {"ResetAge", Math::ScriptRows::Action<&GameObject::ResetAge>},
    {"SetVisible", Math::ScriptRows::Setter<&GameObject::SetVisible>},
    {"GetVisible", Math::ScriptRows::Getter<&GameObject::GetVisible>},
    {"Destroy", Math::ScriptRows::Action<&GameObject::Destroy>},
    {"IsDestroyed", Math::ScriptRows::Getter<&GameObject::IsDestroyed>},
    {"SetPosition", MoveTo<&GameObject::SetPosition>},
    {"SetPositionX", Math::ScriptRows::Setter<&GameObject::SetPositionX>},
    {"SetPositionY", Math::ScriptRows::Setter<&GameObject::SetPositionY>},
    {"GetPosition", GetPosition},
    {"GetPositionX", Math::ScriptRows::Getter<&GameObject::GetPositionX>},
    {"GetPositionY", Math::ScriptRows::Getter<&GameObject::GetPositionY>},
    {"SetOldPosition", MoveTo<&GameObject::SetOldPosition>},
    {"SetZOrder", Math::ScriptRows::Setter<&GameObject::SetZOrder>},
    {"GetZOrder", Math::ScriptRows::Getter<&GameObject::GetZOrder>},
    {"SetRotationAngle", Math::ScriptRows::Setter<&GameObject::SetRotationAngle>},
    {"SetOldRotationAngle", Math::ScriptRows::Setter<&GameObject::SetOldRotationAngle>},
    {"GetRotationAngle", Math::ScriptRows::Getter<&GameObject::GetRotationAngle>},
    {"SetDirection", SetFromTable<Math::Vector2D, &GameObject::SetDirection>},
    {"SetDirectionX", Math::ScriptRows::Setter<&GameObject::SetDirectionX>},
    {"SetDirectionY", Math::ScriptRows::Setter<&GameObject::SetDirectionY>},
    {"GetDirection", Math::ScriptRows::Getter<static_cast<Math::Vector2D (GameObject::*)() const>(&GameObject::GetDirection)>},
    {"GetDirectionX", Math::ScriptRows::Getter<&GameObject::GetDirectionX>},
    {"GetDirectionY", Math::ScriptRows::Getter<&GameObject::GetDirectionY>},
    {"SetScale", SetScale},
    {"SetScaleX", Math::ScriptRows::Setter<&GameObject::SetScaleX>},
    {"SetScaleY", Math::ScriptRows::Setter<&GameObject::SetScaleY>},
    {"GetScale", GetScale},
    {"GetScaleX", Math::ScriptRows::Getter<&GameObject::GetScaleX>},
    {"GetScaleY", Math::ScriptRows::Getter<&GameObject::GetScaleY>},
    {"SetCenter", SetFromTable<Math::Point2D, &GameObject::SetCenter>},
    {"SetCenterX", Math::ScriptRows::Setter<&GameObject::SetCenterX>},
    {"SetCenterY", Math::ScriptRows::Setter<&GameObject::SetCenterY>},
    {"GetCenter", GetCenter},
    {"GetCenterX", Math::ScriptRows::Getter<&GameObject::GetCenterX>},
    {"GetCenterY", Math::ScriptRows::Getter<&GameObject::GetCenterY>},
    {"SetModulationColor", SetFromTable<Math::Color, &GameObject::SetModulationColor>},
    {"SetModulationR", Math::ScriptRows::Setter<&GameObject::SetModulationColorRed>},
    {"SetModulationG", Math::ScriptRows::Setter<&GameObject::SetModulationColorGreen>},
    {"SetModulationB", Math::ScriptRows::Setter<&GameObject::SetModulationColorBlue>},
    {"GetModulationColor", Math::ScriptRows::Getter<&GameObject::GetModulationColor>},
    {"GetModulationR", Math::ScriptRows::Getter<&GameObject::GetModulationColorRed>},
    {"GetModulationG", Math::ScriptRows::Getter<&GameObject::GetModulationColorGreen>},
    {"GetModulationB", Math::ScriptRows::Getter<&GameObject::GetModulationColorBlue>},
    {"SetOpacity", Math::ScriptRows::Setter<&GameObject::SetOpacity>},
    {"GetOpacity", Math::ScriptRows::Getter<&GameObject::GetOpacity>},
    // Kept twice: as the file name and as the name of the script run from it.
    {"SetScript", Math::ScriptRows::Setter<&GameObject::SetScriptFile, 2>},
    {"RunScript", RunScript},
    {nullptr, nullptr},
};

} // namespace

int CloneScriptMethod(lua_State* L)
{
    // dynamic_cast gives null when the clone is missing or is not a GameObject; the script then
    // gets no value at all, not even nil.
    GameObject* clone = dynamic_cast<GameObject*>(CloneGraph::Clone(*Self(L)));
    if (!clone)
        return 0;
    // A clone's script runs only when it has one, and before the clone is pushed, so it has
    // already run by the time the caller receives the clone.
    if (clone->GetScript())
        clone->RunScript(false);
    // Pushed through PushScriptClone rather than PushObject, as the single return value.
    Math::PushScriptClone(L, clone);
    return 1;
}

const luaL_Reg* GetGameObjectScriptMethods()
{
    // The static table itself is returned, ending in its null row, and it lives for the whole
    // program.
    return kMethods;
}

} // namespace Quillworks
