/*
 * Exposes a CollisionEngine to Lua: PushToScript hands a script the engine as a userdata with the
 * "CollisionEngine" metatable, and GetCollisionEngineScriptMethods returns the table of C
 * functions bound under that metatable. Each function takes the engine from its first stack slot
 * through Engine, checks through HasScriptArgument that its later arguments are present, and reads
 * ids and layer indices from slot 2 onward. Most functions forward to one CollisionEngine or
 * CollisionLayer method and push the result back as a boolean, a number, a rectangle or a list of
 * shapes. For most of them, a missing required argument makes a getter return no value and a
 * setter do nothing.
 */
#include "collision/Collision_CollisionEngine.h"
#include "collision/Collision_DynamicShapes.h"
#include "collision/Collision_CollisionLayer.h"
#include "collision/Collision_ScriptMethods.h"
#include "collision/Collision_StaticShapes.h"
#include "collision/Internal_CollisionScript.h"
#include "math/Internal_ShapeScript.h"

#include <cstdint>
#include <type_traits>
#include <vector>

namespace Collision2D {

void CollisionEngine::PushToScript(lua_State* state)
{
    Math::PushScriptPointer(state, this, "CollisionEngine");
}

namespace {

using Script::Self;

// Every entry point calls this first, even those that use only static members, so each one gets
// its self argument through Self in the same way.
CollisionEngine* Engine(lua_State* L)
{
    return Self<CollisionEngine>(L);
}

// The id itself carries the layer in its top byte and the z level in the next one, as the header's
// GetObjectLayer and GetObjectZCollision decode.
CollisionId IdAt(lua_State* L, int index)
{
    return static_cast<CollisionId>(CheckScriptInteger(L, index));
}

// A layer index argument; null for one that names no layer.
CollisionLayer* LayerAt(lua_State* L, CollisionEngine* engine, int index)
{
    // The range test comes before the cast so that a negative or too large value names no layer
    // instead of wrapping: -1 would otherwise become 0xFFFFFFFF. An index inside the range but
    // past the last layer is left to GetLayer, which returns null for it.
    const long long value = CheckScriptInteger(L, index);
    if (value < 0 || value > 0xFFFFFFFFll)
        return nullptr;
    return engine->GetLayer(static_cast<uint32_t>(value));
}

int SetMaximumInterpolationValue(lua_State* L)
{
    // The engine is fetched only for its self argument; the limit is static, so setting it through
    // any engine changes it for all of them, and the engine ignores values below 2.
    Engine(L);
    if (HasScriptArgument(L, 1))
        CollisionEngine::SetMaximumInterpolationValue(static_cast<int32_t>(CheckScriptInteger(L, 2)));
    return 0;
}

int GetMaximumInterpolationValue(lua_State* L)
{
    Engine(L);
    lua_pushinteger(L, CollisionEngine::GetMaximumInterpolationValue());
    return 1;
}

// id -> boolean / number of a dynamic object's setting.
template <class R, R (CollisionEngine::*Get)(CollisionId) const>
int IdQuery(lua_State* L)
{
    CollisionEngine* engine = Engine(L);
    if (!HasScriptArgument(L, 1))
        return 0;
    // The branch is chosen at compile time: bool getters push a Lua boolean, and every other R,
    // such as the float thickness, is pushed as a Lua number.
    const R value = (engine->*Get)(IdAt(L, 2));
    if constexpr (std::is_same<R, bool>::value)
        lua_pushboolean(L, value ? 1 : 0);
    else
        lua_pushnumber(L, static_cast<lua_Number>(value));
    return 1;
}

int SetObjectZCollision(lua_State* L)
{
    CollisionEngine* engine = Engine(L);
    if (!HasScriptArgument(L, 2))
        return 0;
    // Pushes what the engine reports as stored, 0 when the id names no object; the z argument must
    // fit a byte to pass CheckScriptByte.
    lua_pushinteger(L, engine->SetObjectZCollision(IdAt(L, 2), CheckScriptByte(L, 3)));
    return 1;
}

int GetObjectZCollision(lua_State* L)
{
    CollisionEngine* engine = Engine(L);
    if (!HasScriptArgument(L, 1))
        return 0;
    // Read from the id alone: bits 16 to 23 hold the z level, so id 0x02050007 gives 5 without any
    // object lookup, and an id that names nothing still decodes.
    lua_pushinteger(L, engine->GetObjectZCollision(IdAt(L, 2)));
    return 1;
}

int SetDynamicObjectCanCollid(lua_State* L)
{
    CollisionEngine* engine = Engine(L);
    if (HasScriptArgument(L, 3))
        engine->SetDynamicObjectCanCollid(IdAt(L, 2), CheckScriptByte(L, 3), lua_toboolean(L, 4) != 0);
    return 0;
}

int GetDynamicObjectCanCollid(lua_State* L)
{
    CollisionEngine* engine = Engine(L);
    if (!HasScriptArgument(L, 2))
        return 0;
    lua_pushboolean(L, engine->GetDynamicObjectCanCollid(IdAt(L, 2), CheckScriptByte(L, 3)) ? 1 : 0);
    return 1;
}

int SetDynamicObjectCollisionType(lua_State* L)
{
    CollisionEngine* engine = Engine(L);
    if (HasScriptArgument(L, 2))
        engine->SetDynamicObjectCollisionType(IdAt(L, 2), lua_toboolean(L, 3) ? 1 : 0);
    return 0;
}

int GetDynamicObjectCollisionType(lua_State* L)
{
    CollisionEngine* engine = Engine(L);
    if (!HasScriptArgument(L, 1))
        return 0;
    // Any nonzero type reads back as true, so a type 2 set from C++ looks the same to a script as
    // type 1.
    lua_pushboolean(L, engine->GetDynamicObjectCollisionType(IdAt(L, 2)) != 0 ? 1 : 0);
    return 1;
}

// The flag is false when it is missing.
int SetDynamicObjectUpdateOnIdle(lua_State* L)
{
    CollisionEngine* engine = Engine(L);
    if (HasScriptArgument(L, 1))
        engine->SetDynamicObjectUpdateOnIdle(IdAt(L, 2), lua_toboolean(L, 3) != 0);
    return 0;
}

int SetDynamicObjectCollisionThickness(lua_State* L)
{
    CollisionEngine* engine = Engine(L);
    if (HasScriptArgument(L, 2))
        engine->SetDynamicObjectCollisionThickness(IdAt(L, 2), static_cast<float>(luaL_checknumber(L, 3)));
    return 0;
}

int SetDynamicObjectBoundingRectangleCheckingTileMap(lua_State* L)
{
    CollisionEngine* engine = Engine(L);
    if (HasScriptArgument(L, 2))
        engine->SetDynamicObjectBoundingRectangleCheckingTileMap(IdAt(L, 2), lua_toboolean(L, 3) != 0);
    return 0;
}

int GetStaticLineSegments(lua_State* L)
{
    CollisionEngine* engine = Engine(L);
    if (!HasScriptArgument(L, 1))
        return 0;
    CollisionLayer* layer = LayerAt(L, engine, 2);
    // No value is returned both for an unknown layer and for a layer without a static segment
    // array.
    if (!layer || !layer->GetStaticLineSegmentArray())
        return 0;
    // The layer's count tells PushSlots how many entries of the array to push.
    Script::PushSlots(L, layer->GetStaticLineSegmentArray(), layer->GetStaticLineSegmentCount());
    return 1;
}

int GetStaticCircles(lua_State* L)
{
    CollisionEngine* engine = Engine(L);
    if (!HasScriptArgument(L, 1))
        return 0;
    CollisionLayer* layer = LayerAt(L, engine, 2);
    // Same rules as for line segments: an unknown layer or an absent array returns no value.
    if (!layer || !layer->GetStaticCircleArray())
        return 0;
    Script::PushSlots(L, layer->GetStaticCircleArray(), layer->GetStaticCircleCount());
    return 1;
}

template <int32_t (CollisionLayer::*Count)() const>
int StaticCount(lua_State* L)
{
    CollisionEngine* engine = Engine(L);
    if (!HasScriptArgument(L, 1))
        return 0;
    CollisionLayer* layer = LayerAt(L, engine, 2);
    // An unknown layer gives 0 instead of no value, so a script can use the result directly as a
    // count.
    lua_pushnumber(L, layer ? (layer->*Count)() : 0);
    return 1;
}

// Dynamic shapes belong to their frame and are pushed through their own PushToScript; ShapeList
// picks the overload by its Shape type.
void PushFrameShape(lua_State* L, DynamicCollisionLineSegment* s) { s->PushToScript(L); }
void PushFrameShape(lua_State* L, DynamicCollisionCircle* s) { s->PushToScript(L); }
void PushFrameShape(lua_State* L, DynamicCollisionHotSpot* s) { s->PushToScript(L); }
// World shapes change every frame and die with their object: scripts get copies.
void PushFrameShape(lua_State* L, Math::LineSegment2D* s) { Math::ShapeScript::PushCopy(L, *s); }
void PushFrameShape(lua_State* L, Math::Circle2D* s) { Math::ShapeScript::PushCopy(L, *s); }
void PushFrameShape(lua_State* L, Math::Point2D* p) { Math::PushPoint2D(L, *p); }

template <class Shape, const std::vector<Shape*>* (CollisionEngine::*Get)(CollisionId) const>
int ShapeList(lua_State* L)
{
    CollisionEngine* engine = Engine(L);
    if (!HasScriptArgument(L, 1))
        return 0;
    const std::vector<Shape*>* list = (engine->*Get)(IdAt(L, 2));
    // A null list means the id names no dynamic object; the script then gets no value, not an
    // empty list.
    if (!list)
        return 0;
    // Each element goes through the PushFrameShape overload that matches Shape, chosen at compile
    // time.
    Script::PushList(L, *list, [](lua_State* S, Shape* shape) { PushFrameShape(S, shape); });
    return 1;
}

int SetObjectBoundingRectangle(lua_State* L)
{
    CollisionEngine* engine = Engine(L);
    if (!HasScriptArgument(L, 2))
        return 0;
    const CollisionId id = IdAt(L, 2);
    // RectAt gives null when slot 3 is not a QuillRect, and the error raised names that type for
    // the script.
    QuillRect* rect = Script::RectAt(L, 3);
    if (!rect)
        Math::RaiseScriptObjectError(L, 3, "QuillRect");
    engine->SetObjectBoundingRectangle(id, *rect);
    return 0;
}

template <QuillRect (CollisionEngine::*Get)(CollisionId) const>
int RectangleOf(lua_State* L)
{
    CollisionEngine* engine = Engine(L);
    // There is no argument count check here; an id that names no object gets the engine's empty
    // rectangle, which is still pushed.
    Script::PushRect(L, (engine->*Get)(IdAt(L, 2)));
    return 1;
}

// Maps script names to functions; the final null pair ends the table, as luaL_Reg arrays require,
// and the template entries reuse one body for several getters.
const luaL_Reg kMethods[] = {
    {"SetMaximumInterpolationValue", SetMaximumInterpolationValue},
    {"GetMaximumInterpolationValue", GetMaximumInterpolationValue},
    {"ObjectInCollision", IdQuery<bool, &CollisionEngine::ObjectInCollision>},
    {"SetObjectZCollision", SetObjectZCollision},
    {"GetObjectZCollision", GetObjectZCollision},
    {"SetDynamicObjectCanCollid", SetDynamicObjectCanCollid},
    {"GetDynamicObjectCanCollid", GetDynamicObjectCanCollid},
    {"SetDynamicObjectCollisionType", SetDynamicObjectCollisionType},
    {"GetDynamicObjectCollisionType", GetDynamicObjectCollisionType},
    {"SetDynamicObjectUpdateOnIdle", SetDynamicObjectUpdateOnIdle},
    {"GetDynamicObjectUpdateOnIdle", IdQuery<bool, &CollisionEngine::GetDynamicObjectUpdateOnIdle>},
    {"SetDynamicObjectCollisionThickness", SetDynamicObjectCollisionThickness},
    {"GetDynamicObjectCollisionThickness", IdQuery<float, &CollisionEngine::GetDynamicObjectCollisionThickness>},
    {"SetDynamicObjectBoundingRectangleCheckingTileMap", SetDynamicObjectBoundingRectangleCheckingTileMap},
    {"GetDynamicObjectBoundingRectangleCheckingTileMap",
     IdQuery<bool, &CollisionEngine::GetDynamicObjectBoundingRectangleCheckingTileMap>},
    {"GetStaticLineSegments", GetStaticLineSegments},
    {"GetStaticCircles", GetStaticCircles},
    {"GetStaticLineSegmentsNumber", StaticCount<&CollisionLayer::GetStaticLineSegmentCount>},
    {"GetStaticCirclesNumber", StaticCount<&CollisionLayer::GetStaticCircleCount>},
    {"GetDynamicObjectLineSegments",
     ShapeList<DynamicCollisionLineSegment, &CollisionEngine::GetDynamicObjectLineSegments>},
    {"GetDynamicObjectCircles", ShapeList<DynamicCollisionCircle, &CollisionEngine::GetDynamicObjectCircles>},
    {"GetDynamicObjectHotSpots", ShapeList<DynamicCollisionHotSpot, &CollisionEngine::GetDynamicObjectHotSpots>},
    {"GetCurrentDynamicObjectLineSegments",
     ShapeList<Math::LineSegment2D, &CollisionEngine::GetCurrentDynamicObjectLineSegments>},
    {"GetCurrentDynamicObjectCircles", ShapeList<Math::Circle2D, &CollisionEngine::GetCurrentDynamicObjectCircles>},
    {"GetCurrentDynamicObjectHotSpots", ShapeList<Math::Point2D, &CollisionEngine::GetCurrentDynamicObjectHotSpots>},
    {"SetObjectBoundingRectangle", SetObjectBoundingRectangle},
    {"GetObjectBoundingRectangle", RectangleOf<&CollisionEngine::GetObjectBoundingRectangle>},
    {"GetCurrentObjectBoundingRectangle", RectangleOf<&CollisionEngine::GetCurrentObjectBoundingRectangle>},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* GetCollisionEngineScriptMethods()
{
    // The table has static storage, so the returned pointer stays valid for the life of the
    // program.
    return kMethods;
}

} // namespace Collision2D
