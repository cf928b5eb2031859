#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "collision/Collision_MainCollisionObject.h"
#include "collision/Collision_QuillRect.h"
#include "collision/Collision_CollisionResults.h"
#include "math/Math_Circle2D.h"
#include "math/Math_LineSegment2D.h"
#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"

namespace Core {
class File;
}

namespace Collision2D {

class CollisionActor;
class CollisionFrame;
class StaticCollisionCircle;
class StaticCollisionLineSegment;

// The collision state of one sprite as the layers, the engine and the tile
// maps see it: pose, motion, the selected frame and its world shapes, the
// pairing settings, the grid range, the candidates and the results.
//
// The swept tests and the per-frame update live in the derived
// Collision2D::DynamicObject, which implements the pure operations below.
// A layer stores every dynamic object through this base and creates one for
// reading through the factory that the derived class registers.
//
// What the layer relies on after Update: currentCollisionFrame (null keeps
// the object out of the pass; take it from CollisionActor::GetFrame, which
// is null for indices the actor does not have), moving, the three world
// rectangles, the old and current world shapes, cleared results and no
// candidates. The sub-step bound is CollisionEngine's
// GetMaximumInterpolationValue; a value read from a file goes through its
// setter so that it never drops below 2.
class DynamicObjectBase : public MainCollisionObject {
public:
    DynamicObjectBase();
    // Copies the pose, motion and settings; the copy is in no layer (index
    // 0), has fresh results, no candidates, no actor and empty world lists:
    // the derived copy attaches the source's actor and then copies the
    // animation and frame indices and flips.
    DynamicObjectBase(const DynamicObjectBase& other);
    DynamicObjectBase& operator=(const DynamicObjectBase&) = delete;
    // Deletes the shapes of the world lists.
    virtual ~DynamicObjectBase();

    // ---- implemented by the derived class ----

    // Per-frame update of the pass: selects the frame, clears the results,
    // works out the motion, the rectangles and the world shapes, and empties
    // the candidates. With no frame it leaves everything else alone.
    virtual void Update() = 0;
    virtual void CheckRectangleCollision(DynamicObjectBase& other, uint8_t layerId) = 0;
    virtual void CheckGeometricCollision(DynamicObjectBase& other, uint8_t layerId) = 0;
    virtual void CheckStaticCircle(StaticCollisionCircle& circle, uint8_t layerId) = 0;
    virtual void CheckStaticLineSegment(StaticCollisionLineSegment& segment, uint8_t layerId) = 0;
    virtual void CheckStaticCircleIdle(StaticCollisionCircle& circle, uint8_t layerId) = 0;
    virtual void CheckStaticLineSegmentIdle(StaticCollisionLineSegment& segment, uint8_t layerId) = 0;
    // A new object copy-constructed from this one.
    virtual DynamicObjectBase* Clone() const = 0;
    virtual void Write(Core::File& file) const = 0;
    // Fills an object made by the reading factory; false on a damaged record.
    virtual bool Read(Core::File& file) = 0;
    // Drops the world shapes and attaches another actor.
    virtual void SetCollisionActor(CollisionActor* actor, int32_t animation, int32_t frame) = 0;

    // ---- reading factory ----

    typedef DynamicObjectBase* (*ReadFactory)();
    // The derived class registers the maker of its member-only objects.
    static void SetReadFactory(ReadFactory factory);
    // A new object ready for Read, or null when no maker is registered.
    static DynamicObjectBase* CreateForRead();

    // ---- simple state operations ----

    void PostUpdate();
    // Appends a slot unless it is among the used entries; keeps one free entry.
    void AddCandidate(int32_t slot);
    int32_t GetCandidatesNumber() const { return currentCandidatesNumber; }
    int32_t GetCandidate(int32_t i) const { return candidates[size_t(i)]; }
    // Taken by the next Update.
    void SetCurrentCollisionFrame(int32_t animation, int32_t frame, bool flipHorizontal,
                                  bool flipVertical);

