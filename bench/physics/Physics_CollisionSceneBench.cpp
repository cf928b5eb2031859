// One frame of a game scene, collision pass and physics together, beside
// Box2D on the same scene in the same program: N circles of radius 0.5 m
// covering 10 % of a closed box whose walls are 100 static segments;
// elastic, no friction, random starting velocities. The engine runs at the
// game's settings (150 solver iterations, scale 15 units per metre) in the
// game's frame order: velocity pass, collision pass, contacts built from the
// collision results, positional pass. Box2D steps with 150 velocity and 150
// position iterations. Prints ms per step of both and their ratio (median of
// the repetitions).
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <type_traits>
#include <vector>

#include "collision/Collision_Actor.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_Frame.h"
#include "collision/Collision_StaticShapes.h"
#include "collision/dynamic/Collision_DynamicObject.h"
#include "core/Core_Pointer.h"
#include "physics/Physics_PhysicsEngine.h"

using namespace Collision2D;
using namespace Physics2D;

namespace {

const float kStep = 1.0f / 60.0f;
const float kScale = 15.0f;     // world units per metre
const float kRadius = 0.5f;     // metres
const float kSpeed = 5.0f;      // largest starting speed per axis, m/s
const int kWallSegments = 100;  // 25 per side
const int kIterations = 150;
const int kWarmUpSteps = 30;

struct Lcg {
    uint32_t state = 12345u;
    float Next(float lo, float hi)
    {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * float(state >> 8) / float(1u << 24);
    }
};

// Side of the box in metres so that the circles cover 10 % of it.
float BoxSide(int n)
{
    return std::sqrt(float(n) * 3.14159265f * kRadius * kRadius / 0.1f);
}

// Starting places on a jittered lattice (no two circles overlap) and
// velocities; the same for both engines.
struct Start {
    std::vector<b2Vec2> position, velocity;
    explicit Start(int n)
    {
        const float side = BoxSide(n);
        const int perRow = int(std::ceil(std::sqrt(float(n))));
        const float pitch = side / float(perRow);
        const float slack = pitch - 2.0f * kRadius;
        Lcg random;
        for (int k = 0; k < n; ++k) {
            const float x = pitch * float(k % perRow) + kRadius + random.Next(0.0f, slack);
            const float y = pitch * float(k / perRow) + kRadius + random.Next(0.0f, slack);
            position.push_back(b2Vec2(x, y));
            velocity.push_back(b2Vec2(random.Next(-kSpeed, kSpeed), random.Next(-kSpeed, kSpeed)));
        }
    }
};

// The four walls, each cut into 25 segments, corners listed anticlockwise.
std::vector<std::pair<b2Vec2, b2Vec2>> Walls(float side)
{
    const b2Vec2 corner[5] = {b2Vec2(0, 0), b2Vec2(side, 0), b2Vec2(side, side), b2Vec2(0, side), b2Vec2(0, 0)};
    const int perSide = kWallSegments / 4;
    std::vector<std::pair<b2Vec2, b2Vec2>> walls;
    for (int s = 0; s < 4; ++s) {
        const b2Vec2 a = corner[s], b = corner[s + 1];
        for (int k = 0; k < perSide; ++k) {
            const float t0 = float(k) / float(perSide), t1 = float(k + 1) / float(perSide);
            walls.push_back({a + t0 * (b - a), a + t1 * (b - a)});
        }
    }
    return walls;
}

// ---- The engine: collision layer plus physics world -----------------------

struct EngineScene;

struct Mover {
    EngineScene* scene;
    CollisionId collisionId;
    int32_t bodyId;
};

struct EngineScene {
    CollisionEngine collision;
    PhysicsEngine physics;
    CollisionActor actor;
    std::vector<Mover> movers;
    std::vector<int32_t> moverOfIndex; // collision id's index part -> mover

