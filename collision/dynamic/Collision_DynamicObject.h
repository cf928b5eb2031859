#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "collision/Collision_DynamicObjectBase.h"
#include "collision/Collision_QuillRect.h"
#include "math/Math_Circle2D.h"
#include "math/Math_LineSegment2D.h"
#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"

struct lua_State;

namespace Core {
class File;
}

namespace Collision2D {

class CollisionActor;
class DynamicCollisionCircle;
class DynamicCollisionHotSpot;
class DynamicCollisionLineSegment;
class StaticCollisionCircle;
class StaticCollisionLineSegment;

// The collision state of one sprite together with the swept tests: each
// frame's motion from the old to the current pose is cut into sub-steps and
// the first sub-step that holds a contact is the contact.
//
// Times of contact inside a sub-step run from 0 (its start pose) to 1 (its end
// pose); 2 means none yet. Motions shorter than Math::kEpsilon are no sweep:
// such a point can only report an overlap that is already there.
class DynamicObject : public DynamicObjectBase {
public:
    DynamicObject();
    // Member-only object for reading from a file; the flag is not used.
    explicit DynamicObject(bool forReading);
    // A copy in no layer: kind 0, index 0, fresh results, the source's actor
    // attached at animation 0, frame 0, then the source's frame selection.
    DynamicObject(const DynamicObject& other);
    DynamicObject& operator=(const DynamicObject&) = delete;
    ~DynamicObject() override;

    DynamicObjectBase* Clone() const override;
    // A userdata with the metatable "DynamicObject" (script interface).
    void PushToScript(lua_State* state);

    // ---- collision data ----

    // Frees every world shape and empties the world and local lists; no actor, no frame.
    void ReleaseCollisionData();
    // Attaches an actor: the frame (animation, frame) becomes the current one
    // and the world lists get one shape per shape of the actor's largest frame.
    void AddCollisionData(CollisionActor* actor, uint32_t animation, uint32_t frame);
    void SetCollisionActor(CollisionActor* actor, int32_t animation, int32_t frame) override;
    // Changes the current frame's rectangle, which every object of the actor shares.
    void SetBoundingRectangle(const QuillRect& rect, bool computeFlips);
    // Entry index of currentHotSpots, (0, 0) past its end.
    Math::Point2D GetCurrentHotSpot(uint8_t index) const;
    // The current frame's own shape lists (every flip variant); null without a frame.
    const std::vector<DynamicCollisionLineSegment*>* GetLineSegments() const;
    const std::vector<DynamicCollisionCircle*>* GetCircles() const;
    const std::vector<DynamicCollisionHotSpot*>* GetHotSpots() const;
    const std::vector<Math::LineSegment2D*>& GetOldLineSegments() const { return oldLineSegments; }
    const std::vector<Math::Circle2D*>& GetOldCircles() const { return oldCircles; }
    const std::vector<Math::Point2D*>& GetOldHotSpots() const { return oldHotSpots; }

    // ---- per-frame ----

    void Update() override;
    // The object starts without motion: old pose := current pose.
    void ResetMotion();

    // ---- poses along this frame's motion ----

    // The object's position at fraction t of the frame's motion.
    Math::Point2D PositionAt(float t) const;
    float OrientationAt(float t) const;
    // A local point placed at fraction t; the frame turns about center, as
    // the world shapes do.
    Math::Point2D InterpolatePoint(const Math::Point2D& p, float t) const;
    // v, an offset from the object's position, carried rigidly along (or back
    // along) fraction k of the frame's motion.
    Math::Point2D MovePointForward(const Math::Vector2D& v, float k) const;
    Math::Point2D MovePointBackward(const Math::Vector2D& v, float k) const;

    // ---- tests the layer runs ----

    void CheckRectangleCollision(DynamicObjectBase& other, uint8_t layerId) override;
    void CheckGeometricCollision(DynamicObjectBase& other, uint8_t layerId) override;
    void CheckStaticCircle(StaticCollisionCircle& circle, uint8_t layerId) override;
    void CheckStaticLineSegment(StaticCollisionLineSegment& segment, uint8_t layerId) override;
    void CheckStaticCircleIdle(StaticCollisionCircle& circle, uint8_t layerId) override;
    void CheckStaticLineSegmentIdle(StaticCollisionLineSegment& segment, uint8_t layerId) override;

    // ---- shape-pair tests of one sub-step, both objects moving ----

    // Sub-step i (from 1) of n, each a share s = 1/n of the frame.
    struct SubStep {
        float s = 1.0f;
        float i = 1.0f;
        int32_t n = 1;
    };
    // One object's side of a sub-step's pair tests: its best time so far (2
    // while it has none), and whether a candidate of that side passed the
    // geometry in the test (the caller clears it before each).
    struct PairSide {
        float time = 2.0f;
        bool hit = false;
    };

