/*
 * Implements copying, ownership and the file form of the two static collision shapes. Each shape
 * owns its geometry through a raw pointer: copies deep-copy it, setters hand ownership over
 * through Replace, and destructors delete it after unregistering the object from the script
 * registry. The file form is the base object's fields, then the geometry, then the id fields from
 * WriteIds. Read follows the same order and sets the per-kind id counter only once every field has
 * been read and the kind matches.
 */
#include "collision/Collision_StaticShapes.h"

#include "collision/Collision_FileIO.h"
#include "core/Core_ScriptObjectRegistry.h"

namespace Collision2D {

using namespace FileIO;

namespace {

// A deep copy of a geometry that may be null; null stays null, so a copy of a shape without
// geometry also has none.
template <class T>
T* CopyOrNull(const T* source)
{
    return source ? new T(*source) : nullptr;
}

// Takes ownership of value. Passing the pointer already held keeps it rather than deleting the
// object that would then be stored.
template <class T>
void Replace(T*& owned, T* value)
{
    if (value != owned)
        delete owned;
    owned = value;
}

} // namespace

template <CollisionKind Kind>
void StaticCollisionShape<Kind>::WriteIds(Core::File& file) const
{
    // The per-kind counter comes first, so reading a file restores the next id to hand out along
    // with this shape's own id.
    PutU32(file, idCounter);
    PutU32(file, id);
    PutI32(file, userId);
    PutU8(file, zCollision);
    PutBool(file, testedThisFrame);
}

template <CollisionKind Kind>
bool StaticCollisionShape<Kind>::ReadIds(Core::File& file, uint32_t& counter)
{
    return GetU32(file, counter) && GetU32(file, id) && GetI32(file, userId) &&
           GetU8(file, zCollision) && GetBool(file, testedThisFrame);
}

// Explicit instantiations for both kinds, needed because WriteIds and ReadIds are defined in this
// file rather than in the header.
template class StaticCollisionShape<KIND_STATIC_CIRCLE>;
template class StaticCollisionShape<KIND_STATIC_LINE_SEGMENT>;

// ---- circle ----

StaticCollisionCircle::StaticCollisionCircle() : circle(nullptr) {}

StaticCollisionCircle::StaticCollisionCircle(const StaticCollisionCircle& other)
    : StaticCollisionShape(other), circle(CopyOrNull(other.circle))
{
}

StaticCollisionCircle& StaticCollisionCircle::operator=(const StaticCollisionCircle& other)
{
    // The self check matters: without it the geometry would be deleted and then copied from freed
    // memory.
    if (this != &other) {
        StaticCollisionShape::operator=(other);
        delete circle;
        circle = CopyOrNull(other.circle);
    }
    return *this;
}

StaticCollisionCircle::~StaticCollisionCircle()
{
    Core::ScriptObjectRegistry::Forget(this);
    delete circle;
    circle = nullptr;
}

void StaticCollisionCircle::SetCircle(Math::Circle2D* c) { Replace(circle, c); }

void StaticCollisionCircle::Write(Core::File& file) const
{
    MainCollisionObject::Write(file);
    // A shape without geometry is written as a zero circle at the origin, so the layout stays
    // fixed and Read always gives the shape a circle.
    PutCircle(file, circle ? *circle : Math::Circle2D(Math::Point2D(), 0.0f));
    WriteIds(file);
}

bool StaticCollisionCircle::Read(Core::File& file)
{
    Math::Circle2D c;
    uint32_t counter = 0;
    if (!MainCollisionObject::Read(file) || !FileIO::GetCircle(file, c) || !ReadIds(file, counter))
        return false;
    // kind is set by the base Read; a record of another kind is refused before the shared counter
    // is touched.
    if (kind != KIND_STATIC_CIRCLE)
        return false;
    SetCircle(new Math::Circle2D(c));
    idCounter = counter;
    return true;
}

// ---- line segment ----

StaticCollisionLineSegment::StaticCollisionLineSegment() : lineSegment(nullptr) {}

StaticCollisionLineSegment::StaticCollisionLineSegment(const StaticCollisionLineSegment& other)
    : StaticCollisionShape(other), lineSegment(CopyOrNull(other.lineSegment))
{
}

StaticCollisionLineSegment& StaticCollisionLineSegment::operator=(
    const StaticCollisionLineSegment& other)
{
    if (this != &other) {
        StaticCollisionShape::operator=(other);
        delete lineSegment;
        lineSegment = CopyOrNull(other.lineSegment);
    }
    return *this;
}

StaticCollisionLineSegment::~StaticCollisionLineSegment()
{
    Core::ScriptObjectRegistry::Forget(this);
    delete lineSegment;
    lineSegment = nullptr;
}

void StaticCollisionLineSegment::SetLineSegment(Math::LineSegment2D* s) { Replace(lineSegment, s); }

void StaticCollisionLineSegment::Write(Core::File& file) const
{
    MainCollisionObject::Write(file);
    PutSegment(file, lineSegment ? *lineSegment : Math::LineSegment2D());
    WriteIds(file);
}

bool StaticCollisionLineSegment::Read(Core::File& file)
{
    Math::LineSegment2D s;
    uint32_t counter = 0;
    if (!MainCollisionObject::Read(file) || !GetSegment(file, s) || !ReadIds(file, counter))
        return false;
    if (kind != KIND_STATIC_LINE_SEGMENT)
        return false;
    SetLineSegment(new Math::LineSegment2D(s));
    idCounter = counter;
    return true;
}

} // namespace Collision2D
