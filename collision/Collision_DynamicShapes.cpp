#include "collision/Collision_DynamicShapes.h"

#include "collision/Collision_FileIO.h"

namespace Collision2D {

using namespace FileIO;

namespace {

template <class T>
T* CopyOf(const T* source)
{
    return source ? new T(*source) : new T();
}

template <class T>
void DeleteAndClear(T*& p)
{
    delete p;
    p = nullptr;
}

void PutCircle(Core::File& file, const Math::Circle2D* c)
{
    const Math::Circle2D zero(Math::Point2D(), 0.0f);
    const Math::Circle2D& v = c ? *c : zero;
    PutF32(file, v.center.x);
    PutF32(file, v.center.y);
    PutF32(file, v.radius);
}

Math::Circle2D* GetCircle(Core::File& file)
{
    float x = 0, y = 0, r = 0;
    if (!GetF32(file, x) || !GetF32(file, y) || !GetF32(file, r))
        return nullptr;
    return new Math::Circle2D(Math::Point2D(x, y), r);
}

void PutSegment(Core::File& file, const Math::LineSegment2D* s)
{
    const Math::LineSegment2D zero;
    const Math::LineSegment2D& v = s ? *s : zero;
    PutF32(file, v.A.x);
    PutF32(file, v.A.y);
    PutF32(file, v.B.x);
    PutF32(file, v.B.y);
}

Math::LineSegment2D* GetSegment(Core::File& file)
{
    float ax = 0, ay = 0, bx = 0, by = 0;
    if (!GetF32(file, ax) || !GetF32(file, ay) || !GetF32(file, bx) || !GetF32(file, by))
        return nullptr;
    return new Math::LineSegment2D(Math::Point2D(ax, ay), Math::Point2D(bx, by));
}

void PutPoint(Core::File& file, const Math::Point2D* p)
{
    PutF32(file, p ? p->x : 0.0f);
    PutF32(file, p ? p->y : 0.0f);
}

Math::Point2D* GetPoint(Core::File& file)
{
    float x = 0, y = 0;
    if (!GetF32(file, x) || !GetF32(file, y))
        return nullptr;
    return new Math::Point2D(x, y);
}

} // namespace

// ---- circle ----

DynamicCollisionCircle::DynamicCollisionCircle(const DynamicCollisionCircle& other)
    : Core::Base(), circleNoFlip(CopyOf(other.circleNoFlip)),
      circleHVFlip(CopyOf(other.circleHVFlip)), circleHFlip(CopyOf(other.circleHFlip)),
      circleVFlip(CopyOf(other.circleVFlip)), userId(other.userId)
{
}

DynamicCollisionCircle& DynamicCollisionCircle::operator=(const DynamicCollisionCircle& other)
{
    if (this != &other) {
        Release();
        circleNoFlip = CopyOf(other.circleNoFlip);
        circleHVFlip = CopyOf(other.circleHVFlip);
        circleHFlip = CopyOf(other.circleHFlip);
        circleVFlip = CopyOf(other.circleVFlip);
        userId = other.userId;
    }
    return *this;
}

DynamicCollisionCircle::~DynamicCollisionCircle() { Release(); }

void DynamicCollisionCircle::Release()
{
    DeleteAndClear(circleNoFlip);
    DeleteAndClear(circleHVFlip);
    DeleteAndClear(circleHFlip);
    DeleteAndClear(circleVFlip);
}

Math::Circle2D* DynamicCollisionCircle::Variant(int flip) const
{
    switch (flip) {
    case HVFlip: return circleHVFlip;
    case HFlip: return circleHFlip;
    case VFlip: return circleVFlip;
    default: return circleNoFlip;
    }
}

void DynamicCollisionCircle::Write(Core::File& file) const
{
    PutCircle(file, circleNoFlip);
    PutCircle(file, circleHVFlip);
    PutCircle(file, circleHFlip);
    PutCircle(file, circleVFlip);
    PutI32(file, userId);
}

bool DynamicCollisionCircle::Read(Core::File& file)
{
    Release();
    circleNoFlip = GetCircle(file);
    circleHVFlip = GetCircle(file);
    circleHFlip = GetCircle(file);
    circleVFlip = GetCircle(file);
    if (!circleNoFlip || !circleHVFlip || !circleHFlip || !circleVFlip || !GetI32(file, userId)) {
        Release();
        return false;
    }
    return true;
}

// ---- line segment ----

DynamicCollisionLineSegment::DynamicCollisionLineSegment(const DynamicCollisionLineSegment& other)
    : Core::Base(), lineSegmentNoFlip(CopyOf(other.lineSegmentNoFlip)),
      lineSegmentHVFlip(CopyOf(other.lineSegmentHVFlip)),
      lineSegmentHFlip(CopyOf(other.lineSegmentHFlip)),
      lineSegmentVFlip(CopyOf(other.lineSegmentVFlip)), userId(other.userId)
{
}

DynamicCollisionLineSegment& DynamicCollisionLineSegment::operator=(
    const DynamicCollisionLineSegment& other)
{
    if (this != &other) {
        Release();
        lineSegmentNoFlip = CopyOf(other.lineSegmentNoFlip);
        lineSegmentHVFlip = CopyOf(other.lineSegmentHVFlip);
        lineSegmentHFlip = CopyOf(other.lineSegmentHFlip);
        lineSegmentVFlip = CopyOf(other.lineSegmentVFlip);
        userId = other.userId;
    }
    return *this;
}

DynamicCollisionLineSegment::~DynamicCollisionLineSegment() { Release(); }

void DynamicCollisionLineSegment::Release()
{
    DeleteAndClear(lineSegmentNoFlip);
    DeleteAndClear(lineSegmentHVFlip);
    DeleteAndClear(lineSegmentHFlip);
    DeleteAndClear(lineSegmentVFlip);
}

Math::LineSegment2D* DynamicCollisionLineSegment::Variant(int flip) const
{
    switch (flip) {
    case HVFlip: return lineSegmentHVFlip;
    case HFlip: return lineSegmentHFlip;
    case VFlip: return lineSegmentVFlip;
    default: return lineSegmentNoFlip;
    }
}

void DynamicCollisionLineSegment::Write(Core::File& file) const
{
    PutSegment(file, lineSegmentNoFlip);
    PutSegment(file, lineSegmentHVFlip);
    PutSegment(file, lineSegmentHFlip);
    PutSegment(file, lineSegmentVFlip);
    PutI32(file, userId);
}

bool DynamicCollisionLineSegment::Read(Core::File& file)
{
    Release();
    lineSegmentNoFlip = GetSegment(file);
    lineSegmentHVFlip = GetSegment(file);
    lineSegmentHFlip = GetSegment(file);
    lineSegmentVFlip = GetSegment(file);
    if (!lineSegmentNoFlip || !lineSegmentHVFlip || !lineSegmentHFlip || !lineSegmentVFlip ||
        !GetI32(file, userId)) {
        Release();
        return false;
    }
    return true;
}

// ---- hot spot ----

DynamicCollisionHotSpot::DynamicCollisionHotSpot(const DynamicCollisionHotSpot& other)
    : Core::Base(), hotSpotNoFlip(CopyOf(other.hotSpotNoFlip)),
      hotSpotHVFlip(CopyOf(other.hotSpotHVFlip)), hotSpotHFlip(CopyOf(other.hotSpotHFlip)),
      hotSpotVFlip(CopyOf(other.hotSpotVFlip))
{
}

DynamicCollisionHotSpot& DynamicCollisionHotSpot::operator=(const DynamicCollisionHotSpot& other)
{
    if (this != &other) {
        Release();
        hotSpotNoFlip = CopyOf(other.hotSpotNoFlip);
        hotSpotHVFlip = CopyOf(other.hotSpotHVFlip);
        hotSpotHFlip = CopyOf(other.hotSpotHFlip);
        hotSpotVFlip = CopyOf(other.hotSpotVFlip);
    }
    return *this;
}

DynamicCollisionHotSpot::~DynamicCollisionHotSpot() { Release(); }

void DynamicCollisionHotSpot::Release()
{
    DeleteAndClear(hotSpotNoFlip);
    DeleteAndClear(hotSpotHVFlip);
    DeleteAndClear(hotSpotHFlip);
    DeleteAndClear(hotSpotVFlip);
}

Math::Point2D* DynamicCollisionHotSpot::Variant(int flip) const
{
    switch (flip) {
    case HVFlip: return hotSpotHVFlip;
    case HFlip: return hotSpotHFlip;
    case VFlip: return hotSpotVFlip;
    default: return hotSpotNoFlip;
    }
}

void DynamicCollisionHotSpot::Write(Core::File& file) const
{
    PutPoint(file, hotSpotNoFlip);
    PutPoint(file, hotSpotHVFlip);
    PutPoint(file, hotSpotHFlip);
    PutPoint(file, hotSpotVFlip);
}

bool DynamicCollisionHotSpot::Read(Core::File& file)
{
    Release();
    hotSpotNoFlip = GetPoint(file);
    hotSpotHVFlip = GetPoint(file);
    hotSpotHFlip = GetPoint(file);
    hotSpotVFlip = GetPoint(file);
    if (!hotSpotNoFlip || !hotSpotHVFlip || !hotSpotHFlip || !hotSpotVFlip) {
        Release();
        return false;
    }
    return true;
}

} // namespace Collision2D
