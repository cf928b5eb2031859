/*
 * Exposes a collision layer to Lua scripts. PushToScript pushes a pointer to an existing layer
 * tagged "CollisionLayer". The method table gives scripts the static line segments, the circles
 * and their counts. NewCollisionLayerFromScript instead pushes a new layer that is paired with
 * DeleteLayer as its deleter.
 */
#include "collision/Collision_CollisionLayer.h"
#include "collision/Collision_ScriptMethods.h"
#include "collision/Collision_StaticShapes.h"
#include "collision/Internal_CollisionScript.h"

namespace Collision2D {

void CollisionLayer::PushToScript(lua_State* state)
{
    Math::PushScriptPointer(state, this, "CollisionLayer");
}

namespace {

using Script::Self;

int GetLineSegments(lua_State* L)
{
    CollisionLayer* layer = Self<CollisionLayer>(L);
    // When the array getter yields nothing, the script gets no return value. Otherwise it gets one
    // value built by PushSlots from the array and its count.
    if (!layer->GetStaticLineSegmentArray())
        return 0;
    Script::PushSlots(L, layer->GetStaticLineSegmentArray(), layer->GetStaticLineSegmentCount());
    return 1;
}

int GetCircles(lua_State* L)
{
    CollisionLayer* layer = Self<CollisionLayer>(L);
    if (!layer->GetStaticCircleArray())
        return 0;
    Script::PushSlots(L, layer->GetStaticCircleArray(), layer->GetStaticCircleCount());
    return 1;
}

// The table ends with a null pair, as luaL_Reg arrays require.
const luaL_Reg kMethods[] = {
    {"GetLineSegments", GetLineSegments},
    {"GetCircles", GetCircles},
    {"GetLineSegmentsNumber", ScriptRowGetNumber<&Self<CollisionLayer>, &CollisionLayer::GetStaticLineSegmentCount>},
    {"GetCirclesNumber", ScriptRowGetNumber<&Self<CollisionLayer>, &CollisionLayer::GetStaticCircleCount>},
    {nullptr, nullptr},
};

// This is the deleter handed over with the owned pointer that NewCollisionLayerFromScript pushes.
void DeleteLayer(void* layer)
{
    delete static_cast<CollisionLayer*>(layer);
}

} // namespace

const luaL_Reg* GetCollisionLayerScriptMethods()
{
    return kMethods;
}

// A layer made for reading: it takes no id from the engine-wide counter.
int NewCollisionLayerFromScript(lua_State* L)
{
    Math::PushOwnedScriptPointer(L, new CollisionLayer(CollisionLayer::ForReading()), "CollisionLayer", &DeleteLayer);
    return 1;
}

} // namespace Collision2D
