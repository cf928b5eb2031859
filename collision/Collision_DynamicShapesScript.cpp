/*
 * Exposes the dynamic shapes to Lua: PushToScript hands the object to the script under a metatable
 * named after its class, and the tables below supply the methods and properties for those
 * metatables. Circles and segments get user-id methods plus one property per flip variant; hot
 * spots get a getter and a setter method per variant instead. Getters push copies of variant
 * values. Setters write into an existing variant or allocate one that the shape then owns and
 * frees in its Release. Every table ends in a null entry, and the Get...Script... functions hand
 * them out.
 */
#include "collision/Collision_DynamicShapes.h"
#include "collision/Collision_ScriptMethods.h"
#include "collision/Internal_CollisionScript.h"
#include "math/Internal_ShapeScript.h"
#include "math/Math_ScriptProperty.h"

namespace Collision2D {

void DynamicCollisionCircle::PushToScript(lua_State* state)
{
    Math::PushScriptPointer(state, this, "DynamicCollisionCircle");
}

void DynamicCollisionLineSegment::PushToScript(lua_State* state)
{
    Math::PushScriptPointer(state, this, "DynamicCollisionLineSegment");
}

void DynamicCollisionHotSpot::PushToScript(lua_State* state)
{
    Math::PushScriptPointer(state, this, "DynamicCollisionHotSpot");
}

namespace {

using Script::Self;

template <class Shape>
int SetUserId(lua_State* L)
{
    // Self resolves the receiver; the new id is read from stack index 2 and narrowed with
    // static_cast to int32_t. When HasScriptArgument(L, 1) is false the call changes nothing and
    // returns no values.
    Shape* shape = Self<Shape>(L);
    if (HasScriptArgument(L, 1))
        shape->SetUserId(static_cast<int32_t>(CheckScriptInteger(L, 2)));
    return 0;
}

template <class Shape>
int GetUserId(lua_State* L)
{
    // The id is pushed as a Lua number and is the single return value.
    lua_pushnumber(L, Self<Shape>(L)->GetUserId());
    return 1;
}

template <Math::Point2D* DynamicCollisionHotSpot::*Variant>
int GetHotSpot(lua_State* L)
{
    DynamicCollisionHotSpot* spot = Self<DynamicCollisionHotSpot>(L);
    // A missing variant yields no return values rather than an error.
    if (!(spot->*Variant))
        return 0;
    Math::PushPoint2D(L, *(spot->*Variant));
    return 1;
}

template <Math::Point2D* DynamicCollisionHotSpot::*Variant>
int SetHotSpot(lua_State* L)
{
    DynamicCollisionHotSpot* spot = Self<DynamicCollisionHotSpot>(L);
    if (!HasScriptArgument(L, 1))
        return 0;
    // The point comes from stack index 2; an existing variant is overwritten in place, otherwise a
    // new one is allocated, owned by the hot spot and freed by its Release.
    const Math::Point2D point = Math::ReadPoint2D(L, 2);
    if (spot->*Variant)
        *(spot->*Variant) = point;
    else
        spot->*Variant = new Math::Point2D(point);
    return 0;
}

// Method tables end in a null pair, the terminator a luaL_Reg list needs.
const luaL_Reg kCircleMethods[] = {
    {"SetUserId", SetUserId<DynamicCollisionCircle>},
    {"GetUserId", GetUserId<DynamicCollisionCircle>},
    {nullptr, nullptr},
};

const luaL_Reg kLineSegmentMethods[] = {
    {"SetUserId", SetUserId<DynamicCollisionLineSegment>},
    {"GetUserId", GetUserId<DynamicCollisionLineSegment>},
    {nullptr, nullptr},
};

// One getter and one setter per flip field, each template bound to its member pointer at compile
// time.
const luaL_Reg kHotSpotMethods[] = {
    {"GetHotSpotNoFlip", GetHotSpot<&DynamicCollisionHotSpot::hotSpotNoFlip>},
    {"GetHotSpotHVFlip", GetHotSpot<&DynamicCollisionHotSpot::hotSpotHVFlip>},
    {"GetHotSpotHFlip", GetHotSpot<&DynamicCollisionHotSpot::hotSpotHFlip>},
    {"GetHotSpotVFlip", GetHotSpot<&DynamicCollisionHotSpot::hotSpotVFlip>},
    {"SetHotSpotNoFlip", SetHotSpot<&DynamicCollisionHotSpot::hotSpotNoFlip>},
    {"SetHotSpotHVFlip", SetHotSpot<&DynamicCollisionHotSpot::hotSpotHVFlip>},
    {"SetHotSpotHFlip", SetHotSpot<&DynamicCollisionHotSpot::hotSpotHFlip>},
    {"SetHotSpotVFlip", SetHotSpot<&DynamicCollisionHotSpot::hotSpotVFlip>},
    {nullptr, nullptr},
};

// The variant properties: reading gives a copy of the shape (a frame's
// shapes die with their frame, a script's copy does not), writing copies
// the given shape's values into the variant.
template <class Owner, class Shape, Shape* Owner::*Variant>
int GetVariant(lua_State* L, void* object)
{
    // object is the owning shape passed as void*; a null variant pushes nothing and returns zero
    // values.
    Shape* shape = static_cast<Owner*>(object)->*Variant;
    if (!shape)
        return 0;
    Math::ShapeScript::PushCopy(L, *shape);
    return 1;
}

template <class Owner, class Shape, Shape* Owner::*Variant>
int SetVariant(lua_State* L, void* object)
{
    // The value to store is at stack index 3; anything that is not a shape of this type raises a
    // script error naming the expected type.
    Shape* given = Math::ShapeScript::ShapeAt<Shape>(L, 3);
    if (!given)
        Math::RaiseScriptObjectError(L, 3, Math::ShapeScript::ScriptName<Shape>::value);
    // A reference to the member, so a shape allocated here is stored in the owner, which frees it
    // on Release.
    Shape*& target = static_cast<Owner*>(object)->*Variant;
    if (target)
        *target = *given;
    else
        target = new Shape(*given);
    return 0;
}

// Stringizes the field, so each property name is exactly the member name, e.g. circleHVFlip; the
// setter comes before the getter, and the last value is 0.
#define QUILL_VARIANT(Owner, Shape, field) \
    {#field, &SetVariant<Owner, Shape, &Owner::field>, &GetVariant<Owner, Shape, &Owner::field>, 0}

// The property list ends in an all-null entry.
const Math::ScriptProperty kCircleProperties[] = {
    QUILL_VARIANT(DynamicCollisionCircle, Math::Circle2D, circleNoFlip),
    QUILL_VARIANT(DynamicCollisionCircle, Math::Circle2D, circleHVFlip),
    QUILL_VARIANT(DynamicCollisionCircle, Math::Circle2D, circleHFlip),
    QUILL_VARIANT(DynamicCollisionCircle, Math::Circle2D, circleVFlip),
    {nullptr, nullptr, nullptr, 0},
};

const Math::ScriptProperty kLineSegmentProperties[] = {
    QUILL_VARIANT(DynamicCollisionLineSegment, Math::LineSegment2D, lineSegmentNoFlip),
    QUILL_VARIANT(DynamicCollisionLineSegment, Math::LineSegment2D, lineSegmentHVFlip),
    QUILL_VARIANT(DynamicCollisionLineSegment, Math::LineSegment2D, lineSegmentHFlip),
    QUILL_VARIANT(DynamicCollisionLineSegment, Math::LineSegment2D, lineSegmentVFlip),
    {nullptr, nullptr, nullptr, 0},
};

#undef QUILL_VARIANT

} // namespace

const luaL_Reg* GetDynamicCollisionCircleScriptMethods()
{
    return kCircleMethods;
}

const luaL_Reg* GetDynamicCollisionLineSegmentScriptMethods()
{
    return kLineSegmentMethods;
}

// Hot spots have a method table but no property table in this code.
const luaL_Reg* GetDynamicCollisionHotSpotScriptMethods()
{
    return kHotSpotMethods;
}

const Math::ScriptProperty* GetDynamicCollisionCircleScriptProperties()
{
    return kCircleProperties;
}

const Math::ScriptProperty* GetDynamicCollisionLineSegmentScriptProperties()
{
    return kLineSegmentProperties;
}

} // namespace Collision2D
