/*
 * Holds one frame's collision shapes: a bounding rectangle for each of four flip variants, and
 * lists of line segments, circles and hot spots, where each shape holds its own four variants
 * built when it is added. FlipVariantOf turns a pair of flip flags into the index used for those
 * variants. The frame owns every shape: copying clones them, and DeleteShapes and the destructor
 * free them. Write and Read store the four rectangles and then each list as a count followed by
 * its shapes, in the same order.
 */
#include "collision/Collision_CollisionFrame.h"

#include "collision/Collision_FileIO.h"
#include "core/Core_ScriptObjectRegistry.h"

namespace Collision2D {

using namespace FileIO;

// Both flags give HVFlip, flipH alone gives HFlip, flipV alone gives VFlip, and neither gives
// NoFlip.
int FlipVariantOf(bool flipH, bool flipV)
{
    if (flipH && flipV)
        return HVFlip;
    if (flipH)
        return HFlip;
    if (flipV)
        return VFlip;
    return NoFlip;
}

// The members start empty, so the assignment's DeleteShapes has nothing to free and the clones
// fill fresh lists.
CollisionFrame::CollisionFrame(const CollisionFrame& other) : Core::Base()
{
    *this = other;
}

CollisionFrame& CollisionFrame::operator=(const CollisionFrame& other)
{
    // The self check matters: DeleteShapes would free the other frame's shapes before they could
    // be cloned.
    if (this != &other) {
        DeleteShapes();
        for (int i = 0; i < 4; ++i)
            rectangles[i] = other.rectangles[i];
        // Each clone is a new shape owned by this frame, so the two frames never share pointers
        // and each can delete its own.
        for (const DynamicCollisionLineSegment* s : other.lineSegments)
            lineSegments.push_back(s->Clone());
        for (const DynamicCollisionCircle* c : other.circles)
            circles.push_back(c->Clone());
        for (const DynamicCollisionHotSpot* h : other.hotSpots)
            hotSpots.push_back(h->Clone());
    }
    return *this;
}

CollisionFrame::~CollisionFrame()
{
    // The frame leaves the script object registry before its shapes are freed.
    Core::ScriptObjectRegistry::Forget(this);
    DeleteShapes();
}

void CollisionFrame::DeleteShapes()
{
    for (DynamicCollisionLineSegment* s : lineSegments)
        delete s;
    // Clearing after deleting leaves no freed pointers behind, which operator= needs because it
    // refills the lists.
    lineSegments.clear();
    for (DynamicCollisionCircle* c : circles)
        delete c;
    circles.clear();
    for (DynamicCollisionHotSpot* h : hotSpots)
        delete h;
    hotSpots.clear();
}

void CollisionFrame::SetBoundingRectangle(const QuillRect& r, bool computeFlips)
{
    rectangles[NoFlip] = r;
    if (!computeFlips) {
        // Without flips, every variant is the same rectangle.
        rectangles[HVFlip] = rectangles[HFlip] = rectangles[VFlip] = r;
        return;
    }
    // Mirroring negates and swaps each flipped pair of edges so the low edge stays below the high
    // one: a rectangle with x from -2 to 6 covers -6 to 2 in HFlip, with y unchanged.
    rectangles[HVFlip] = QuillRect(-r.bottom, -r.right, -r.left, -r.top);
    rectangles[HFlip] = QuillRect(r.top, -r.right, -r.left, r.bottom);
    rectangles[VFlip] = QuillRect(-r.bottom, r.left, r.right, -r.top);
}

void CollisionFrame::AddLineSegment(const Math::Point2D& a, const Math::Point2D& b, int32_t userId,
                                    bool computeFlips)
{
    // The frame owns the new segment and all four of its lines, which are separate allocations
    // even when they are equal.
    DynamicCollisionLineSegment* s = new DynamicCollisionLineSegment();
    s->lineSegmentNoFlip = new Math::LineSegment2D(a, b);
    if (computeFlips) {
        // A mirror in one axis reverses the segment's facing, so those two
        // variants swap their end points to keep the front outward. The HV
        // variant is a half turn, which keeps the facing: no swap there.
        s->lineSegmentHVFlip = new Math::LineSegment2D(Math::Point2D(-a.x, -a.y), Math::Point2D(-b.x, -b.y));
        s->lineSegmentHFlip = new Math::LineSegment2D(Math::Point2D(-b.x, b.y), Math::Point2D(-a.x, a.y));
        s->lineSegmentVFlip = new Math::LineSegment2D(Math::Point2D(b.x, -b.y), Math::Point2D(a.x, -a.y));
    } else {
        s->lineSegmentHVFlip = new Math::LineSegment2D(a, b);
        s->lineSegmentHFlip = new Math::LineSegment2D(a, b);
        s->lineSegmentVFlip = new Math::LineSegment2D(a, b);
    }
    s->SetUserId(userId);
    lineSegments.push_back(s);
}

void CollisionFrame::AddCircle(const Math::Point2D& c, float radius, int32_t userId,
                               bool computeFlips)
{
    DynamicCollisionCircle* s = new DynamicCollisionCircle();
    // The radius is kept and only the center is mirrored: center (3, 4) becomes (-3, 4) for HFlip,
    // (3, -4) for VFlip and (-3, -4) for HVFlip.
    s->circleNoFlip = new Math::Circle2D(c, radius);
    if (computeFlips) {
        s->circleHVFlip = new Math::Circle2D(Math::Point2D(-c.x, -c.y), radius);
        s->circleHFlip = new Math::Circle2D(Math::Point2D(-c.x, c.y), radius);
        s->circleVFlip = new Math::Circle2D(Math::Point2D(c.x, -c.y), radius);
    } else {
        s->circleHVFlip = new Math::Circle2D(c, radius);
        s->circleHFlip = new Math::Circle2D(c, radius);
        s->circleVFlip = new Math::Circle2D(c, radius);
    }
    s->SetUserId(userId);
    circles.push_back(s);
}

void CollisionFrame::AddHotSpot(const Math::Point2D& p, bool computeFlips)
{
    // Hot spots carry no user id, unlike segments and circles.
    DynamicCollisionHotSpot* s = new DynamicCollisionHotSpot();
    s->hotSpotNoFlip = new Math::Point2D(p);
    if (computeFlips) {
        s->hotSpotHVFlip = new Math::Point2D(-p.x, -p.y);
        s->hotSpotHFlip = new Math::Point2D(-p.x, p.y);
        s->hotSpotVFlip = new Math::Point2D(p.x, -p.y);
    } else {
        s->hotSpotHVFlip = new Math::Point2D(p);
        s->hotSpotHFlip = new Math::Point2D(p);
        s->hotSpotVFlip = new Math::Point2D(p);
    }
    hotSpots.push_back(s);
}

void CollisionFrame::Write(Core::File& file) const
{
    // The order must match Read: four rectangles, then each list as an int32 count followed by its
    // shapes.
    for (int i = 0; i < 4; ++i)
        rectangles[i].Write(file);
    PutI32(file, int32_t(lineSegments.size()));
    for (const DynamicCollisionLineSegment* s : lineSegments)
        s->Write(file);
    PutI32(file, int32_t(circles.size()));
    for (const DynamicCollisionCircle* c : circles)
        c->Write(file);
    PutI32(file, int32_t(hotSpots.size()));
    for (const DynamicCollisionHotSpot* h : hotSpots)
        h->Write(file);
}

namespace {

template <class T>
bool ReadShapes(Core::File& file, std::vector<T*>& list, uint32_t bytesEach)
{
    uint32_t n = 0;
    // GetCount gets the byte size of one stored shape along with the count to read; when it fails,
    // nothing is added.
    if (!GetCount(file, n, bytesEach))
        return false;
    for (uint32_t i = 0; i < n; ++i) {
        T* shape = new T();
        // A shape that fails to read is deleted here, while shapes read before it stay in the
        // list.
        if (!shape->Read(file)) {
            delete shape;
            return false;
        }
        list.push_back(shape);
    }
    return true;
}

} // namespace

bool CollisionFrame::Read(Core::File& file)
{
    // The rectangles are overwritten in place one by one, so a failure leaves the earlier ones
    // already replaced.
    for (int i = 0; i < 4; ++i)
        if (!rectangles[i].Read(file))
            return false;
    // The && chain reads the lists in Write's order and stops at the first failure; shapes are
    // appended to whatever the lists already hold.
    return ReadShapes(file, lineSegments, 68) && ReadShapes(file, circles, 52) &&
           ReadShapes(file, hotSpots, 32);
}

} // namespace Collision2D
