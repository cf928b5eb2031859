#include "collision/Collision_StaticShapes.h"

#include "collision/Collision_FileIO.h"

namespace Collision2D {

using namespace FileIO;

uint32_t StaticCollisionCircle::idCounter = 1;
uint32_t StaticCollisionLineSegment::idCounter = 1;

// ---- circle ----

StaticCollisionCircle::StaticCollisionCircle()
    : circle(nullptr), id(idCounter++), userId(0), zCollision(0), testedThisFrame(false)
{
    kind = KIND_STATIC_CIRCLE;
}

StaticCollisionCircle::StaticCollisionCircle(const StaticCollisionCircle& other)
    : MainCollisionObject(other),
      circle(other.circle ? new Math::Circle2D(*other.circle) : nullptr), id(idCounter++),
      userId(other.userId), zCollision(other.zCollision), testedThisFrame(other.testedThisFrame)
{
}

StaticCollisionCircle& StaticCollisionCircle::operator=(const StaticCollisionCircle& other)
{
    if (this != &other) {
        MainCollisionObject::operator=(other);
        zCollision = other.zCollision;
        userId = other.userId;
        delete circle;
        circle = other.circle ? new Math::Circle2D(*other.circle) : nullptr;
        testedThisFrame = other.testedThisFrame;
    }
    return *this;
}

StaticCollisionCircle::~StaticCollisionCircle()
{
    delete circle;
    circle = nullptr;
}

void StaticCollisionCircle::SetCircle(Math::Circle2D* c)
{
    if (c != circle)
        delete circle;
    circle = c;
}

void StaticCollisionCircle::Write(Core::File& file) const
{
    MainCollisionObject::Write(file);
    PutF32(file, circle ? circle->center.x : 0.0f);
    PutF32(file, circle ? circle->center.y : 0.0f);
    PutF32(file, circle ? circle->radius : 0.0f);
    PutU32(file, idCounter);
    PutU32(file, id);
    PutI32(file, userId);
    PutU8(file, zCollision);
    PutBool(file, testedThisFrame);
}

bool StaticCollisionCircle::Read(Core::File& file)
{
    float x = 0, y = 0, r = 0;
    uint32_t counter = 0;
    if (!MainCollisionObject::Read(file) || !GetF32(file, x) || !GetF32(file, y) ||
        !GetF32(file, r) || !GetU32(file, counter) || !GetU32(file, id) ||
        !GetI32(file, userId) || !GetU8(file, zCollision) || !GetBool(file, testedThisFrame))
        return false;
    if (kind != KIND_STATIC_CIRCLE)
        return false;
    SetCircle(new Math::Circle2D(Math::Point2D(x, y), r));
    idCounter = counter;
    return true;
}

// ---- line segment ----

StaticCollisionLineSegment::StaticCollisionLineSegment()
    : lineSegment(nullptr), id(idCounter++), userId(0), zCollision(0), testedThisFrame(false)
{
    kind = KIND_STATIC_LINE_SEGMENT;
}

StaticCollisionLineSegment::StaticCollisionLineSegment(const StaticCollisionLineSegment& other)
    : MainCollisionObject(other),
      lineSegment(other.lineSegment ? new Math::LineSegment2D(*other.lineSegment) : nullptr),
      id(idCounter++), userId(other.userId), zCollision(other.zCollision),
      testedThisFrame(other.testedThisFrame)
{
}

StaticCollisionLineSegment& StaticCollisionLineSegment::operator=(
    const StaticCollisionLineSegment& other)
{
    if (this != &other) {
        MainCollisionObject::operator=(other);
        zCollision = other.zCollision;
        userId = other.userId;
        delete lineSegment;
        lineSegment = other.lineSegment ? new Math::LineSegment2D(*other.lineSegment) : nullptr;
        testedThisFrame = other.testedThisFrame;
    }
    return *this;
}

StaticCollisionLineSegment::~StaticCollisionLineSegment()
{
    delete lineSegment;
    lineSegment = nullptr;
}

void StaticCollisionLineSegment::SetLineSegment(Math::LineSegment2D* s)
{
    if (s != lineSegment)
        delete lineSegment;
    lineSegment = s;
}

void StaticCollisionLineSegment::Write(Core::File& file) const
{
    MainCollisionObject::Write(file);
    PutF32(file, lineSegment ? lineSegment->A.x : 0.0f);
    PutF32(file, lineSegment ? lineSegment->A.y : 0.0f);
    PutF32(file, lineSegment ? lineSegment->B.x : 0.0f);
    PutF32(file, lineSegment ? lineSegment->B.y : 0.0f);
    PutU32(file, idCounter);
    PutU32(file, id);
    PutI32(file, userId);
    PutU8(file, zCollision);
    PutBool(file, testedThisFrame);
}

bool StaticCollisionLineSegment::Read(Core::File& file)
{
    float ax = 0, ay = 0, bx = 0, by = 0;
    uint32_t counter = 0;
    if (!MainCollisionObject::Read(file) || !GetF32(file, ax) || !GetF32(file, ay) ||
        !GetF32(file, bx) || !GetF32(file, by) || !GetU32(file, counter) || !GetU32(file, id) ||
        !GetI32(file, userId) || !GetU8(file, zCollision) || !GetBool(file, testedThisFrame))
        return false;
    if (kind != KIND_STATIC_LINE_SEGMENT)
        return false;
    SetLineSegment(new Math::LineSegment2D(Math::Point2D(ax, ay), Math::Point2D(bx, by)));
    idCounter = counter;
    return true;
}

} // namespace Collision2D