    // Stores 254 for 255 (-1): canCollide has no entry for 255.
    void SetZCollision(uint8_t z) { zCollision = z > 254 ? 254 : z; }
    uint8_t GetZCollision() const { return zCollision; }
    // The id that names this object in layer `layer`.
    CollisionId CollisionIdIn(uint8_t layer) const
    {
        return EncodeCollisionId(kDynamicObjectBase + uint32_t(index), layer, zCollision);
    }
    void SetPosition(const Math::Point2D& p);
    void SetOldPosition(const Math::Point2D& p);
    void SetOrientation(float degrees) { orientation = degrees; }
    void SetOldOrientation(float degrees) { oldOrientation = degrees; }
    void SetCenter(const Math::Vector2D& c);
    Math::Vector2D GetCenter() const { return center; }
    void SetUpdateOnIdle(bool v) { updateOnIdle = v; }
    bool GetUpdateOnIdle() const { return updateOnIdle; }
    void SetCollisionType(uint8_t t) { collisionType = t; }
    uint8_t GetCollisionType() const { return collisionType; }
    void SetCollisionThickness(float t) { collisionThickness = t; }
    float GetCollisionThickness() const { return collisionThickness; }
    // Entries exist for z 0 to 254; 255 reads false and is not written.
    void SetCanCollid(uint8_t z, bool value);
    bool GetCanCollid(uint8_t z) const { return z < 255 && canCollide[z] != 0; }
    void SetBoundingRectangleCheckingTileMap(bool v) { boundingRectangleCheckingTileMap = v; }
    bool GetBoundingRectangleCheckingTileMap() const { return boundingRectangleCheckingTileMap; }
    CollisionResults* GetResults() { return &results; }
    CollisionFrame* GetCurrentCollisionFrame() const { return currentCollisionFrame; }
    QuillRect GetBoundingRectangle() const { return boundingRectangle; }
    QuillRect GetOldBoundingRectangle() const { return oldBoundingRectangle; }
    QuillRect GetCurrentBoundingRectangle() const { return currentBoundingRectangle; }
    const std::vector<Math::LineSegment2D*>& GetCurrentLineSegments() const { return currentLineSegments; }
    const std::vector<Math::Circle2D*>& GetCurrentCircles() const { return currentCircles; }
    const std::vector<Math::Point2D*>& GetCurrentHotSpots() const { return currentHotSpots; }

    // Deletes the shapes of the nine world lists and empties them.
    void DeleteWorldShapes();
    // The start of every Update: selects the current frame and, when there
    // is one, clears the results and takes this frame's motion. False when
    // the object has no frame and so no part in the pass.
    bool StartUpdate();

    // ---- state (names as the layer, the engine and the tile maps use them) ----

    int32_t index;                 // slot in the layer, written by the layer
    uint8_t zCollision;
    Math::Point2D oldPosition;     // pose at fraction 0 of this frame's motion
    Math::Point2D position;        // pose at fraction 1: the sprite's position minus center
    Math::Vector2D center;
    float oldOrientation;
    float orientation;
    Math::Vector2D positionDelta;
    float orientationDelta;
    int32_t interpolationSteps;
    bool moving;
    bool updateOnIdle;

    CollisionActor* collisionActor;         // not owned
    CollisionFrame* currentCollisionFrame;  // null: no part in the pass
    int32_t animationIndex;
    int32_t frameIndex;
    bool flipH;
    bool flipV;

    QuillRect boundingRectangle;          // frame rectangle of the current flips, local
    QuillRect oldBoundingRectangle;       // world, old pose
    QuillRect currentBoundingRectangle;   // world, current pose
    QuillRect sweptBoundingRectangle;     // union of the two

    // World shapes, owned; sized to the actor's largest frame of each kind.
    std::vector<Math::LineSegment2D*> oldLineSegments, currentLineSegments, stepLineSegments;
    std::vector<Math::Circle2D*> oldCircles, currentCircles, stepCircles;
    std::vector<Math::Point2D*> oldHotSpots, currentHotSpots, stepHotSpots;

    uint8_t canCollide[255];
    int32_t firstCellColumn, lastCellColumn, firstCellRow, lastCellRow; // written by the layer

    // Holds at least the used entries; buffer_Candidates is the capacity the
    // growth rule counts with, stored apart so that a read allocates only
    // what the file holds.
    std::vector<int32_t> candidates;
    int32_t buffer_Candidates;
    int32_t currentCandidatesNumber;

    uint8_t collisionType;            // 0 rectangle, 1 geometric shapes
    float collisionThickness;
    CollisionResults results;
    bool boundingRectangleCheckingTileMap;

private:
    static ReadFactory readFactory;
};

} // namespace Collision2D
