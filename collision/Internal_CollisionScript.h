#pragma once

// Helpers shared by the collision classes' script interfaces.

#include "math/Math_ScriptSelfRows.h"

#include <lua.hpp>


#include "collision/Collision_QuillRect.h"

namespace Collision2D {
class CollisionActor;
class CollisionAnimation;
class CollisionEngine;
class CollisionFrame;
class CollisionLayer;
class DynamicCollisionCircle;
class DynamicCollisionHotSpot;
class DynamicCollisionLineSegment;
class DynamicObjectBase;
class StaticCollisionCircle;
class StaticCollisionLineSegment;
class Cell;
class Tile;
class TileMap;
} // namespace Collision2D

#define QUILL_COLLISION_SCRIPT_NAME(Class, Name)           \
    template <>                                            \
    struct ScriptClassName<Collision2D::Class> {           \
        static constexpr const char* value = Name;         \
    };

QUILL_COLLISION_SCRIPT_NAME(CollisionActor, "CollisionActor")
QUILL_COLLISION_SCRIPT_NAME(CollisionAnimation, "CollisionAnimation")
QUILL_COLLISION_SCRIPT_NAME(CollisionEngine, "CollisionEngine")
QUILL_COLLISION_SCRIPT_NAME(CollisionFrame, "CollisionFrame")
QUILL_COLLISION_SCRIPT_NAME(CollisionLayer, "CollisionLayer")
QUILL_COLLISION_SCRIPT_NAME(DynamicCollisionCircle, "DynamicCollisionCircle")
QUILL_COLLISION_SCRIPT_NAME(DynamicCollisionHotSpot, "DynamicCollisionHotSpot")
QUILL_COLLISION_SCRIPT_NAME(DynamicCollisionLineSegment, "DynamicCollisionLineSegment")
QUILL_COLLISION_SCRIPT_NAME(DynamicObjectBase, "DynamicObject")
QUILL_COLLISION_SCRIPT_NAME(StaticCollisionCircle, "StaticCollisionCircle")
QUILL_COLLISION_SCRIPT_NAME(StaticCollisionLineSegment, "StaticCollisionLineSegment")
QUILL_COLLISION_SCRIPT_NAME(Cell, "Cell")
QUILL_COLLISION_SCRIPT_NAME(Tile, "Tile")
QUILL_COLLISION_SCRIPT_NAME(TileMap, "CollisionTileMap")

#undef QUILL_COLLISION_SCRIPT_NAME

namespace Collision2D {
namespace Script {

template <class T>
T* Self(lua_State* L)
{
    return ScriptPointerSelf<T>(L);
}

// Rectangles go to scripts as copies that the script owns.
inline void PushRect(lua_State* L, const QuillRect& rect)
{
    PushScriptValueCopy(L, rect, "QuillRect");
}

// The rectangle at index; null for a value that is no rectangle.
QuillRect* RectAt(lua_State* L, int index);

// The object at index when the argument is a userdata; null when it is
// missing or no userdata. A userdata of another class, or one whose object
// has been deleted, raises the argument error.
template <class T>
T* ObjectArgumentAt(lua_State* L, int index)
{
    if (lua_type(L, index) != LUA_TUSERDATA)
        return nullptr;
    return Math::CheckScriptPointer<T>(L, index, ScriptClassName<T>::value);
}

// A new table holding, under keys 1, 2, 3 ..., every non-null element of
// the list pushed by `push`; null elements take no key.
template <class List, class Push>
void PushList(lua_State* L, const List& list, Push push)
{
    lua_newtable(L);
    int key = 1;
    for (const auto& element : list) {
        if (!element)
            continue;
        push(L, element);
        lua_rawseti(L, -2, key++);
    }
}

// The same over slots 1 to count - 1 of a layer's static array.
template <class Shape>
void PushSlots(lua_State* L, Shape* const* slots, int count)
{
    lua_newtable(L);
    int key = 1;
    for (int slot = 1; slots && slot < count; ++slot) {
        if (!slots[slot])
            continue;
        slots[slot]->PushToScript(L);
        lua_rawseti(L, -2, key++);
    }
}

} // namespace Script
} // namespace Collision2D
