/*
 * Owns the four flip variants of each dynamic frame shape (circle, line segment, hot spot) and
 * copies, frees, looks up and serializes them through one shared table per shape kind. Each
 * Variants table holds the member pointers of the four variant fields in FlipVariant order, plus a
 * writer and a reader for one variant. As a result, the three classes differ only in which table
 * they pass and whether a user id follows. A file record is the four variants in slot order,
 * followed by the user id for circles and segments. Read frees the current variants first and
 * frees them again on failure, so a failed read leaves all four null.
 */
#include "collision/Collision_DynamicShapes.h"

#include "collision/Collision_FileIO.h"
#include "core/Core_ScriptObjectRegistry.h"

namespace Collision2D {

using namespace FileIO;

namespace {

// Heap copy of source, or a default-constructed T when source is null; the caller owns the result.
template <class T>
T* CopyOf(const T* source)
{
    return source ? new T(*source) : new T();
}

template <class T>
T Zero()
{
    return T();
}

// Circles get a zero radius at a default-constructed center instead of the plain default
// construction used for other shapes.
template <>
Math::Circle2D Zero<Math::Circle2D>()
{
    return Math::Circle2D(Math::Point2D(), 0.0f);
}

// Takes the pointer by reference so the member itself is cleared, which lets Release run twice, as
// Read does on failure, without a double delete.
template <class T>
void DeleteAndClear(T*& p)
{
    delete p;
    p = nullptr;
}

// One owned variant to and from a file; a missing variant is written as
// the zero shape.
template <class T, auto Put>
void PutOwned(Core::File& file, const T* v)
{
    Put(file, v ? *v : Zero<T>());
}

template <class T, auto Get>
T* GetOwned(Core::File& file)
{
    T v = Zero<T>();
    // Reads into a zeroed local and allocates only on success; a short read yields null, which
    // Variants::Read treats as failure.
    return Get(file, v) ? new T(v) : nullptr;
}

// The four flip variants of one shape kind, in FlipVariant order, with the
// way one variant goes to and comes from a file.
template <class S, class T>
struct Variants {
    // Member pointers to the four variant fields; index i is FlipVariant i, so the initializer
    // order below must match the enum.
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
        // Any flip other than HVFlip, HFlip and VFlip falls back to the NoFlip slot, e.g. flip 7
        // or -1 returns the NoFlip variant; the result may be null.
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
        // Every slot is assigned before any check, so after a failure some slots hold shapes and
        // others null; callers Release to drop them.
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
    PutOwned<Math::Circle2D, PutCircle>,
    GetOwned<Math::Circle2D, GetCircle>};

const Variants<DynamicCollisionLineSegment, Math::LineSegment2D> kLineSegments{
    {&DynamicCollisionLineSegment::lineSegmentNoFlip,
     &DynamicCollisionLineSegment::lineSegmentHVFlip,
     &DynamicCollisionLineSegment::lineSegmentHFlip,
     &DynamicCollisionLineSegment::lineSegmentVFlip},
    PutOwned<Math::LineSegment2D, PutSegment>,
    GetOwned<Math::LineSegment2D, GetSegment>};

const Variants<DynamicCollisionHotSpot, Math::Point2D> kHotSpots{
    {&DynamicCollisionHotSpot::hotSpotNoFlip, &DynamicCollisionHotSpot::hotSpotHVFlip,
     &DynamicCollisionHotSpot::hotSpotHFlip, &DynamicCollisionHotSpot::hotSpotVFlip},
    PutOwned<Math::Point2D, PutPoint>,
    GetOwned<Math::Point2D, GetPoint>};

} // namespace

// ---- circle ----

DynamicCollisionCircle::DynamicCollisionCircle(const DynamicCollisionCircle& other)
    : Core::Base(), userId(other.userId)
{
    // The Base part is constructed fresh rather than copied from other; the variants become deep
    // copies.
    kCircles.Copy(*this, other);
}

DynamicCollisionCircle& DynamicCollisionCircle::operator=(const DynamicCollisionCircle& other)
{
    if (this != &other) {
        // Frees the old variants before copying; the self-check above keeps this from freeing the
        // shapes it is about to copy.
        Release();
        kCircles.Copy(*this, other);
        userId = other.userId;
    }
    return *this;
}

DynamicCollisionCircle::~DynamicCollisionCircle()
{
    // Called before Release, so the registry drops this object while its variants still exist.
    Core::ScriptObjectRegistry::Forget(this);
    Release();
}

void DynamicCollisionCircle::Release() { kCircles.Release(*this); }

Math::Circle2D* DynamicCollisionCircle::Variant(int flip) const { return kCircles.Get(*this, flip); }

void DynamicCollisionCircle::Write(Core::File& file) const
{
    kCircles.Write(file, *this);
    // The user id follows the four variants; Read expects the same order.
    PutI32(file, userId);
}

bool DynamicCollisionCircle::Read(Core::File& file)
{
    // Drops the current variants so overwriting the slots cannot leak them.
    Release();
    // Fails if any variant or the id is missing; the second Release drops variants read before the
    // failure, leaving all four null.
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

DynamicCollisionLineSegment::~DynamicCollisionLineSegment()
{
    Core::ScriptObjectRegistry::Forget(this);
    Release();
}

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
    // Hot spots carry no user id, so only the variants are copied.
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

DynamicCollisionHotSpot::~DynamicCollisionHotSpot()
{
    Core::ScriptObjectRegistry::Forget(this);
    Release();
}

void DynamicCollisionHotSpot::Release() { kHotSpots.Release(*this); }

Math::Point2D* DynamicCollisionHotSpot::Variant(int flip) const { return kHotSpots.Get(*this, flip); }

// The record is the four points alone, with no trailing id.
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
