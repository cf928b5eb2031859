#pragma once

// Small builders for the dynamic object tests: an actor of one frame whose
// shapes are given in local coordinates, and an object moved between two
// poses and prepared as the layer's pass would.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_CollisionFrame.h"
#include "collision/dynamic/Collision_DynamicObject.h"

namespace DynamicTest {

// An actor whose animation 0 holds the frames added; deletes them at the end.
class Actor {
public:
    Actor();
    ~Actor();
    Actor(const Actor&) = delete;
    Actor& operator=(const Actor&) = delete;

    // Adds a frame with the rectangle {top, left, right, bottom}; later shapes go into it.
    Actor& Frame(const Collision2D::QuillRect& rect = Collision2D::QuillRect(10, -10, 10, -10));
    Actor& Segment(float ax, float ay, float bx, float by, int32_t userId = 1);
    Actor& Circle(float x, float y, float r, int32_t userId = 1);
    Actor& HotSpot(float x, float y);

    Collision2D::CollisionActor* Get() { return &actor; }

private:
    Collision2D::CollisionActor actor;
    Collision2D::CollisionAnimation* animation;
};

// A geometric object of the actor, with the given thickness.
std::unique_ptr<Collision2D::DynamicObject> MakeObject(Actor& actor, float thickness = 0.0f,
                                                       uint8_t collisionType = 1);

// Old pose, then current pose, then the per-frame update.
void Move(Collision2D::DynamicObject& o, float x0, float y0, float x1, float y1, float a0 = 0.0f,
          float a1 = 0.0f);

Collision2D::DGEO_C& Slot(Collision2D::DynamicObject& o, int32_t k = 0);

inline void ExpectPoint(const Math::Vector2D& p, float x, float y)
{
    EXPECT_NEAR(p.x, x, 1e-4f);
    EXPECT_NEAR(p.y, y, 1e-4f);
}

// Restores the engine-wide sub-step bound that a test changes.
class MaximumGuard {
public:
    MaximumGuard();
    ~MaximumGuard();
    MaximumGuard(const MaximumGuard&) = delete;
    MaximumGuard& operator=(const MaximumGuard&) = delete;

private:
    int32_t saved;
};

} // namespace DynamicTest
