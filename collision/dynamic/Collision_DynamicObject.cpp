/*
 * Implements the dynamic object's collision state and tests. Attaching an actor selects the
 * current frame and builds owned world-shape lists sized to the actor's largest frame of each
 * kind. The pose helpers place local points along the frame's motion from the old pose.
 * CheckGeometricCollision sweeps a pair of objects sub-step by sub-step and records the first
 * contact in both objects' current result slots before advancing them. Write stores the state
 * field by field, and Read takes the fields back in the same order, refusing values outside fixed
 * bounds.
 */
#include "collision/dynamic/Collision_DynamicObject.h"

#include <climits>
#include <cmath>

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_CollisionEngine.h"
#include "collision/Collision_FileIO.h"
#include "collision/Collision_CollisionFrame.h"
#include "collision/dynamic/Collision_SweptTime.h"
#include "core/Core_Assert.h"

namespace Collision2D {

namespace {

// Every layer makes the objects it reads through this maker.
struct RegisterReadFactory {
    // Registration happens when this namespace-scope object is constructed during the file's
    // static initialisation.
    RegisterReadFactory() { DynamicObjectBase::SetReadFactory(&DynamicObject::MakeForRead); }
} registerReadFactory;

// Rotates v counter-clockwise; 0.017453292 is pi/180. Example: (1,0) turned by 90 gives about
// (0,1).
Math::Vector2D Turn(const Math::Vector2D& v, float degrees)
{
    const float rad = degrees * 0.017453292f;
    // Most shapes never turn: cos(+-0) is 1 and sin(+-0) the same zero.
    const bool still = rad == 0.0f;
    const float c = still ? 1.0f : std::cos(rad);
    const float s = still ? rad : std::sin(rad);
    return Math::Vector2D(v.x * c - v.y * s, v.x * s + v.y * c);
}

// One new world shape per frame shape, at the old, current and step poses,
// each a copy of the unflipped variant.
template <class FrameShape, class Geometry>
void AppendWorldCopies(const std::vector<FrameShape*>* shapes, std::vector<Geometry*>& old,
                       std::vector<Geometry*>& current, std::vector<Geometry*>& step)
{
    // When no frame has a shape of this kind, the three lists stay untouched.
    if (!shapes)
        return;
    for (const FrameShape* shape : *shapes) {
        // A null frame shape still gets a default-constructed entry, so index k names the same
        // shape in all three lists.
        const Geometry* v = shape ? shape->Variant(NoFlip) : nullptr;
        const Geometry copy = v ? *v : Geometry();
        // Three separate heap copies let the old, current and step poses be overwritten
        // independently.
        old.push_back(new Geometry(copy));
        current.push_back(new Geometry(copy));
        step.push_back(new Geometry(copy));
    }
}

} // namespace

// Used when a layer is read from a file; the bool constructor only sets this class's plain
// members.
DynamicObjectBase* DynamicObject::MakeForRead()
{
    return new DynamicObject(true);
}

// The step rectangle starts as a unit square at the origin, and the shape counts start at zero.
void DynamicObject::InitialiseMembers()
{
    spareValue = 0.0f;
    stepOrientationDelta = 0.0f;
    stepBoundingRectangle = QuillRect(0, 0, 1, 1);
    lineSegmentCount = circleCount = hotSpotCount = 0;
}

DynamicObject::DynamicObject()
{
    InitialiseMembers();
}

DynamicObject::DynamicObject(bool)
{
    InitialiseMembers();
}

// Order matters here. The settings are copied first. AddCollisionData then builds fresh world
// lists from the source's actor at animation 0, frame 0. Only after that are the indices and flips
// copied, so currentCollisionFrame names frame (0,0) whatever animationIndex says.
DynamicObject::DynamicObject(const DynamicObject& other) : DynamicObjectBase(other)
{
    InitialiseMembers();
    CopySettings(other);
    AddCollisionData(other.collisionActor, 0, 0);
    animationIndex = other.animationIndex;
    frameIndex = other.frameIndex;
    flipH = other.flipH;
    flipV = other.flipV;
}

// Frees the world shapes this object owns; the actor and its frames are left alone.
DynamicObject::~DynamicObject()
{
    ReleaseCollisionData();
}

void DynamicObject::CopySettings(const DynamicObject& other)
{
    stepPosition = other.stepPosition;
    spareVector = other.spareVector;
    spareValue = other.spareValue;
    stepPositionDelta = other.stepPositionDelta;
    stepOrientationDelta = other.stepOrientationDelta;
}

// Copies through the copy constructor, so the clone gets world shapes of its own.
DynamicObjectBase* DynamicObject::Clone() const
{
    return new DynamicObject(*this);
}

// ---- collision data ----

void DynamicObject::ReleaseCollisionData()
{
    // World shapes are freed. The local lists, which point into frame data, are only emptied.
    DeleteWorldShapes();
    localLineSegments.clear();
    localCircles.clear();
    localHotSpots.clear();
    lineSegmentCount = circleCount = hotSpotCount = 0;
    currentCollisionFrame = nullptr;
    collisionActor = nullptr;
}

void DynamicObject::AddCollisionData(CollisionActor* actor, uint32_t animation, uint32_t frame)
{
    // The actor is kept even when GetFrame gives null; the rectangles then keep their earlier
    // values.
    collisionActor = actor;
    currentCollisionFrame = actor ? actor->GetFrame(animation, frame) : nullptr;
    if (currentCollisionFrame) {
        // Old, current, swept and step rectangles all start equal to the unflipped frame
        // rectangle.
        const QuillRect& r = currentCollisionFrame->Rectangle(NoFlip);
        oldBoundingRectangle = currentBoundingRectangle = sweptBoundingRectangle =
            stepBoundingRectangle = r;
    }
    if (!actor)
        return;

    // The world lists are sized once, to the frame with most shapes of each
    // kind (the first of equal frames), and overwritten in place afterwards.
    const CollisionFrame* mostSegments = nullptr;
    const CollisionFrame* mostCircles = nullptr;
    const CollisionFrame* mostHotSpots = nullptr;
    for (const CollisionAnimation* a : actor->animations) {
        if (!a)
            continue;
        for (const CollisionFrame* f : a->frames) {
            if (!f)
                continue;
            // The strict > keeps the first of equal frames, and a frame with none of a kind never
            // wins. Example: frames with 2, 3 and 3 segments pick the second.
            if (!f->lineSegments.empty() &&
                (!mostSegments || f->lineSegments.size() > mostSegments->lineSegments.size()))
                mostSegments = f;
            if (!f->circles.empty() && (!mostCircles || f->circles.size() > mostCircles->circles.size()))
                mostCircles = f;
            if (!f->hotSpots.empty() &&
                (!mostHotSpots || f->hotSpots.size() > mostHotSpots->hotSpots.size()))
                mostHotSpots = f;
        }
    }
    // AppendWorldCopies appends, so the lists must be empty first. SetCollisionActor releases them
    // beforehand, and the copy constructor starts with empty lists.
    AppendWorldCopies(mostSegments ? &mostSegments->lineSegments : nullptr, oldLineSegments,
                      currentLineSegments, stepLineSegments);
    AppendWorldCopies(mostCircles ? &mostCircles->circles : nullptr, oldCircles, currentCircles,
                      stepCircles);
    AppendWorldCopies(mostHotSpots ? &mostHotSpots->hotSpots : nullptr, oldHotSpots,
                      currentHotSpots, stepHotSpots);
}

void DynamicObject::SetCollisionActor(CollisionActor* actor, int32_t animation, int32_t frame)
{
    // Entries of the local lists may point into the former actor's frames.
    ReleaseCollisionData();
    // A negative animation or frame attaches the actor with no frame and no world shapes.
    // CheckGeometricCollision then skips this object.
    if (animation < 0 || frame < 0) {
        collisionActor = actor;
        return;
    }
    AddCollisionData(actor, uint32_t(animation), uint32_t(frame));
}

void DynamicObject::SetBoundingRectangle(const QuillRect& rect, bool computeFlips)
{
    // Without a current frame this does nothing.
    if (currentCollisionFrame)
        currentCollisionFrame->SetBoundingRectangle(rect, computeFlips);
}

Math::Point2D DynamicObject::GetCurrentHotSpot(uint8_t index) const
{
    // Because index is a uint8_t, at most 256 entries can be reached. An index past the end, or a
    // null entry, gives a default Point2D.
    if (size_t(index) >= currentHotSpots.size() || !currentHotSpots[index])
        return Math::Point2D();
    return *currentHotSpots[index];
}

const std::vector<DynamicCollisionLineSegment*>* DynamicObject::GetLineSegments() const
{
    return currentCollisionFrame ? &currentCollisionFrame->lineSegments : nullptr;
}

const std::vector<DynamicCollisionCircle*>* DynamicObject::GetCircles() const
{
    return currentCollisionFrame ? &currentCollisionFrame->circles : nullptr;
}

const std::vector<DynamicCollisionHotSpot*>* DynamicObject::GetHotSpots() const
{
    return currentCollisionFrame ? &currentCollisionFrame->hotSpots : nullptr;
}

// ---- poses ----

Math::Point2D DynamicObject::PositionAt(float t) const
{
    // Linear in t. Example: oldPosition (0,0), positionDelta (4,2) and t = 0.25 give (1,0.5).
    return oldPosition + positionDelta * t;
}

float DynamicObject::OrientationAt(float t) const
{
    return oldOrientation + orientationDelta * t;
}

Math::Point2D DynamicObject::Place(const Math::Point2D& p, const Math::Point2D& at,
                                  float degrees) const
{
    // Only the offset from center is turned; center and the pose position are added back
    // untouched.
    const Math::Vector2D offset = Turn(p - Math::Point2D(center), degrees);
    return at + center + offset;
}

Math::Point2D DynamicObject::InterpolatePoint(const Math::Point2D& p, float t) const
{
    return Place(p, PositionAt(t), OrientationAt(t));
}

// Starts from the given point rather than the old pose and turns by k times orientationDelta.
// MovePointBackward turns by the opposite angle and subtracts the shift.
Math::Point2D DynamicObject::MovePointForward(const Math::Vector2D& v, float k) const
{
    return Math::Point2D(center + Turn(v - center, orientationDelta * k) + positionDelta * k);
}

Math::Point2D DynamicObject::MovePointBackward(const Math::Vector2D& v, float k) const
{
    return Math::Point2D(center + Turn(v - center, -orientationDelta * k) - positionDelta * k);
}

// ---- shape access for the tests ----

float DynamicObject::Radius(size_t k) const
{
    // A null local entry, as left by Read, gives radius 0.
    return localCircles[k] ? localCircles[k]->radius : 0.0f;
}

int32_t DynamicObject::LineSegmentUserId(size_t k) const
{
    // The caller must have a current frame and a k below its segment count; k is not checked.
    const DynamicCollisionLineSegment* s = currentCollisionFrame->lineSegments[k];
    return s ? s->GetUserId() : 0;
}

int32_t DynamicObject::CircleUserId(size_t k) const
{
    const DynamicCollisionCircle* c = currentCollisionFrame->circles[k];
    return c ? c->GetUserId() : 0;
}

Math::LineSegment2D DynamicObject::StartSegment(size_t k, float i, float t0) const
{
    // i == 1 is the first sub-step, whose start is the stored old world shape. Later sub-steps
    // rebuild the start from the local shape at t0.
    if (i == 1.0f)
        return *oldLineSegments[k];
    return PlaceSegment(k, t0);
}

Math::Point2D DynamicObject::StartCenter(size_t k, float i, float t0) const
{
    if (i == 1.0f)
        return oldCircles[k]->center;
    return InterpolatePoint(localCircles[k]->center, t0);
}

float DynamicObject::StepCircle(size_t k, float i, float t0, float t1, Math::Point2D& start,
                                Math::Point2D& end)
{
    // The end centre and radius also go into stepCircles[k], which needs at least k + 1 entries.
    start = StartCenter(k, i, t0);
    const float r = Radius(k);
    end = InterpolatePoint(localCircles[k]->center, t1);
    stepCircles[k]->center = end;
    stepCircles[k]->radius = r;
    return r;
}

Math::LineSegment2D DynamicObject::PlaceSegment(size_t k, float t) const
{
    const Math::LineSegment2D& local = *localLineSegments[k];
    return Math::LineSegment2D(InterpolatePoint(local.A, t), InterpolatePoint(local.B, t));
}

// ---- the pair test ----

void DynamicObject::CheckGeometricCollision(DynamicObjectBase& otherBase, uint8_t layerId)
{
    // Only a pair of DynamicObjects that both have a current frame is tested, and an object is
    // never tested against itself.
    DynamicObject* other = dynamic_cast<DynamicObject*>(&otherBase);
    if (!other || other == this || !currentCollisionFrame || !other->currentCollisionFrame)
        return;
    DynamicObject& B = *other;
    // Both slots are written only on contact and claimed only through NextDGEO_C, so a miss leaves
    // no trace.
    DGEO_C& slotA = results.geometricResults[size_t(results.currentDGEO_CNumber)];
    DGEO_C& slotB = B.results.geometricResults[size_t(B.results.currentDGEO_CNumber)];
    bool contact = false;

    if (moving && B.moving) {
        // Both moving: the larger of the two step counts is used. Example: 3 and 5 steps give n =
        // 5 and s = 0.2.
        const int32_t n = interpolationSteps > B.interpolationSteps ? interpolationSteps
                                                                     : B.interpolationSteps;
        const float s = 1.0f / float(n);
        SubStep sub;
        sub.s = s;
        sub.n = n;
        for (int32_t step = 1; step <= n; ++step) {
            sub.i = float(step);
            PairSide a, b;
            bool hitA = false, hitB = false;
            // collect folds each test's hit flags into the sub-step totals and clears them. a.time
            // and b.time keep the best time across all four tests.
            auto collect = [&] {
                hitA |= a.hit;
                hitB |= b.hit;
                a.hit = b.hit = false;
            };
            CheckLineSegmentsVsLineSegments(B, layerId, sub, a, b);
            collect();
            CheckLineSegmentsVsCircles(B, layerId, sub, a, b);
            collect();
            // B runs the test with the sides swapped, so B's segments meet this object's circles
            // and each result lands on its own side.
            B.CheckLineSegmentsVsCircles(*this, layerId, sub, b, a);
            collect();
            CheckCirclesVsCircles(B, layerId, sub, a, b);
            collect();
            const float tA = a.time, tB = b.time;
            QUILL_ASSERT_MSG(Swept::StepTime(tA) && Swept::StepTime(tB), "contact times lie within their sub-step");
            // A side's time stays 2 when it has no contact of its own; the
            // fraction then comes from the other side.
            const float base = float(step - 1) * s;
            // Maps a sub-step fraction to a frame fraction. Example: n = 4, step 3, tA = 0.5 gives
            // e = 0.5 + 0.125 = 0.625.
            if (hitA && tA <= 1.0f) {
                const float e = base + tA * s;
                slotA.contactPosition = PositionAt(e);
                slotA.contactOrientation = OrientationAt(e);
                // When B has no time of its own, B is placed at A's contact moment, so both slots
                // describe one instant.
                if (!hitB || tB > 1.0f) {
                    slotB.contactPosition = B.PositionAt(e);
                    slotB.contactOrientation = B.OrientationAt(e);
                }
            }
            if (hitB && tB <= 1.0f) {
                const float e = base + tB * s;
                slotB.contactPosition = B.PositionAt(e);
                slotB.contactOrientation = B.OrientationAt(e);
                if (!hitA || tA > 1.0f) {
                    slotA.contactPosition = PositionAt(e);
                    slotA.contactOrientation = OrientationAt(e);
                }
            }
            // The first sub-step with any contact ends the sweep; later sub-steps are not tested.
            if (hitA || hitB) {
                contact = true;
                break;
            }
        }
    } else if (moving) {
        // Only this object moves. B stays at its old pose, and the step count is this object's
        // alone.
        const int32_t n = interpolationSteps;
        const float s = 1.0f / float(n);
        for (int32_t step = 1; step <= n; ++step) {
            const float i = float(step);
            // t is shared across the four tests; 2 means no contact time yet.
            float t = 2.0f;
            bool hit = CheckLineSegmentsVsRestingLineSegments(B, layerId, s, i, t);
            hit |= CheckLineSegmentsVsRestingCircles(B, layerId, s, i, t);
            hit |= CheckCirclesVsRestingLineSegments(B, layerId, s, i, t);
            hit |= CheckCirclesVsRestingCircles(B, layerId, s, i, t);
            QUILL_ASSERT_MSG(Swept::StepTime(t), "a contact's time lies within its sub-step");
            if (hit) {
                // A hit whose t stays above 1 is placed at the end of its sub-step. Example: n =
                // 2, step 2, t = 2 gives e = 0.5 + 0.5 = 1.
                const float e = float(step - 1) * s + (t <= 1.0f ? t : 1.0f) * s;
                slotA.contactPosition = PositionAt(e);
                slotA.contactOrientation = OrientationAt(e);
                slotB.contactPosition = B.oldPosition;
                slotB.contactOrientation = B.oldOrientation;
                contact = true;
                break;
            }
        }
    } else if (updateOnIdle) {
        bool hit = CheckLineSegmentsVsLineSegmentsIdle(B, layerId);
        hit |= CheckLineSegmentsVsCirclesIdle(B, layerId);
        hit |= CheckCirclesVsLineSegmentsIdle(B, layerId);
        hit |= CheckCirclesVsCirclesIdle(B, layerId);
        if (hit) {
            slotA.contactPosition = oldPosition;
            slotA.contactOrientation = oldOrientation;
            slotB.contactPosition = B.oldPosition;
            slotB.contactOrientation = B.oldOrientation;
            contact = true;
        }
    }
    if (!contact)
        return;

    // Each slot records the other object's id in this layer and its owner. NextDGEO_C then moves
    // both objects on to a fresh slot.
    slotA.id = B.CollisionIdIn(layerId);
    slotA.owner = B.owner;
    slotB.id = CollisionIdIn(layerId);
    slotB.owner = owner;
    results.NextDGEO_C();
    B.results.NextDGEO_C();
}

// ---- file form ----

namespace {

// Bounds a record must respect; beyond them it cannot come from a real pass.
constexpr uint32_t kMaxListLength = 65535;
// 1u << 20 is 1,048,576 sub-steps.
constexpr uint32_t kMaxSteps = 1u << 20;

bool Finite(float v)
{
    return std::isfinite(v);
}

// A read that succeeds but yields NaN or infinity counts as failure.
bool GetFinitePoint(Core::File& file, Math::Vector2D& p)
{
    return FileIO::GetPoint(file, p) && Finite(p.x) && Finite(p.y);
}

bool GetFiniteF32(Core::File& file, float& v)
{
    return FileIO::GetF32(file, v) && Finite(v);
}

} // namespace

void DynamicObject::Write(Core::File& file) const
{
    using namespace FileIO;
    // The base record comes first; the fields after it are taken back in this order by Read.
    MainCollisionObject::Write(file);
    PutI32(file, animationIndex);
    PutI32(file, frameIndex);
    // Each object's record carries the engine-wide maximum; Read applies it back to the engine.
    PutU32(file, uint32_t(CollisionEngine::GetMaximumInterpolationValue()));
    PutI32(file, index);
    PutU8(file, zCollision);
    PutPoint(file, oldPosition);
    PutPoint(file, position);
    PutPoint(file, stepPosition);
    PutF32(file, oldOrientation);
    PutF32(file, orientation);
    PutPoint(file, spareVector);
    PutF32(file, spareValue);
    PutPoint(file, positionDelta);
    PutF32(file, orientationDelta);
    PutPoint(file, stepPositionDelta);
    PutF32(file, stepOrientationDelta);
    PutBool(file, updateOnIdle);
    // Only the local list lengths are stored; Read recreates the entries as nulls.
    PutI32(file, int32_t(localLineSegments.size()));
    PutI32(file, int32_t(localCircles.size()));
    PutI32(file, int32_t(localHotSpots.size()));
    boundingRectangle.Write(file);
    PutBool(file, flipH);
    PutBool(file, flipV);
    PutBool(file, moving);
    PutU32(file, uint32_t(interpolationSteps));
    for (uint8_t v : canCollide)
        PutU8(file, v);
    PutU32(file, uint32_t(firstCellColumn));
    PutU32(file, uint32_t(lastCellColumn));
    PutU32(file, uint32_t(firstCellRow));
    PutU32(file, uint32_t(lastCellRow));
    PutU32(file, uint32_t(buffer_Candidates));
    PutU32(file, uint32_t(currentCandidatesNumber));
    // Only the live candidates are written, after both the capacity and the count.
    for (int32_t k = 0; k < currentCandidatesNumber; ++k)
        PutU32(file, uint32_t(candidates[size_t(k)]));
    PutU8(file, collisionType);
    PutF32(file, collisionThickness);
    results.Write(file);
    PutBool(file, boundingRectangleCheckingTileMap);
}

// Fields go straight into the members as they are read, so a false return can leave the object
// partly overwritten.
bool DynamicObject::Read(Core::File& file)
{
    using namespace FileIO;
    // The base record must name a dynamic object; any other kind is refused before this class's
    // fields are read.
    if (!MainCollisionObject::Read(file) || kind != KIND_DYNAMIC_OBJECT)
        return false;
    uint32_t maximum = 0;
    if (!GetI32(file, animationIndex) || !GetI32(file, frameIndex) || !GetU32(file, maximum) ||
        !GetI32(file, index) || !GetU8(file, zCollision))
        return false;
    // zCollision may be 0 to 254; 255 is refused.
    if (zCollision > 254)
        return false;
    // Every pose and delta must be finite; spareValue alone is read without that check.
    if (!GetFinitePoint(file, oldPosition) || !GetFinitePoint(file, position) ||
        !GetFinitePoint(file, stepPosition) || !GetFiniteF32(file, oldOrientation) ||
        !GetFiniteF32(file, orientation) || !GetFinitePoint(file, spareVector) ||
        !GetF32(file, spareValue) || !GetFinitePoint(file, positionDelta) ||
        !GetFiniteF32(file, orientationDelta) || !GetFinitePoint(file, stepPositionDelta) ||
        !GetFiniteF32(file, stepOrientationDelta) || !GetBool(file, updateOnIdle))
        return false;

    // Each list length must be at most 65535.
    uint32_t lengths[3] = {0, 0, 0};
    for (uint32_t& n : lengths)
        if (!GetU32(file, n) || n > kMaxListLength)
            return false;
    // The entries stay empty until the next Update points them at a frame.
    localLineSegments.assign(lengths[0], nullptr);
    localCircles.assign(lengths[1], nullptr);
    localHotSpots.assign(lengths[2], nullptr);

    uint32_t steps = 0;
    if (!boundingRectangle.Read(file) || !GetBool(file, flipH) || !GetBool(file, flipV) ||
        !GetBool(file, moving) || !GetU32(file, steps))
        return false;
    // At least one sub-step is needed, because CheckGeometricCollision divides 1 by the count;
    // kMaxSteps is the upper bound.
    if (steps < 1 || steps > kMaxSteps)
        return false;
    interpolationSteps = int32_t(steps);
    for (uint8_t& v : canCollide)
        if (!GetU8(file, v))
            return false;
    if (!GetI32(file, firstCellColumn) || !GetI32(file, lastCellColumn) ||
        !GetI32(file, firstCellRow) || !GetI32(file, lastCellRow))
        return false;

    // The capacity must lie in 1..kMaxCount and the count strictly below it. Example: capacity 8
    // allows 0 to 7 candidates.
    uint32_t capacity = 0, count = 0;
    if (!GetU32(file, capacity) || capacity < 1 || capacity > kMaxCount)
        return false;
    if (!GetCount(file, count, 4) || count >= capacity)
        return false;
    candidates.assign(count, 0);
    for (uint32_t k = 0; k < count; ++k)
        if (!GetI32(file, candidates[k]))
            return false;
    buffer_Candidates = int32_t(capacity);
    currentCandidatesNumber = int32_t(count);

    if (!GetU8(file, collisionType) || !GetFiniteF32(file, collisionThickness))
        return false;
    if (!results.Read(file) || !GetBool(file, boundingRectangleCheckingTileMap))
        return false;
    // The engine-wide bound obeys its setter (values below 2 are ignored) and
    // never exceeds the sub-steps a record may hold: it applies to every
    // later pass of every layer.
    if (maximum <= kMaxSteps)
        CollisionEngine::SetMaximumInterpolationValue(int32_t(maximum));
    // A record whose maximum exceeds kMaxSteps is still accepted; only the engine setting is
    // skipped.
    return true;
}

} // namespace Collision2D