    explicit EngineScene(int n)
    {
        PhysicsEngine::SetScale(kScale);
        physics.SetAccuracy(kIterations);
        physics.SetContactListUpdate(&BuildContacts);
        physics.SetContactListUpdateData(this);

        const float r = kRadius * kScale;
        CollisionAnimation* animation = new CollisionAnimation();
        CollisionFrame* frame = new CollisionFrame();
        frame->SetBoundingRectangle(QuillRect(r, -r, r, -r), true);
        frame->AddCircle(Math::Point2D(0, 0), r, 1, true);
        animation->AddCollisionFrame(frame);
        actor.AddCollisionAnimation(animation);

        const float side = BoxSide(n) * kScale;
        collision.Clear();
        const uint8_t layer = uint8_t(collision.AddLayer());
        collision.SetLayerGrid(layer, Math::Point2D(-50, -50), int32_t(side) + 100, int32_t(side) + 100, 100);
        for (const auto& w : Walls(side / kScale)) {
            StaticCollisionLineSegment* s = new StaticCollisionLineSegment();
            s->SetLineSegment(new Math::LineSegment2D(Math::Point2D(w.first.x * kScale, w.first.y * kScale),
                                                      Math::Point2D(w.second.x * kScale, w.second.y * kScale)));
            collision.AddObject(s, layer, Math::Point2D(0, 0));
        }

        const Start start(n);
        movers.resize(size_t(n));
        moverOfIndex.assign(65536, -1);
        for (int k = 0; k < n; ++k) {
            const Math::Point2D p(start.position[size_t(k)].x * kScale, start.position[size_t(k)].y * kScale);
            DynamicObject* o = new DynamicObject();
            o->AddCollisionData(&actor, 0, 0);
            o->SetCollisionType(1);
            o->SetCanCollid(0, true);
            Mover& m = movers[size_t(k)];
            m.scene = this;
            m.collisionId = collision.AddObject(o, layer, p);
            o->ResetMotion();
            moverOfIndex[m.collisionId & 0xFFFFu] = k;

            Core::Pointer<RigidBody> body(new RigidBody(MassProperties(1.0f, 0.5f * kRadius * kRadius, Math::Point2D()),
                                                        0, &FollowBody, &KeepCorrectedPose, &m));
            body->SetPosition(Math::Vector2D(p.x, p.y));
            m.bodyId = physics.AddRigidBody(body);
            // Taken in metres per second.
            physics.SetRigidBodyVelocity(m.bodyId, Math::Vector2D(start.velocity[size_t(k)].x, start.velocity[size_t(k)].y));
        }
    }
    ~EngineScene()
    {
        collision.Clear();
        actor.DeleteContents();
    }

    void Step()
    {
        physics.Update(kStep);
        collision.Update(kStep);
        physics.PostCollisionUpdate(kStep);
    }

    // The sprite follows its body after either pass.
    static void FollowBody(RigidBody* body, void* data)
    {
        const Mover* m = static_cast<const Mover*>(data);
        m->scene->collision.SetObjectPosition(m->collisionId, body->GetPosition());
    }
    static void KeepCorrectedPose(RigidBody* body, void* data)
    {
        body->SetPosition(body->GetPosition());
        FollowBody(body, data);
    }

    const Mover* MoverOf(CollisionId id) const
    {
        const int32_t k = moverOfIndex[id & 0xFFFFu];
        return k < 0 ? nullptr : &movers[size_t(k)];
    }

    // The game's contact builder: every sprite record's sub-contacts between
    // the two bodies, every static record on the body alone; elastic, no
    // friction.
    static void BuildContacts(PhysicsEngine* physics, void* data)
    {
        EngineScene* scene = static_cast<EngineScene*>(data);
        for (const Mover& m : scene->movers) {
            const CollisionResults& results = *scene->collision.GetResults(m.collisionId);
            for (int32_t g = 0; g < results.currentDGEO_CNumber; ++g) {
                const DGEO_C& record = results.geometricResults[size_t(g)];
                const Mover* other = scene->MoverOf(record.id);
                if (!other) continue;
                Math::Point2D anchorB = physics->GetRigidBody(other->bodyId)->GetPosition();
                const CollisionResults& theirs = *scene->collision.GetResults(other->collisionId);
                for (int32_t h = 0; h < theirs.currentDGEO_CNumber; ++h)
                    if (scene->MoverOf(theirs.geometricResults[size_t(h)].id) == &m)
                        anchorB = theirs.geometricResults[size_t(h)].contactPosition;
                auto add = [&](const ShapeContact_C& c) {
                    for (uint32_t i = 0; i < c.numberOfIntersectedPoints && i < 4; ++i)
                        physics->AddContact(m.bodyId, other->bodyId,
                                            Core::Pointer<Contact>(new Contact(c.contactPoint[i], c.normal[i],
                                                                               record.contactPosition, anchorB,
                                                                               c.penetrationDistance, 1.0f, 0.0f, true)));
                };
                for (int32_t s = 0; s < record.currentLineSegmentsNumber; ++s) add(record.lineSegments[size_t(s)]);
                for (int32_t s = 0; s < record.currentCirclesNumber; ++s) add(record.circles[size_t(s)]);
            }
            for (int32_t s = 0; s < results.currentLNS_CNumber; ++s) {
                const LNS_C& c = results.staticLineSegmentResults[size_t(s)];
                for (uint32_t i = 0; i < c.numberOfIntersectedPoints && i < 4; ++i)
                    physics->AddContact(m.bodyId, 0,
                                        Core::Pointer<Contact>(new Contact(c.contactPoint[i], c.normal[i],
                                                                           c.contactPosition, Math::Point2D(),
                                                                           c.penetrationDistance, 1.0f, 0.0f, false)));
            }
        }
    }

    double ContactCount() const { return double(physics.GetContacts().size()); }

