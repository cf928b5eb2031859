#pragma once

#include <cstddef>
#include <cstdint>

#include "collision/Collision_MainObject.h"
#include "math/Math_Circle2D.h"
#include "math/Math_LineSegment2D.h"

namespace Core {
class File;
}

namespace Collision2D {

// A circle of the level, in world coordinates, stored in a collision layer.
class StaticCollisionCircle : public MainCollisionObject {
public:
    StaticCollisionCircle();
    StaticCollisionCircle(const StaticCollisionCircle& other);
    StaticCollisionCircle& operator=(const StaticCollisionCircle& other);
    ~StaticCollisionCircle();
    StaticCollisionCircle* Clone() const { return new StaticCollisionCircle(*this); }

    // Takes ownership; meant for a shape that has no geometry yet.
    void SetCircle(Math::Circle2D* c);
    Math::Circle2D* GetCircle() const { return circle; }
    uint32_t GetId() const { return id; }
    // The layer gives a shape its slot as id, so that result ids and the ids
    // the engine hands out name the same shape.
    void SetId(uint32_t value) { id = value; }
    void SetUserId(int32_t value) { userId = value; }
    int32_t GetUserId() const { return userId; }
    void SetZCollision(uint8_t z) { zCollision = z; }
    uint8_t GetZCollision() const { return zCollision; }

    void Write(Core::File& file) const;
    bool Read(Core::File& file);

    static void ResetIdCounter() { idCounter = 1; }
    static uint32_t GetIdCounter() { return idCounter; }

    Math::Circle2D* circle;
    uint32_t id;
    int32_t userId;
    uint8_t zCollision;
    bool testedThisFrame;

private:
    static uint32_t idCounter;
};

// A line segment of the level, in world coordinates, stored in a collision layer.
class StaticCollisionLineSegment : public MainCollisionObject {
public:
    StaticCollisionLineSegment();
    StaticCollisionLineSegment(const StaticCollisionLineSegment& other);
    StaticCollisionLineSegment& operator=(const StaticCollisionLineSegment& other);
    ~StaticCollisionLineSegment();
    StaticCollisionLineSegment* Clone() const { return new StaticCollisionLineSegment(*this); }

    void SetLineSegment(Math::LineSegment2D* s);
    Math::LineSegment2D* GetLineSegment() const { return lineSegment; }
    uint32_t GetId() const { return id; }
    void SetId(uint32_t value) { id = value; }
    void SetUserId(int32_t value) { userId = value; }
    int32_t GetUserId() const { return userId; }
    void SetZCollision(uint8_t z) { zCollision = z; }
    uint8_t GetZCollision() const { return zCollision; }

    void Write(Core::File& file) const;
    bool Read(Core::File& file);

    static void ResetIdCounter() { idCounter = 1; }
    static uint32_t GetIdCounter() { return idCounter; }

    Math::LineSegment2D* lineSegment;
    uint32_t id;
    int32_t userId;
    uint8_t zCollision;
    bool testedThisFrame;

private:
    static uint32_t idCounter;
};

} // namespace Collision2D
