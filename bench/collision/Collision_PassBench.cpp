// One collision pass of N moving objects in a 2000 x 2000 layer (cells of
// 100) holding 100 static line segments. The objects are 20 x 20 boxes
// tested by rectangle, drifting a few units per frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_DynamicObjectBase.h"
#include "collision/Collision_CollisionEngine.h"
#include "collision/Collision_CollisionFrame.h"
#include "collision/Collision_StaticShapes.h"

using namespace Collision2D;

namespace {

// The frame update and rectangle test of a box, enough to drive the pass.
class BoxObject : public DynamicObjectBase {
public:
    // Enables collision for entries 0 through 254 of canCollide. Every box shares the same actor,
    // which RunPass deletes, not the box.
    explicit BoxObject(CollisionActor* actor)
    {
        collisionActor = actor;
        for (int z = 0; z < 255; ++z)
            canCollide[z] = 1;
    }
    // Takes the frame's rectangle for the current flip and places it at the old pose and at the
    // current pose. It then joins the two into the swept rectangle and restarts the candidate
    // count at zero each frame. When StartUpdate declines, all of this is skipped and the previous
    // rectangles stay.
    void Update() override
    {
        if (!StartUpdate())
            return;
        boundingRectangle = currentCollisionFrame->Rectangle(FlipVariantOf(flipH, flipV));
        TransformRect(boundingRectangle, oldBoundingRectangle, oldPosition.x, oldPosition.y, oldOrientation);
        TransformRect(boundingRectangle, currentBoundingRectangle, position.x, position.y, orientation);
        UniteRects(oldBoundingRectangle, currentBoundingRectangle, sweptBoundingRectangle);
        currentCandidatesNumber = 0;
    }
    // Writes an overlap into both objects' results, each tagged with the other's id in that layer,
    // so one call records the contact for both boxes.
    void CheckRectangleCollision(DynamicObjectBase& other, uint8_t layerId) override
    {
        QuillRect overlap;
        if (!IntersectRects(currentBoundingRectangle, other.currentBoundingRectangle, overlap))
            return;
        BRECT_C& r = results.rectangleResults[size_t(results.currentBRECT_CNumber)];
        r.id = other.CollisionIdIn(layerId);
        r.rectangleIntersection = overlap;
        results.NextBRECT_C();
        BRECT_C& o = other.results.rectangleResults[size_t(other.results.currentBRECT_CNumber)];
        o.id = CollisionIdIn(layerId);
        o.rectangleIntersection = overlap;
        other.results.NextBRECT_C();
    }
    void CheckGeometricCollision(DynamicObjectBase&, uint8_t) override {}
    void CheckStaticCircle(StaticCollisionCircle&, uint8_t) override {}
    void CheckStaticLineSegment(StaticCollisionLineSegment&, uint8_t) override {}
    void CheckStaticCircleIdle(StaticCollisionCircle&, uint8_t) override {}
    void CheckStaticLineSegmentIdle(StaticCollisionLineSegment&, uint8_t) override {}
    DynamicObjectBase* Clone() const override { return nullptr; }
    void Write(Core::File&) const override {}
    bool Read(Core::File&) override { return false; }
    void SetCollisionActor(CollisionActor*, int32_t, int32_t) override {}

    Math::Vector2D velocity;
};

float Uniform(float lo, float hi)
{
    // rand() & 0x7FFF lies between 0 and 32767, so the result spans lo to hi inclusive: 0 gives
    // lo, 32767 gives hi, and 16384 gives about the midpoint.
    return lo + (hi - lo) * float(std::rand() & 0x7FFF) / 32767.0f;
}

// Objects spread over the whole layer (area 2000), or crowded into one
// corner of side `area`.
void RunPass(benchmark::State& state, float area)
{
    // A fixed seed gives every run and every argument the same segments and the same first boxes.
    std::srand(12345);
    const int n = int(state.range(0));
    CollisionEngine engine;
    engine.Clear();
    const uint32_t layer = engine.AddLayer();
    // The grid is 2000 x 2000 with 100-unit cells, which makes 20 x 20 cells.
    engine.SetLayerGrid(layer, Math::Point2D(0, 0), 2000, 2000, 100);

    CollisionActor* actor = new CollisionActor();
    CollisionAnimation* animation = new CollisionAnimation();
    CollisionFrame* frame = new CollisionFrame();
    frame->SetBoundingRectangle(QuillRect(10, -10, 10, -10), true);
    animation->AddCollisionFrame(frame);
    actor->AddCollisionAnimation(animation);

    for (int i = 0; i < 100; ++i) {
        StaticCollisionLineSegment* s = new StaticCollisionLineSegment();
        const Math::Point2D a(Uniform(0, 2000), Uniform(0, 2000));
        // Each segment's far end is offset up to 150 units on each axis, so a segment may reach
        // beyond the layer.
        s->SetLineSegment(new Math::LineSegment2D(a, Math::Point2D(a.x + Uniform(-150, 150), a.y + Uniform(-150, 150))));
        engine.AddObject(s, uint8_t(layer), Math::Point2D(0, 0));
    }
    std::vector<BoxObject*> boxes;
    for (int i = 0; i < n; ++i) {
        BoxObject* b = new BoxObject(actor);
        b->velocity = Math::Vector2D(Uniform(-3, 3), Uniform(-3, 3));
        // Centres stay 10 units from the edges, so a 20 x 20 box starts inside the area. Setting
        // oldPosition to the placed position makes the first swept rectangle cover no motion.
        engine.AddObject(b, uint8_t(layer), Math::Point2D(Uniform(10, area - 10), Uniform(10, area - 10)));
        b->oldPosition = b->position;
        boxes.push_back(b);
    }

    int64_t contacts = 0;
    for (auto _ : state) {
        for (BoxObject* b : boxes) {
            Math::Point2D p = b->position + b->velocity;
            // The velocity flips when the next step would leave the area, and the box then moves
            // by the flipped velocity. For example, x 12 with vx -3 tests 9, flips to +3 and lands
            // on 15.
            if (p.x < 10 || p.x > area - 10) b->velocity.x = -b->velocity.x;
            if (p.y < 10 || p.y > area - 10) b->velocity.y = -b->velocity.y;
            b->position = b->position + b->velocity;
        }
        engine.Update(1.0f / 60.0f);
        // Adding one box's rectangle contacts to a total that goes to DoNotOptimize keeps the
        // pass's results in use.
        contacts += boxes[0]->results.currentBRECT_CNumber;
    }
    benchmark::DoNotOptimize(contacts);
    state.counters["objects"] = n;
    engine.Clear();
    actor->DeleteContents();
    delete actor;
}

void CollisionPass(benchmark::State& state)
{
    RunPass(state, 2000.0f);
}

// Every object in one 100 x 100 cell: each pair is a candidate.
void CollisionPassCrowded(benchmark::State& state)
{
    // With an area of 100, every centre lies between 10 and 90, inside the first cell.
    RunPass(state, 100.0f);
}

} // namespace

// The arguments are object counts, and times are reported in microseconds per pass.
BENCHMARK(CollisionPass)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(CollisionPassCrowded)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
