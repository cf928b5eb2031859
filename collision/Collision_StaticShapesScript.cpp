/*
 * Connects the static shapes to the script interface. Both kinds share one set of template
 * functions, which reach the owned geometry pointer through the GeometryOf overloads. Rows builds
 * one method table and one property table per kind, with row names chosen by the geometry type.
 * Setters copy values from the script's shape into the level shape, and getters push a copy, so
 * neither side ever owns the other's object.
 */
#include "collision/Collision_ScriptMethods.h"
#include "collision/Collision_StaticShapes.h"
#include "collision/Internal_CollisionScript.h"
#include "math/Internal_ShapeScript.h"
#include "math/Math_ScriptProperty.h"

#include <type_traits>

namespace Collision2D {

void StaticCollisionCircle::PushToScript(lua_State* state)
{
    Math::PushScriptPointer(state, this, "StaticCollisionCircle");
}

void StaticCollisionLineSegment::PushToScript(lua_State* state)
{
    Math::PushScriptPointer(state, this, "StaticCollisionLineSegment");
}

namespace {

using Script::Self;

// The geometry of a static shape, reached the same way for both kinds.
Math::Circle2D*& GeometryOf(StaticCollisionCircle* shape)
{
    return shape->circle;
}

Math::LineSegment2D*& GeometryOf(StaticCollisionLineSegment* shape)
{
    return shape->lineSegment;
}

// The shape's geometry takes the given shape's values; the script keeps
// its own object (a level shape never owns what a script holds).
template <class Owner, class Shape>
void CopyGeometry(lua_State* L, Owner* owner, int index)
{
    // When the value at index is not that shape, a script error is raised naming the expected
    // type.
    Shape* given = Math::ShapeScript::ShapeAt<Shape>(L, index);
    if (!given)
        Math::RaiseScriptObjectError(L, index, Math::ShapeScript::ScriptName<Shape>::value);
    // Because this is a reference, a shape without geometry gets one allocated here; the shape
    // owns it and its destructor frees it.
    Shape*& target = GeometryOf(owner);
    if (target)
        *target = *given;
    else
        target = new Shape(*given);
}

template <class Owner, class Shape>
int SetGeometry(lua_State* L)
{
    Owner* owner = Self<Owner>(L);
    // The first argument sits at stack position 2, after the object. With no argument the call
    // does nothing.
    if (HasScriptArgument(L, 1))
        CopyGeometry<Owner, Shape>(L, owner, 2);
    return 0;
}

// A copy: level shapes are deleted on level changes.
template <class Owner>
int GetGeometry(lua_State* L)
{
    Owner* owner = Self<Owner>(L);
    // Returning no values gives the script nil for a shape without geometry.
    if (!GeometryOf(owner))
        return 0;
    Math::ShapeScript::PushCopy(L, *GeometryOf(owner));
    return 1;
}

template <class Owner>
int GetGeometryProperty(lua_State* L, void* object)
{
    Owner* owner = static_cast<Owner*>(object);
    if (!GeometryOf(owner))
        return 0;
    Math::ShapeScript::PushCopy(L, *GeometryOf(owner));
    return 1;
}

template <class Owner, class Shape>
int SetGeometryProperty(lua_State* L, void* object)
{
    // Position 3 holds the assigned value in obj.circle = value, after the object and the key.
    CopyGeometry<Owner, Shape>(L, static_cast<Owner*>(object), 3);
    return 0;
}

template <class Owner>
int SetZCollision(lua_State* L)
{
    Owner* owner = Self<Owner>(L);
    if (HasScriptArgument(L, 1))
        owner->SetZCollision(CheckScriptByte(L, 2));
    return 0;
}

template <class Owner>
int SetUserId(lua_State* L)
{
    Owner* owner = Self<Owner>(L);
    if (HasScriptArgument(L, 1))
        owner->SetUserId(static_cast<int32_t>(CheckScriptInteger(L, 2)));
    return 0;
}

template <class Owner, class Shape>
struct Rows {
    // Each instantiation has its own static table, so the pointers returned below stay valid for
    // the whole program. The name rows differ only by geometry type, and the null row ends the
    // table.
    static constexpr luaL_Reg kMethods[] = {
        {"SetZCollision", SetZCollision<Owner>},
        {std::is_same<Shape, Math::Circle2D>::value ? "SetCircle" : "SetLineSegment", SetGeometry<Owner, Shape>},
        {std::is_same<Shape, Math::Circle2D>::value ? "GetCircle" : "GetLineSegment", GetGeometry<Owner>},
        {"GetId", ScriptRowGetNumber<&Self<Owner>, &Owner::GetId>},
        {"SetUserId", SetUserId<Owner>},
        {"GetUserId", ScriptRowGetNumber<&Self<Owner>, &Owner::GetUserId>},
        {"GetZ_Collision", ScriptRowGetNumber<&Self<Owner>, &Owner::GetZCollision>},
        {nullptr, nullptr},
    };
    static constexpr Math::ScriptProperty kProperties[] = {
        {std::is_same<Shape, Math::Circle2D>::value ? "circle" : "lineSegment", &SetGeometryProperty<Owner, Shape>,
         &GetGeometryProperty<Owner>, 0},
        {nullptr, nullptr, nullptr, 0},
    };
};

using CircleRows = Rows<StaticCollisionCircle, Math::Circle2D>;
using LineSegmentRows = Rows<StaticCollisionLineSegment, Math::LineSegment2D>;

} // namespace

const luaL_Reg* GetStaticCollisionCircleScriptMethods()
{
    return CircleRows::kMethods;
}

const luaL_Reg* GetStaticCollisionLineSegmentScriptMethods()
{
    return LineSegmentRows::kMethods;
}

const Math::ScriptProperty* GetStaticCollisionCircleScriptProperties()
{
    return CircleRows::kProperties;
}

const Math::ScriptProperty* GetStaticCollisionLineSegmentScriptProperties()
{
    return LineSegmentRows::kProperties;
}

} // namespace Collision2D