    // resultA is this object's side, resultB the other's.
    void CheckLineSegmentsVsLineSegments(DynamicObject& other, uint8_t layerId, const SubStep& step,
                                         PairSide& resultA, PairSide& resultB);
    void CheckLineSegmentsVsCircles(DynamicObject& other, uint8_t layerId, const SubStep& step,
                                    PairSide& resultA, PairSide& resultB);
    void CheckCirclesVsCircles(DynamicObject& other, uint8_t layerId, const SubStep& step,
                               PairSide& resultA, PairSide& resultB);

    // ---- this object moving, the other at rest; true when a contact was recorded ----

    bool CheckLineSegmentsVsRestingLineSegments(DynamicObject& other, uint8_t layerId, float s,
                                                float i, float& t);
    bool CheckLineSegmentsVsRestingCircles(DynamicObject& other, uint8_t layerId, float s, float i,
                                           float& t);
    bool CheckCirclesVsRestingLineSegments(DynamicObject& other, uint8_t layerId, float s, float i,
                                           float& t);
    bool CheckCirclesVsRestingCircles(DynamicObject& other, uint8_t layerId, float s, float i,
                                      float& t);

    // ---- neither moving; every intersecting shape pair is recorded on both ----

    bool CheckLineSegmentsVsLineSegmentsIdle(DynamicObject& other, uint8_t layerId);
    bool CheckLineSegmentsVsCirclesIdle(DynamicObject& other, uint8_t layerId);
    bool CheckCirclesVsLineSegmentsIdle(DynamicObject& other, uint8_t layerId);
    bool CheckCirclesVsCirclesIdle(DynamicObject& other, uint8_t layerId);

    // ---- file form ----

    void Write(Core::File& file) const override;
    // Refuses records whose counts or values the object cannot hold.
    bool Read(Core::File& file) override;

    static DynamicObjectBase* MakeForRead();

    // ---- state beyond the base ----

    Math::Point2D stepPosition;        // position at the end of the sub-step under test
    Math::Vector2D spareVector;        // kept, copied and saved only
    float spareValue;                  // kept, copied and saved only
    Math::Vector2D stepPositionDelta;  // positionDelta / interpolationSteps
    float stepOrientationDelta;
    // The current frame's shapes for the current flips (not owned).
    std::vector<Math::LineSegment2D*> localLineSegments;
    std::vector<Math::Circle2D*> localCircles;
    std::vector<Math::Point2D*> localHotSpots;
    QuillRect stepBoundingRectangle;

    // Shapes of each kind that this frame's tests walk: the frame's count,
    // bounded by the lists that hold them. Set by Update.
    size_t lineSegmentCount;
    size_t circleCount;
    size_t hotSpotCount;

private:
    void InitialiseMembers();
    void CopySettings(const DynamicObject& other);
    // A local point turned by `degrees` about center, at position `at`: the
    // one placement rule of world shapes and interpolated points.
    Math::Point2D Place(const Math::Point2D& p, const Math::Point2D& at, float degrees) const;
    float Radius(size_t k) const;
    int32_t LineSegmentUserId(size_t k) const;
    int32_t CircleUserId(size_t k) const;
    // Start of sub-step i (fraction t0): the old world shape in sub-step 1.
    Math::LineSegment2D StartSegment(size_t k, float i, float t0) const;
    Math::Point2D StartCenter(size_t k, float i, float t0) const;
    // Places circle k where it is at the end of sub-step i (fraction t1) in
    // stepCircles; gives its centre at the start and end of the sub-step and
    // returns its radius.
    float StepCircle(size_t k, float i, float t0, float t1, Math::Point2D& start,
                     Math::Point2D& end);
    Math::LineSegment2D PlaceSegment(size_t k, float t) const;
    // The steps of CheckStaticLineSegment: one sub-step of segment j, or of
    // circle j, against the static segment.
    struct StaticSegmentStep;
    struct MovingSegment;
    void SweepSegmentPastStatic(const StaticSegmentStep& step, size_t j);
    void SweepCirclePastStatic(const StaticSegmentStep& step, size_t j);
    // The steps of CheckLineSegmentsVsCircles: what the sub-step shares, and
    // one of this object's segments against one of the other's circles.
    struct SegmentCircleStep;
    struct SegmentCirclePair;
    // The steps of CheckLineSegmentsVsRestingLineSegments: what the
    // sub-step shares, and one of this object's segments against one of the
    // resting object's.
    struct RestingSegmentStep;
    struct RestingSegmentPair;
    // The steps of CheckStaticCircle: one sub-step of segment j, or of
    // circle j, against the static circle.
    struct StaticCircleStep;
    void SweepSegmentPastStaticCircle(const StaticCircleStep& step, size_t j);
    void SweepCirclePastStaticCircle(const StaticCircleStep& step, size_t j);
    // True when no shape of an object that moves without turning can come
    // near the static segment this frame: the sweep would find nothing.
    bool OutOfReach(const Math::LineSegment2D& S) const;
    // The poses a sweep of N sub-steps that finds nothing leaves behind.
    void PlaceAtLastSubStep(int32_t N, float h);
};

} // namespace Collision2D
