// The per-frame update of a dynamic object and its swept rectangle test.
#include "collision/dynamic/Collision_DynamicObject.h"

#include <cmath>

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_CollisionEngine.h"
#include "collision/Collision_CollisionFrame.h"

namespace Collision2D {

namespace {

// Points the first count entries of a local list at the chosen variants;
// stops at an entry the frame lacks, so the count never covers an empty one.
template <class Local, class Shape>
size_t SelectVariants(std::vector<Local*>& local, const std::vector<Shape*>& frameShapes, int flip)
{
    if (local.size() < frameShapes.size())
        local.resize(frameShapes.size(), nullptr);
    size_t k = 0;
    for (; k < frameShapes.size(); ++k) {
        const Shape* shape = frameShapes[k];
        Local* v = shape ? shape->Variant(flip) : nullptr;
        if (!v && shape)
            v = shape->Variant(NoFlip);
        if (!v)
            break;
        local[k] = v;
    }
    return k;
}

size_t Smaller(size_t a, size_t b)
{
    return a < b ? a : b;
}

} // namespace

void DynamicObject::Update()
{
    if (!StartUpdate())
        return;

    // One sub-step per unit moved or degree turned, rounded half up, 1 to the
    // engine-wide maximum. A motion that is not a number gets one sub-step.
    const int32_t maximum = CollisionEngine::GetMaximumInterpolationValue();
    const float a = std::fabs(orientationDelta) + 0.5f;
    const float b = positionDelta.Length() + 0.5f;
    const float most = a > b ? a : b;
    if (!(most >= 1.0f))
        interpolationSteps = 1;
    else if (most >= float(maximum))
        interpolationSteps = maximum;
    else
        interpolationSteps = int32_t(most);
    if (interpolationSteps < 1)
        interpolationSteps = 1;
    const float f = 1.0f / float(interpolationSteps);
    stepPositionDelta = positionDelta * f;
    stepOrientationDelta = orientationDelta * f;

    const int flip = FlipVariantOf(flipH, flipV);
    const CollisionFrame& frame = *currentCollisionFrame;
    lineSegmentCount = Smaller(SelectVariants(localLineSegments, frame.lineSegments, flip),
                               oldLineSegments.size());
    circleCount = Smaller(SelectVariants(localCircles, frame.circles, flip), oldCircles.size());
    hotSpotCount = Smaller(SelectVariants(localHotSpots, frame.hotSpots, flip), oldHotSpots.size());
    boundingRectangle = frame.Rectangle(flip);

    // Rectangles turn about the local origin; the grid and pairing use them.
    TransformRect(boundingRectangle, oldBoundingRectangle, oldPosition.x, oldPosition.y,
                  oldOrientation);
    TransformRect(boundingRectangle, currentBoundingRectangle, position.x, position.y, orientation);
    UniteRects(oldBoundingRectangle, currentBoundingRectangle, sweptBoundingRectangle);

    // Shapes turn about center. Only this frame's entries are rewritten.
    const Math::Point2D end = oldPosition + positionDelta;
    const float endOrientation = oldOrientation + orientationDelta;
    for (size_t k = 0; k < lineSegmentCount; ++k) {
        const Math::LineSegment2D& s = *localLineSegments[k];
        oldLineSegments[k]->A = Place(s.A, oldPosition, oldOrientation);
        oldLineSegments[k]->B = Place(s.B, oldPosition, oldOrientation);
        currentLineSegments[k]->A = Place(s.A, position, orientation);
        currentLineSegments[k]->B = Place(s.B, position, orientation);
    }
    for (size_t k = 0; k < circleCount; ++k) {
        const Math::Circle2D& c = *localCircles[k];
        oldCircles[k]->center = Place(c.center, oldPosition, oldOrientation);
        oldCircles[k]->radius = c.radius;
        currentCircles[k]->center = Place(c.center, position, orientation);
        currentCircles[k]->radius = c.radius;
    }
    for (size_t k = 0; k < hotSpotCount; ++k) {
        *oldHotSpots[k] = Place(*localHotSpots[k], oldPosition, oldOrientation);
        *currentHotSpots[k] = Place(*localHotSpots[k], end, endOrientation);
    }
    currentCandidatesNumber = 0;
}

void DynamicObject::ResetMotion()
{
    oldPosition = position;
    oldOrientation = orientation;
    positionDelta = position - oldPosition;
    orientationDelta = orientation - oldOrientation;
    if (currentCollisionFrame)
        TransformRect(currentCollisionFrame->Rectangle(NoFlip), currentBoundingRectangle,
                      position.x, position.y, orientation);
}

void DynamicObject::CheckRectangleCollision(DynamicObjectBase& otherBase, uint8_t layerId)
{
    DynamicObject* other = dynamic_cast<DynamicObject*>(&otherBase);
    if (!other || other == this)
        return;
    DynamicObject& B = *other;
    stepBoundingRectangle = oldBoundingRectangle;
    B.stepBoundingRectangle = B.oldBoundingRectangle;
    const int32_t n = interpolationSteps > B.interpolationSteps ? interpolationSteps
                                                                 : B.interpolationSteps;
    const float d = 1.0f / float(n);
    for (int32_t i = 1; i <= n; ++i) {
        // Each object is placed at fraction t of its own motion, turned about
        // its own origin like its old and current rectangles; the last
        // sub-step is exactly the current pose.
        const float t = i == n ? 1.0f : float(i) * d;
        stepPosition = PositionAt(t);
        B.stepPosition = B.PositionAt(t);
        QuillRect mine, theirs;
        TransformRect(boundingRectangle, mine, stepPosition.x, stepPosition.y, OrientationAt(t));
        TransformRect(B.boundingRectangle, theirs, B.stepPosition.x, B.stepPosition.y,
                      B.OrientationAt(t));
        stepBoundingRectangle = mine;
        B.stepBoundingRectangle = theirs;
        QuillRect overlap;
        if (!IntersectRects(mine, theirs, overlap))
            continue;

        BRECT_C& a = results.rectangleResults[size_t(results.currentBRECT_CNumber)];
        a.rectangleIntersection = overlap;
        a.id = B.CollisionIdIn(layerId);
        a.contactPosition = stepPosition;
        a.contactOrientation = OrientationAt(t);
        a.owner = B.owner;
        BRECT_C& b = B.results.rectangleResults[size_t(B.results.currentBRECT_CNumber)];
        b.rectangleIntersection = overlap;
        b.id = CollisionIdIn(layerId);
        b.contactPosition = B.stepPosition;
        b.contactOrientation = B.OrientationAt(t);
        b.owner = owner;
        results.NextBRECT_C();
        B.results.NextBRECT_C();
        return;
    }
}

} // namespace Collision2D
