/*
 * Holds the non-virtual part of a dynamic object. It covers defaults and copying, freeing the nine
 * owned world-shape lists, and the start and end of each frame's motion. StartUpdate picks the
 * frame and, when there is one, clears the results and derives the position and orientation
 * deltas. PostUpdate later makes the current pose the old one. AddCandidate keeps a duplicate-free
 * candidate list that grows in steps of 5. A static factory pointer lets layers create objects for
 * reading without knowing the derived type.
 */
#include "collision/Collision_DynamicObjectBase.h"

#include <cstring>

#include "collision/Collision_CollisionActor.h"
#include "core/Core_ScriptObjectRegistry.h"

namespace Collision2D {

// This stays null until SetReadFactory is called. Until then CreateForRead yields null, and the
// layer's array read fails.
DynamicObjectBase::ReadFactory DynamicObjectBase::readFactory = nullptr;

// canCollide starts all zero, so a new object collides with no z level until SetCanCollid is
// called. It starts with 5 candidate entries, matching buffer_Candidates.
DynamicObjectBase::DynamicObjectBase()
    : index(0), zCollision(0), oldOrientation(0.0f), orientation(0.0f), orientationDelta(0.0f),
      interpolationSteps(10), moving(false), updateOnIdle(false), collisionActor(nullptr),
      currentCollisionFrame(nullptr), animationIndex(0), frameIndex(0), flipH(false),
      flipV(false), oldBoundingRectangle(0, 0, 1, 1), currentBoundingRectangle(0, 0, 1, 1),
      sweptBoundingRectangle(0, 0, 1, 1), firstCellColumn(0), lastCellColumn(0),
      firstCellRow(0), lastCellRow(0), candidates(5, 0), buffer_Candidates(5),
      currentCandidatesNumber(0), collisionType(0), collisionThickness(0.0f),
      boundingRectangleCheckingTileMap(true)
{
    kind = KIND_DYNAMIC_OBJECT;
    std::memset(canCollide, 0, sizeof(canCollide));
}

// results is absent from the initializer list, so the copy gets freshly constructed lists, while
// the candidates and cell range are copied from the source.
DynamicObjectBase::DynamicObjectBase(const DynamicObjectBase& other)
    : MainCollisionObject(other), index(0), zCollision(other.zCollision),
      oldPosition(other.oldPosition), position(other.position), center(other.center),
      oldOrientation(other.oldOrientation), orientation(other.orientation),
      positionDelta(other.positionDelta), orientationDelta(other.orientationDelta),
      interpolationSteps(other.interpolationSteps), moving(other.moving),
      updateOnIdle(other.updateOnIdle), collisionActor(nullptr), currentCollisionFrame(nullptr),
      animationIndex(0), frameIndex(0), flipH(false), flipV(false),
      oldBoundingRectangle(0, 0, 1, 1), currentBoundingRectangle(0, 0, 1, 1),
      sweptBoundingRectangle(0, 0, 1, 1), firstCellColumn(other.firstCellColumn),
      lastCellColumn(other.lastCellColumn), firstCellRow(other.firstCellRow),
      lastCellRow(other.lastCellRow), candidates(other.candidates),
      buffer_Candidates(other.buffer_Candidates),
      currentCandidatesNumber(other.currentCandidatesNumber), collisionType(other.collisionType),
      collisionThickness(other.collisionThickness),
      boundingRectangleCheckingTileMap(other.boundingRectangleCheckingTileMap)
{
    kind = KIND_DYNAMIC_OBJECT;
    std::memcpy(canCollide, other.canCollide, sizeof(canCollide));
}

DynamicObjectBase::~DynamicObjectBase()
{
    // The object is removed from the script registry before its owned shapes are freed.
    Core::ScriptObjectRegistry::Forget(this);
    DeleteWorldShapes();
}

namespace {

template <class T>
void DeleteAll(std::vector<T*>& list)
{
    // Each pointer is owned by the list, and the list is emptied afterwards so no deleted pointer
    // stays behind.
    for (T* p : list)
        delete p;
    list.clear();
}

} // namespace

void DynamicObjectBase::DeleteWorldShapes()
{
    DeleteAll(oldLineSegments);
    DeleteAll(currentLineSegments);
    DeleteAll(stepLineSegments);
    DeleteAll(oldCircles);
    DeleteAll(currentCircles);
    DeleteAll(stepCircles);
    DeleteAll(oldHotSpots);
    DeleteAll(currentHotSpots);
    DeleteAll(stepHotSpots);
}

bool DynamicObjectBase::StartUpdate()
{
    currentCollisionFrame =
        collisionActor ? collisionActor->GetFrame(animationIndex, frameIndex) : nullptr;
    // Without a frame the method returns before clearing anything, so the results and motion from
    // the last frame that had one are kept.
    if (!currentCollisionFrame)
        return false;
    results.Clear();
    // A change in either position or orientation counts as moving. For example, a pose held at
    // (0,0) with the orientation going from 10 to 12 gives moving true and an orientation delta of
    // 2.
    moving = position != oldPosition || orientation != oldOrientation;
    positionDelta = position - oldPosition;
    orientationDelta = orientation - oldOrientation;
    return true;
}

void DynamicObjectBase::SetReadFactory(ReadFactory factory)
{
    readFactory = factory;
}

DynamicObjectBase* DynamicObjectBase::CreateForRead()
{
    return readFactory ? readFactory() : nullptr;
}

void DynamicObjectBase::PostUpdate()
{
    oldPosition = position;
    oldOrientation = orientation;
}

void DynamicObjectBase::AddCandidate(int32_t slot)
{
    // This is a linear scan of the used entries, so adding a slot twice stores it once.
    for (int32_t i = 0; i < currentCandidatesNumber; ++i)
        if (candidates[size_t(i)] == slot)
            return;
    // This covers a vector shorter than the used count, which can happen because the stored
    // capacity is tracked apart from the vector.
    if (size_t(currentCandidatesNumber) >= candidates.size())
        candidates.resize(size_t(currentCandidatesNumber) + 1, 0);
    candidates[size_t(currentCandidatesNumber)] = slot;
    ++currentCandidatesNumber;
    // Once the used count reaches the capacity, the capacity grows by 5. For example, the fifth
    // add with capacity 5 raises it to 10 and resizes the vector to 10.
    if (currentCandidatesNumber >= buffer_Candidates) {
        buffer_Candidates += 5;
        candidates.resize(size_t(buffer_Candidates), 0);
    }
}

void DynamicObjectBase::SetCurrentCollisionFrame(int32_t animation, int32_t frame,
                                                 bool flipHorizontal, bool flipVertical)
{
    animationIndex = animation;
    frameIndex = frame;
    flipH = flipHorizontal;
    flipV = flipVertical;
}

void DynamicObjectBase::SetPosition(const Math::Point2D& p)
{
    // Stores the sprite point minus center. SetCenter depends on this relation holding.
    position = p - center;
}

void DynamicObjectBase::SetOldPosition(const Math::Point2D& p)
{
    oldPosition = p - center;
}

void DynamicObjectBase::SetCenter(const Math::Vector2D& c)
{
    // The stored position shifts so that position plus center, the sprite point, stays where it
    // was. For example, with center (2,0) and position (8,0), setting center (4,0) gives position
    // (6,0), and 6 + 4 is still 10.
    position = position + center - c;
    center = c;
}

void DynamicObjectBase::SetCanCollid(uint8_t z, bool value)
{
    // A z of 255 has no entry in canCollide and is ignored.
    if (z < 255)
        canCollide[z] = value ? 1 : 0;
}

} // namespace Collision2D
