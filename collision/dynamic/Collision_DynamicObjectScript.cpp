/*
 * Exposes DynamicObject to Lua scripts. Objects travel as DynamicObjectBase pointers under the
 * type name "DynamicObject", and every binding gets its receiver back through Object(), which
 * downcasts and raises a script error for argument 1 when that fails. Most setters do nothing and
 * return no values unless their HasScriptArgument check passes. Getters push either rectangles,
 * copies of world shapes, or the frame's own shape objects, chosen by overloads of Push. kMethods
 * is the table handed out by GetDynamicObjectScriptMethods. NewDynamicObjectFromScript creates an
 * object whose lifetime the script side holds, ended by DeleteObject.
 */
#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_DynamicShapes.h"
#include "collision/Collision_ScriptMethods.h"
#include "collision/Internal_CollisionScript.h"
#include "collision/dynamic/Collision_DynamicObject.h"
#include "math/Internal_ShapeScript.h"

#include <vector>

namespace Collision2D {

// Pushed as its base, which is what every other collision class reads back.
void DynamicObject::PushToScript(lua_State* state)
{
    // The pointer is cast to the base first so that Object() and other readers find the same
    // address they expect.
    Math::PushScriptPointer(state, static_cast<DynamicObjectBase*>(this), "DynamicObject");
}

namespace {

DynamicObject* Object(lua_State* L)
{
    // A userdata that holds some other DynamicObjectBase subclass downcasts to null and falls
    // through to the error below.
    DynamicObject* object = dynamic_cast<DynamicObject*>(ScriptPointerSelf<DynamicObjectBase>(L));
    if (!object)
        Math::RaiseScriptObjectError(L, 1, "DynamicObject");
    return object;
}

// The point table of the last argument.
template <void (DynamicObjectBase::*Set)(const Math::Point2D&)>
int SetPoint(lua_State* L)
{
    DynamicObject* object = Object(L);
    // Instantiated for SetPosition and SetOldPosition, so both bindings share this single guard
    // and reader.
    if (HasScriptArgument(L, 1))
        (object->*Set)(Math::ReadPoint2D(L, lua_gettop(L)));
    return 0;
}

int SetZCollision(lua_State* L)
{
    DynamicObject* object = Object(L);
    if (HasScriptArgument(L, 1))
        object->SetZCollision(CheckScriptByte(L, 2));
    return 0;
}

int SetCollisionType(lua_State* L)
{
    DynamicObject* object = Object(L);
    // lua_toboolean makes nil, false and a missing argument 0; any other value, including the
    // number 0, becomes 1.
    if (HasScriptArgument(L, 1))
        object->SetCollisionType(lua_toboolean(L, 2) ? 1 : 0);
    return 0;
}

// (actor [, animation [, frame]]); nothing unless argument 1 is a userdata.
int AddCollisionData(lua_State* L)
{
    DynamicObject* object = Object(L);
    CollisionActor* actor = Script::ObjectArgumentAt<CollisionActor>(L, 2);
    if (!actor)
        return 0;
    // A missing animation or frame index defaults to 0, so (actor) alone selects animation 0,
    // frame 0.
    const long long animation = lua_gettop(L) >= 3 ? CheckScriptInteger(L, 3) : 0;
    const long long frame = lua_gettop(L) >= 4 ? CheckScriptInteger(L, 4) : 0;
    object->AddCollisionData(actor, static_cast<uint32_t>(animation), static_cast<uint32_t>(frame));
    return 0;
}

// (rectangle [, derive flips]); nothing unless argument 1 is a userdata.
int SetBoundingRectangle(lua_State* L)
{
    DynamicObject* object = Object(L);
    // An absent or non-userdata argument 2 is ignored silently. A userdata of the wrong kind
    // reaches the QuillRect error instead.
    if (lua_type(L, 2) != LUA_TUSERDATA)
        return 0;
    QuillRect* rect = Script::RectAt(L, 2);
    if (!rect)
        Math::RaiseScriptObjectError(L, 2, "QuillRect");
    // The flag defaults to true when argument 3 is absent; when it is given, any value but nil or
    // false counts as true.
    object->SetBoundingRectangle(QuillRect(*rect), lua_gettop(L) < 3 || lua_toboolean(L, 3) != 0);
    return 0;
}

int SetCanCollid(lua_State* L)
{
    DynamicObject* object = Object(L);
    // Argument 3 is read with lua_toboolean, so leaving it out passes false.
    if (HasScriptArgument(L, 2))
        object->SetCanCollid(CheckScriptByte(L, 2), lua_toboolean(L, 3) != 0);
    return 0;
}

int SetCollisionActor(lua_State* L)
{
    DynamicObject* object = Object(L);
    if (!HasScriptArgument(L, 3))
        return 0;
    CollisionActor* actor = Script::ObjectArgumentAt<CollisionActor>(L, 2);
    if (!actor)
        return 0;
    // Arguments 3 and 4 are truncated to 32-bit animation and frame indices.
    object->SetCollisionActor(actor, static_cast<int32_t>(CheckScriptInteger(L, 3)),
                              static_cast<int32_t>(CheckScriptInteger(L, 4)));
    return 0;
}

int SetCurrentCollisionFrame(lua_State* L)
{
    DynamicObject* object = Object(L);
    if (HasScriptArgument(L, 4))
        object->SetCurrentCollisionFrame(static_cast<int32_t>(CheckScriptInteger(L, 2)),
                                         static_cast<int32_t>(CheckScriptInteger(L, 3)), lua_toboolean(L, 4) != 0,
                                         lua_toboolean(L, 5) != 0);
    return 0;
}

int GetCurrentHotSpot(lua_State* L)
{
    DynamicObject* object = Object(L);
    if (!HasScriptArgument(L, 1))
        return 0;
    Math::PushPoint2D(L, object->GetCurrentHotSpot(CheckScriptByte(L, 2)));
    return 1;
}

int GetCanCollid(lua_State* L)
{
    DynamicObject* object = Object(L);
    if (!HasScriptArgument(L, 1))
        return 0;
    lua_pushboolean(L, object->GetCanCollid(CheckScriptByte(L, 2)) ? 1 : 0);
    return 1;
}

template <QuillRect (DynamicObjectBase::*Get)() const>
int Rectangle(lua_State* L)
{
    Script::PushRect(L, (Object(L)->*Get)());
    return 1;
}

// Overload resolution on the element type picks the push used by the FrameShapes and WorldShapes
// lambdas. Frame shapes push themselves through their own PushToScript.
void Push(lua_State* L, DynamicCollisionLineSegment* s) { s->PushToScript(L); }
void Push(lua_State* L, DynamicCollisionCircle* s) { s->PushToScript(L); }
void Push(lua_State* L, DynamicCollisionHotSpot* s) { s->PushToScript(L); }
// World shapes are rebuilt every frame: scripts get copies.
void Push(lua_State* L, Math::LineSegment2D* s) { Math::ShapeScript::PushCopy(L, *s); }
void Push(lua_State* L, Math::Circle2D* s) { Math::ShapeScript::PushCopy(L, *s); }
void Push(lua_State* L, Math::Point2D* p) { Math::PushPoint2D(L, *p); }

// The current frame's shapes; nothing without a frame.
template <class Shape, const std::vector<Shape*>* (DynamicObject::*Get)() const>
int FrameShapes(lua_State* L)
{
    // A null list, meaning no current frame, leaves the stack unchanged and returns no values.
    const std::vector<Shape*>* list = (Object(L)->*Get)();
    if (!list)
        return 0;
    Script::PushList(L, *list, [](lua_State* S, Shape* shape) { Push(S, shape); });
    return 1;
}

// The whole world list.
template <class Shape, const std::vector<Shape*>& (DynamicObjectBase::*Get)() const>
int WorldShapes(lua_State* L)
{
    Script::PushList(L, (Object(L)->*Get)(), [](lua_State* S, Shape* shape) { Push(S, shape); });
    return 1;
}

// The closing {nullptr, nullptr} entry is the sentinel that Lua's registration functions stop at.
// Frame-shape getters bind DynamicObject members, while the rest bind DynamicObjectBase members.
const luaL_Reg kMethods[] = {
    {"SetZCollision", SetZCollision},
    {"SetPosition", SetPoint<&DynamicObjectBase::SetPosition>},
    {"SetOldPosition", SetPoint<&DynamicObjectBase::SetOldPosition>},
    {"SetOrientation", ScriptRowSetNumber<&Object, &DynamicObjectBase::SetOrientation>},
    {"SetOldOrientation", ScriptRowSetNumber<&Object, &DynamicObjectBase::SetOldOrientation>},
    {"SetUpdateOnIdle", ScriptRowSetBool<&Object, &DynamicObjectBase::SetUpdateOnIdle>},
    {"AddCollisionData", AddCollisionData},
    {"SetBoundingRectangle", SetBoundingRectangle},
    {"SetCollisionType", SetCollisionType},
    {"SetCanCollid", SetCanCollid},
    {"SetCollisionActor", SetCollisionActor},
    {"SetCurrentCollisionFrame", SetCurrentCollisionFrame},
    {"SetCollisionThickness", ScriptRowSetNumber<&Object, &DynamicObjectBase::SetCollisionThickness>},
    {"SetBoundingRectangleCheckingTileMap",
     ScriptRowSetBool<&Object, &DynamicObjectBase::SetBoundingRectangleCheckingTileMap>},
    {"GetCurrentHotSpot", GetCurrentHotSpot},
    {"GetBoundingRectangle", Rectangle<&DynamicObjectBase::GetBoundingRectangle>},
    {"GetBoundingRectangleCheckingTileMap",
     ScriptRowGetBool<&Object, &DynamicObjectBase::GetBoundingRectangleCheckingTileMap>},
    {"GetCanCollid", GetCanCollid},
    {"GetCircles", FrameShapes<DynamicCollisionCircle, &DynamicObject::GetCircles>},
    {"GetCurrentBoundingRectangle", Rectangle<&DynamicObjectBase::GetCurrentBoundingRectangle>},
    {"GetCurrentCircles", WorldShapes<Math::Circle2D, &DynamicObjectBase::GetCurrentCircles>},
    {"GetCurrentHotSpots", WorldShapes<Math::Point2D, &DynamicObjectBase::GetCurrentHotSpots>},
    {"GetCurrentLineSegments", WorldShapes<Math::LineSegment2D, &DynamicObjectBase::GetCurrentLineSegments>},
    {"GetHotSpots", FrameShapes<DynamicCollisionHotSpot, &DynamicObject::GetHotSpots>},
    {"GetLineSegments", FrameShapes<DynamicCollisionLineSegment, &DynamicObject::GetLineSegments>},
    {nullptr, nullptr},
};

void DeleteObject(void* object)
{
    // The cast matches the base pointer pushed in NewDynamicObjectFromScript.
    delete static_cast<DynamicObjectBase*>(object);
}

} // namespace

const luaL_Reg* GetDynamicObjectScriptMethods()
{
    return kMethods;
}

int NewDynamicObjectFromScript(lua_State* L)
{
    // Unlike PushToScript, this push passes DeleteObject, so the script side is given the means to
    // destroy the new object.
    Math::PushOwnedScriptPointer(L, static_cast<DynamicObjectBase*>(new DynamicObject()), "DynamicObject", &DeleteObject);
    return 1;
}

} // namespace Collision2D
