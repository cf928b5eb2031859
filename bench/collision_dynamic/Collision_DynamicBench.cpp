// One collision pass over N moving circles of radius 10 in a 2000 x 2000
// layer (cells of 100) that also holds 100 static line segments.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_CollisionEngine.h"
#include "collision/Collision_CollisionFrame.h"
#include "collision/Collision_StaticShapes.h"
#include "collision/dynamic/Collision_DynamicObject.h"

using namespace Collision2D;

namespace {

// A small fixed generator so every run sees the same world.
struct Lcg {
    uint32_t state = 12345u;
    float Next(float lo, float hi)
    {
        // The state wraps modulo 2^32. Its top 24 bits divided by 2^24 give a fraction in [0, 1),
        // so Next returns values from lo up to but never reaching hi.
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * float(state >> 8) / float(1u << 24);
    }
};

// The position and velocity vectors run parallel to ids: entry k belongs to the object with
// ids[k].
struct World {
    CollisionEngine engine;
    CollisionActor actor;
    std::vector<CollisionId> ids;
    std::vector<Math::Point2D> position, velocity;
    Lcg random;

    explicit World(int n)
    {
        CollisionAnimation* animation = new CollisionAnimation();
        CollisionFrame* frame = new CollisionFrame();
        // All objects share one frame: a 20 x 20 bounding box and a circle of radius 10 at the
        // object's origin.
        frame->SetBoundingRectangle(QuillRect(10, -10, 10, -10), true);
        frame->AddCircle(Math::Point2D(0, 0), 10.0f, 1, true);
        animation->AddCollisionFrame(frame);
        actor.AddCollisionAnimation(animation);

        const uint8_t layer = uint8_t(engine.AddLayer());
        engine.SetLayerGrid(layer, Math::Point2D(0, 0), 2000, 2000, 100);
        for (int k = 0; k < 100; ++k) {
            const Math::Point2D a(random.Next(0, 2000), random.Next(0, 2000));
            // Each segment ends within 100 units of its first point on each axis.
            const Math::Point2D b(a.x + random.Next(-100, 100), a.y + random.Next(-100, 100));
            StaticCollisionLineSegment* s = new StaticCollisionLineSegment();
            s->SetLineSegment(new Math::LineSegment2D(a, b));
            engine.AddObject(s, layer, Math::Point2D(0, 0));
        }
        for (int k = 0; k < n; ++k) {
            DynamicObject* o = new DynamicObject();
            o->AddCollisionData(&actor, 0, 0);
            o->SetCollisionType(1);
            o->SetCollisionThickness(2.0f);
            o->SetCanCollid(0, true);
            // Centres start at least 10 units inside the layer, so a radius-10 circle begins
            // within it.
            const Math::Point2D p(random.Next(10, 1990), random.Next(10, 1990));
            ids.push_back(engine.AddObject(o, layer, p));
            o->ResetMotion();
            position.push_back(p);
            velocity.push_back(Math::Point2D(random.Next(-8, 8), random.Next(-8, 8)));
        }
    }
    // The engine is emptied before the actor's contents are deleted, because every object was
    // given the actor through AddCollisionData.
    ~World()
    {
        engine.Clear();
        actor.DeleteContents();
    }

    // Moves every circle one frame (bouncing off the layer's edges), then runs the pass.
    void Frame()
    {
        for (size_t k = 0; k < ids.size(); ++k) {
            Math::Point2D& p = position[k];
            Math::Point2D& v = velocity[k];
            p = p + v;
            // The position moves before the bounds test, so a circle can overshoot for one frame.
            // For example, x 1985 with v 8 lands on 1993, flips to -8 and returns to 1985 on the
            // next frame.
            if (p.x < 10 || p.x > 1990)
                v.x = -v.x;
            if (p.y < 10 || p.y > 1990)
                v.y = -v.y;
            engine.SetObjectPosition(ids[k], p);
        }
        engine.Update(1.0f / 60.0f);
    }

    // Pairs the grid handed to the narrow phase in the last pass, and the
    // pairs that touched.
    void Count(double& pairs, double& contacts)
    {
        pairs = contacts = 0.0;
        for (CollisionId id : ids) {
            const DynamicObjectBase* o = engine.GetDynamicObject(id);
            pairs += o->currentCandidatesNumber;
            contacts += o->results.currentDGEO_CNumber;
        }
        // Each touching pair is recorded in both objects' results, so halving counts it once.
        contacts /= 2.0;
    }
};

void CollisionPass(benchmark::State& state)
{
    World world(int(state.range(0)));
    // One untimed pass runs first, so the timed loop never measures the very first update.
    world.Frame();
    for (auto _ : state)
        world.Frame();
    // Items are object updates: iterations times N.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    double pairs = 0.0, contacts = 0.0;
    world.Count(pairs, contacts);
    state.counters["pairs"] = pairs;
    state.counters["contacts"] = contacts;
}

} // namespace

BENCHMARK(CollisionPass)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
