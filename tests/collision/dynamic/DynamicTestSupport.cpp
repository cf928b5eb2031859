/*
 * Builds test fixtures for the dynamic object tests. Actor owns a CollisionActor and one
 * CollisionAnimation. Frame appends a frame to that animation, and Segment, Circle and HotSpot add
 * shapes to the newest frame. MakeObject turns the actor's data into a DynamicObject. Move sets
 * the old pose and the new pose, then calls Update. MaximumGuard records the engine-wide maximum
 * interpolation value when it is built and puts it back when it is destroyed.
 */
#include "DynamicTestSupport.h"

#include "collision/Collision_CollisionEngine.h"

using namespace Collision2D;

namespace DynamicTest {

// The animation is created on the heap and handed to the actor. The destructor's DeleteContents
// call is the only cleanup the actor runs.
Actor::Actor() : animation(new CollisionAnimation())
{
    actor.AddCollisionAnimation(animation);
}

Actor::~Actor()
{
    actor.DeleteContents();
}

Actor& Actor::Frame(const QuillRect& rect)
{
    CollisionFrame* f = new CollisionFrame();
    f->SetBoundingRectangle(rect, true);
    animation->AddCollisionFrame(f);
    return *this;
}

// frames.back() needs a frame to exist, so Frame must be called before Segment, Circle or HotSpot.
// Calling back() on an empty container is undefined.
Actor& Actor::Segment(float ax, float ay, float bx, float by, int32_t userId)
{
    animation->frames.back()->AddLineSegment(Math::Point2D(ax, ay), Math::Point2D(bx, by), userId,
                                             true);
    return *this;
}

Actor& Actor::Circle(float x, float y, float r, int32_t userId)
{
    animation->frames.back()->AddCircle(Math::Point2D(x, y), r, userId, true);
    return *this;
}

Actor& Actor::HotSpot(float x, float y)
{
    animation->frames.back()->AddHotSpot(Math::Point2D(x, y), true);
    return *this;
}

std::unique_ptr<DynamicObject> MakeObject(Actor& actor, float thickness, uint8_t collisionType)
{
    std::unique_ptr<DynamicObject> o(new DynamicObject());
    o->AddCollisionData(actor.Get(), 0, 0);
    o->SetCollisionType(collisionType);
    o->SetCollisionThickness(thickness);
    return o;
}

// Both poses, including the orientations in degrees, are set before Update, so the update sees the
// whole motion from the old pose to the new one.
void Move(DynamicObject& o, float x0, float y0, float x1, float y1, float a0, float a1)
{
    o.SetOldPosition(Math::Point2D(x0, y0));
    o.SetPosition(Math::Point2D(x1, y1));
    o.SetOldOrientation(a0);
    o.SetOrientation(a1);
    o.Update();
}

DGEO_C& Slot(DynamicObject& o, int32_t k)
{
    return o.results.geometricResults[size_t(k)];
}

// The value is read once at construction. The destructor restores it even if the test fails
// partway through.
MaximumGuard::MaximumGuard() : saved(CollisionEngine::GetMaximumInterpolationValue()) {}

MaximumGuard::~MaximumGuard()
{
    CollisionEngine::SetMaximumInterpolationValue(saved);
}

} // namespace DynamicTest
