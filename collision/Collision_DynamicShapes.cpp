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

// The four flip variants of one shape kind, in FlipVariant order, with the
// way one variant goes to and comes from a file.
template <class S, class T>
struct Variants {
    T* S::*slot[4];
    void (*put)(Core::File&, const T*);
    T* (*get)(Core::File&);

    void Release(S& s) const
    {
        for (auto m : slot)
            DeleteAndClear(s.*m);
    }

    // A copy always owns all four variants, even where the source had none.
    void Copy(S& to, const S& from) const
    {
        for (auto m : slot)
            to.*m = CopyOf(from.*m);
    }

    T* Get(const S& s, int flip) const
    {
        return s.*slot[flip == HVFlip || flip == HFlip || flip == VFlip ? flip : NoFlip];
    }

    void Write(Core::File& file, const S& s) const
    {
        for (auto m : slot)
            put(file, s.*m);
    }

    // Reads all four before looking at any, as the file lays them out.
    bool Read(Core::File& file, S& s) const
    {
        for (auto m : slot)
            s.*m = get(file);
        for (auto m : slot)
            if (!(s.*m))
                return false;
        return true;
    }
};

const Variants<DynamicCollisionCircle, Math::Circle2D> kCircles{
    {&DynamicCollisionCircle::circleNoFlip, &DynamicCollisionCircle::circleHVFlip,
     &DynamicCollisionCircle::circleHFlip, &DynamicCollisionCircle::circleVFlip},
    PutCircle,
    GetCircle};

const Variants<DynamicCollisionLineSegment, Math::LineSegment2D> kLineSegments{
    {&DynamicCollisionLineSegment::lineSegmentNoFlip,
     &DynamicCollisionLineSegment::lineSegmentHVFlip,
     &DynamicCollisionLineSegment::lineSegmentHFlip,
     &DynamicCollisionLineSegment::lineSegmentVFlip},
    PutSegment,
    GetSegment};

const Variants<DynamicCollisionHotSpot, Math::Point2D> kHotSpots{
    {&DynamicCollisionHotSpot::hotSpotNoFlip, &DynamicCollisionHotSpot::hotSpotHVFlip,
     &DynamicCollisionHotSpot::hotSpotHFlip, &DynamicCollisionHotSpot::hotSpotVFlip},
    PutPoint,
    GetPoint};

} // namespace

// ---- circle ----

DynamicCollisionCircle::DynamicCollisionCircle(const DynamicCollisionCircle& other)
    : Core::Base(), userId(other.userId)
{
    kCircles.Copy(*this, other);
}

DynamicCollisionCircle& DynamicCollisionCircle::operator=(const DynamicCollisionCircle& other)
{
    if (this != &other) {
        Release();
        kCircles.Copy(*this, other);
        userId = other.userId;
    }
    return *this;
}

DynamicCollisionCircle::~DynamicCollisionCircle() { Release(); }

void DynamicCollisionCircle::Release() { kCircles.Release(*this); }

Math::Circle2D* DynamicCollisionCircle::Variant(int flip) const { return kCircles.Get(*this, flip); }

void DynamicCollisionCircle::Write(Core::File& file) const
{
    kCircles.Write(file, *this);
    PutI32(file, userId);
}

bool DynamicCollisionCircle::Read(Core::File& file)
{
    Release();
    if (!kCircles.Read(file, *this) || !GetI32(file, userId)) {
        Release();
        return false;
    }
    return true;
}

// ---- line segment ----

DynamicCollisionLineSegment::DynamicCollisionLineSegment(const DynamicCollisionLineSegment& other)
    : Core::Base(), userId(other.userId)
{
    kLineSegments.Copy(*this, other);
}

DynamicCollisionLineSegment& DynamicCollisionLineSegment::operator=(
    const DynamicCollisionLineSegment& other)
{
    if (this != &other) {
        Release();
        kLineSegments.Copy(*this, other);
        userId = other.userId;
    }
    return *this;
}

DynamicCollisionLineSegment::~DynamicCollisionLineSegment() { Release(); }

void DynamicCollisionLineSegment::Release() { kLineSegments.Release(*this); }

Math::LineSegment2D* DynamicCollisionLineSegment::Variant(int flip) const
{
    return kLineSegments.Get(*this, flip);
}

void DynamicCollisionLineSegment::Write(Core::File& file) const
{
    kLineSegments.Write(file, *this);
    PutI32(file, userId);
}

bool DynamicCollisionLineSegment::Read(Core::File& file)
{
    Release();
    if (!kLineSegments.Read(file, *this) || !GetI32(file, userId)) {
        Release();
        return false;
    }
    return true;
}

// ---- hot spot ----

DynamicCollisionHotSpot::DynamicCollisionHotSpot(const DynamicCollisionHotSpot& other)
    : Core::Base()
{
    kHotSpots.Copy(*this, other);
}

DynamicCollisionHotSpot& DynamicCollisionHotSpot::operator=(const DynamicCollisionHotSpot& other)
{
    if (this != &other) {
        Release();
        kHotSpots.Copy(*this, other);
    }
    return *this;
}

DynamicCollisionHotSpot::~DynamicCollisionHotSpot() { Release(); }

void DynamicCollisionHotSpot::Release() { kHotSpots.Release(*this); }

Math::Point2D* DynamicCollisionHotSpot::Variant(int flip) const { return kHotSpots.Get(*this, flip); }

void DynamicCollisionHotSpot::Write(Core::File& file) const { kHotSpots.Write(file, *this); }

bool DynamicCollisionHotSpot::Read(Core::File& file)
{
    Release();
    if (!kHotSpots.Read(file, *this)) {
        Release();
        return false;
    }
    return true;
}

} // namespace Collision2D
