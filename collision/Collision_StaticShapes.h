#pragma once

#include <cstddef>
#include <cstdint>

#include "collision/Collision_MainCollisionObject.h"
#include "math/Math_Circle2D.h"
#include "math/Math_LineSegment2D.h"

struct lua_State;

namespace Core {
class File;
}

namespace Collision2D {

// What every static shape of the level carries besides its geometry. Each
// kind hands out its own ids.
template <CollisionKind Kind>
class StaticCollisionShape : public MainCollisionObject {
public:
    uint32_t GetId() const { return id; }
    // The layer gives a shape its slot as id, so that result ids and the ids
    // the engine hands out name the same shape.
    void SetId(uint32_t value) { id = value; }
    void SetUserId(int32_t value) { userId = value; }
    int32_t GetUserId() const { return userId; }
    void SetZCollision(uint8_t z) { zCollision = z; }
    uint8_t GetZCollision() const { return zCollision; }
    // The id that names this shape in layer `layer`.
    CollisionId CollisionIdIn(uint8_t layer) const
    {
        const uint32_t base =
            Kind == KIND_STATIC_CIRCLE ? kStaticCircleBase : kStaticLineSegmentBase;
        return EncodeCollisionId(base + id, layer, zCollision);
    }

    static void ResetIdCounter() { idCounter = 1; }
    static uint32_t GetIdCounter() { return idCounter; }

    uint32_t id;
    int32_t userId;
    uint8_t zCollision;
    bool testedThisFrame;

protected:
    StaticCollisionShape() : id(idCounter++), userId(0), zCollision(0), testedThisFrame(false)
    {
        kind = Kind;
    }
    // A copy gets an id of its own.
    StaticCollisionShape(const StaticCollisionShape& other)
        : MainCollisionObject(other), id(idCounter++), userId(other.userId),
          zCollision(other.zCollision), testedThisFrame(other.testedThisFrame)
    {
    }
    StaticCollisionShape& operator=(const StaticCollisionShape& other)
    {
        MainCollisionObject::operator=(other);
        zCollision = other.zCollision;
        userId = other.userId;
        testedThisFrame = other.testedThisFrame;
        return *this;
    }
    ~StaticCollisionShape() = default;

    // The fields that follow the geometry in the file form.
    void WriteIds(Core::File& file) const;
    bool ReadIds(Core::File& file, uint32_t& counter);

    static inline uint32_t idCounter = 1;
};

// A circle of the level, in world coordinates, stored in a collision layer.
class StaticCollisionCircle : public StaticCollisionShape<KIND_STATIC_CIRCLE> {
public:
    StaticCollisionCircle();
    StaticCollisionCircle(const StaticCollisionCircle& other);
    StaticCollisionCircle& operator=(const StaticCollisionCircle& other);
    ~StaticCollisionCircle();
    StaticCollisionCircle* Clone() const { return new StaticCollisionCircle(*this); }
    // A userdata with the metatable "StaticCollisionCircle" (script interface).
    void PushToScript(lua_State* state);

    // Takes ownership; meant for a shape that has no geometry yet.
    void SetCircle(Math::Circle2D* c);
    Math::Circle2D* GetCircle() const { return circle; }

    void Write(Core::File& file) const;
    bool Read(Core::File& file);

    Math::Circle2D* circle;
};

// A line segment of the level, in world coordinates, stored in a collision layer.
class StaticCollisionLineSegment : public StaticCollisionShape<KIND_STATIC_LINE_SEGMENT> {
public:
    StaticCollisionLineSegment();
    StaticCollisionLineSegment(const StaticCollisionLineSegment& other);
    StaticCollisionLineSegment& operator=(const StaticCollisionLineSegment& other);
    ~StaticCollisionLineSegment();
    StaticCollisionLineSegment* Clone() const { return new StaticCollisionLineSegment(*this); }
    // A userdata with the metatable "StaticCollisionLineSegment" (script interface).
    void PushToScript(lua_State* state);

    void SetLineSegment(Math::LineSegment2D* s);
    Math::LineSegment2D* GetLineSegment() const { return lineSegment; }

    void Write(Core::File& file) const;
    bool Read(Core::File& file);

    Math::LineSegment2D* lineSegment;
};

} // namespace Collision2D
