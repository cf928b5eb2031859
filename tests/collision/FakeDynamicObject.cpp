/*
 * Stands in for a dynamic collision object in tests. Attach binds it to an actor and allocates hot
 * spot slots, and Update then derives the old, current and swept rectangles and the hot spot
 * positions from the current frame. The rectangle check writes a BRECT_C record into both objects'
 * results when their current rectangles meet. The other checks only add lines to the shared static
 * CallLog, when one is set, so tests can assert which checks ran. Write and Read handle the same
 * fields in the same order, and MakeForRead builds objects bound to the static readActor.
 */
#include "FakeDynamicObject.h"

#include "collision/Collision_FileIO.h"
#include "collision/Collision_CollisionFrame.h"
#include "core/Core_File.h"

using namespace Collision2D;

namespace CollisionTest {

// Shared by all instances; when null, nothing is logged.
CallLog* FakeDynamicObject::log = nullptr;
// The actor that every object made by MakeForRead attaches to; set it before reading.
CollisionActor* FakeDynamicObject::readActor = nullptr;

DynamicObjectBase* FakeDynamicObject::MakeForRead()
{
    FakeDynamicObject* o = new FakeDynamicObject();
    o->Attach(readActor);
    return o;
}

void FakeDynamicObject::Attach(CollisionActor* actor)
{
    collisionActor = actor;
    currentCollisionFrame = actor ? actor->GetFrame(0, 0) : nullptr;
    // One slot per hot spot of the frame with the most, so any frame of the actor fits the three
    // equal-length lists.
    size_t most = 0;
    if (actor)
        for (CollisionAnimation* a : actor->animations)
            for (CollisionFrame* f : a->frames)
                if (f->hotSpots.size() > most)
                    most = f->hotSpots.size();
    for (size_t i = 0; i < most; ++i) {
        oldHotSpots.push_back(new Math::Point2D());
        currentHotSpots.push_back(new Math::Point2D());
        stepHotSpots.push_back(new Math::Point2D());
    }
}

void FakeDynamicObject::Update()
{
    // When StartUpdate returns false, nothing below changes.
    if (!StartUpdate())
        return;
    const int flip = FlipVariantOf(flipH, flipV);
    boundingRectangle = currentCollisionFrame->Rectangle(flip);
    // The frame rectangle for the current flip is placed once by the old pose and once by the
    // current pose, and the swept rectangle is their union.
    TransformRect(boundingRectangle, oldBoundingRectangle, oldPosition.x, oldPosition.y, oldOrientation);
    TransformRect(boundingRectangle, currentBoundingRectangle, position.x, position.y, orientation);
    UniteRects(oldBoundingRectangle, currentBoundingRectangle, sweptBoundingRectangle);
    const std::vector<DynamicCollisionHotSpot*>& spots = currentCollisionFrame->hotSpots;
    // Hot spot offsets are added to the positions without the orientation, and only as many spots
    // are set as both the frame and the slots hold.
    for (size_t i = 0; i < spots.size() && i < currentHotSpots.size(); ++i) {
        const Math::Point2D& p = *spots[i]->Variant(flip);
        *oldHotSpots[i] = Math::Point2D(p.x + oldPosition.x, p.y + oldPosition.y);
        *currentHotSpots[i] = Math::Point2D(p.x + position.x, p.y + position.y);
    }
    // The candidate count restarts at zero on each update.
    currentCandidatesNumber = 0;
}

void FakeDynamicObject::CheckRectangleCollision(DynamicObjectBase& other, uint8_t layerId)
{
    if (log)
        log->Add("rect " + name + " " + static_cast<FakeDynamicObject&>(other).name);
    QuillRect overlap;
    // Only intersecting rectangles produce records; the log line above is written either way.
    if (!IntersectRects(currentBoundingRectangle, other.currentBoundingRectangle, overlap))
        return;
    // Each side gets a record with the other object's id in this layer, the other's owner, the
    // shared overlap and its own position as the contact; NextBRECT_C then moves each count on.
    BRECT_C& mine = results.rectangleResults[size_t(results.currentBRECT_CNumber)];
    mine.id = other.CollisionIdIn(layerId);
    mine.owner = other.owner;
    mine.rectangleIntersection = overlap;
    mine.contactPosition = position;
    results.NextBRECT_C();
    BRECT_C& theirs = other.results.rectangleResults[size_t(other.results.currentBRECT_CNumber)];
    theirs.id = CollisionIdIn(layerId);
    theirs.owner = owner;
    theirs.rectangleIntersection = overlap;
    theirs.contactPosition = other.position;
    other.results.NextBRECT_C();
}

void FakeDynamicObject::CheckGeometricCollision(DynamicObjectBase& other, uint8_t)
{
    if (log)
        log->Add("geo " + name + " " + static_cast<FakeDynamicObject&>(other).name);
}

void FakeDynamicObject::CheckStaticCircle(StaticCollisionCircle& c, uint8_t)
{
    if (log)
        log->Add("circle " + name + " " + std::to_string(c.GetId()));
}

void FakeDynamicObject::CheckStaticLineSegment(StaticCollisionLineSegment& s, uint8_t)
{
    if (log)
        log->Add("segment " + name + " " + std::to_string(s.GetId()));
}

void FakeDynamicObject::CheckStaticCircleIdle(StaticCollisionCircle& c, uint8_t)
{
    if (log)
        log->Add("idle circle " + name + " " + std::to_string(c.GetId()));
}

void FakeDynamicObject::CheckStaticLineSegmentIdle(StaticCollisionLineSegment& s, uint8_t)
{
    if (log)
        log->Add("idle segment " + name + " " + std::to_string(s.GetId()));
}

void FakeDynamicObject::Write(Core::File& file) const
{
    using namespace FileIO;
    // Base fields go first; Read below must consume the same fields in this order.
    MainCollisionObject::Write(file);
    PutI32(file, index);
    PutU8(file, zCollision);
    PutF32(file, oldPosition.x);
    PutF32(file, oldPosition.y);
    PutF32(file, position.x);
    PutF32(file, position.y);
    PutF32(file, oldOrientation);
    PutF32(file, orientation);
    PutBool(file, updateOnIdle);
    PutU8(file, collisionType);
    for (int i = 0; i < 255; ++i)
        PutU8(file, canCollide[i]);
    file << name;
    results.Write(file);
}

bool FakeDynamicObject::Read(Core::File& file)
{
    using namespace FileIO;
    if (!MainCollisionObject::Read(file))
        return false;
    // Stops at the first failed read, so later fields keep their prior values.
    bool ok = GetI32(file, index) && GetU8(file, zCollision) && GetF32(file, oldPosition.x) &&
              GetF32(file, oldPosition.y) && GetF32(file, position.x) && GetF32(file, position.y) &&
              GetF32(file, oldOrientation) && GetF32(file, orientation) &&
              GetBool(file, updateOnIdle) && GetU8(file, collisionType);
    for (int i = 0; ok && i < 255; ++i)
        ok = GetU8(file, canCollide[i]);
    if (!ok)
        return false;
    // The name is read through the stream, whose failure is caught by Failed before the results
    // are read.
    file >> name;
    return !file.Failed() && results.Read(file);
}

CollisionActor* MakeBoxActor(const QuillRect& rect)
{
    // Builds an actor with a single animation holding a single frame, so GetFrame(0, 0) returns
    // that frame.
    CollisionFrame* frame = new CollisionFrame();
    frame->SetBoundingRectangle(rect, true);
    CollisionAnimation* animation = new CollisionAnimation();
    animation->AddCollisionFrame(frame);
    CollisionActor* actor = new CollisionActor();
    actor->AddCollisionAnimation(animation);
    return actor;
}

void DeleteActor(CollisionActor* actor)
{
    // Null does nothing; otherwise the actor's contents are released before the actor itself.
    if (!actor)
        return;
    actor->DeleteContents();
    delete actor;
}

} // namespace CollisionTest