    // Circles outside the box (tunnelled), and kinetic energy in J.
    void Check(int& outside, double& energy)
    {
        outside = 0;
        energy = 0.0;
        const float side = BoxSide(int(movers.size())) * kScale;
        for (const Mover& m : movers) {
            const Core::Pointer<RigidBody> b = physics.GetRigidBody(m.bodyId);
            const Math::Point2D p = b->GetPosition();
            if (p.x < 0 || p.y < 0 || p.x > side || p.y > side) ++outside;
            const Math::Vector2D v = b->GetVelocity() / kScale;
            energy += 0.5 * (double(v.x) * v.x + double(v.y) * v.y);
        }
    }
};

// ---- Box2D on the same scene ----------------------------------------------

struct Box2DScene {
    b2World world{b2Vec2(0.0f, 0.0f)};
    std::vector<b2Body*> bodies;

    explicit Box2DScene(int n)
    {
        b2BodyDef wallDef;
        b2Body* walls = world.CreateBody(&wallDef);
        for (const auto& w : Walls(BoxSide(n))) {
            b2EdgeShape edge;
            edge.SetTwoSided(w.first, w.second);
            walls->CreateFixture(&edge, 0.0f);
        }
        const Start start(n);
        b2CircleShape circle;
        circle.m_radius = kRadius;
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.density = 1.0f / (3.14159265f * kRadius * kRadius); // mass 1 kg
        fixture.friction = 0.0f;
        fixture.restitution = 1.0f;
        for (int k = 0; k < n; ++k) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = start.position[size_t(k)];
            def.linearVelocity = start.velocity[size_t(k)];
            b2Body* b = world.CreateBody(&def);
            b->CreateFixture(&fixture);
            bodies.push_back(b);
        }
    }

    void Step() { world.Step(kStep, kIterations, kIterations); }

    double ContactCount() const
    {
        int touching = 0;
        for (const b2Contact* c = world.GetContactList(); c; c = c->GetNext())
            touching += c->IsTouching() ? c->GetManifold()->pointCount : 0;
        return touching;
    }

    void Check(int& outside, double& energy)
    {
        outside = 0;
        energy = 0.0;
        const float side = BoxSide(int(bodies.size()));
        for (b2Body* b : bodies) {
            const b2Vec2 p = b->GetPosition();
            if (p.x < 0 || p.y < 0 || p.x > side || p.y > side) ++outside;
            const b2Vec2 v = b->GetLinearVelocity();
            energy += 0.5 * (double(v.x) * v.x + double(v.y) * v.y);
        }
    }
};

// ms per step of every repetition, by (engine?, N).
std::map<std::pair<bool, int>, std::vector<double>> g_runs;
// Kinetic energy and contacts after the last repetition, by (engine?, N).
std::map<std::pair<bool, int>, std::pair<double, double>> g_state;

template <class Scene>
void RunScene(benchmark::State& state)
{
    const int n = int(state.range(0));
    Scene scene(n);
    for (int k = 0; k < kWarmUpSteps; ++k)
        scene.Step();
    int64_t steps = 0;
    for (auto _ : state) {
        scene.Step();
        ++steps;
    }
    int outside = 0;
    double energy = 0.0;
    scene.Check(outside, energy);
    state.counters["outside"] = outside;
    state.counters["energy_J"] = energy;
    state.counters["contacts"] = scene.ContactCount();
    g_state[{std::is_same<Scene, EngineScene>::value, n}] = {energy, scene.ContactCount()};
    (void)steps;
}

void EngineStep(benchmark::State& state)
{
    RunScene<EngineScene>(state);
}
void Box2DStep(benchmark::State& state)
{
    RunScene<Box2DScene>(state);
}

// Records each repetition's ms per step for the ratio table.
class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
            const bool engine = r.run_name.function_name.rfind("EngineStep", 0) == 0;
            const int n = std::stoi(r.run_name.args);
            g_runs[{engine, n}].push_back(r.GetAdjustedCPUTime()); // in ms, the runs' unit
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : 0.5 * (v[m - 1] + v[m]);
}

} // namespace

// A fixed number of steps after a fixed warm-up, so that every repetition
// (and every build) runs the same frames. Engine and Box2D alternate for
// each N so both see the same machine load.
#define SCENE_BENCH(n, steps)                                                                        \
    BENCHMARK(EngineStep)->Arg(n)->Iterations(steps)->Repetitions(5)->Unit(benchmark::kMillisecond); \
    BENCHMARK(Box2DStep)->Arg(n)->Iterations(steps)->Repetitions(5)->Unit(benchmark::kMillisecond)
SCENE_BENCH(100, 2000);
SCENE_BENCH(1000, 300);
SCENE_BENCH(10000, 60);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Collector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\nCircles  engine ms/step  Box2D ms/step  ratio (medians; goal <= 1)   engine energy J, contacts\n");
    for (int n : {100, 1000, 10000}) {
        const auto e = g_runs.find({true, n}), b = g_runs.find({false, n});
        if (e == g_runs.end() || b == g_runs.end()) continue;
        const double em = Median(e->second), bm = Median(b->second);
        const auto st = g_state[{true, n}];
        std::printf("%7d  %14.3f  %13.3f  %5.2f   %.9g, %.0f\n", n, em, bm, em / bm, st.first, st.second);
    }
    return 0;
}
