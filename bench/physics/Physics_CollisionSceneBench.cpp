// One frame of a game scene, collision pass and physics together, beside
// its peers on the same scene in the same program: N circles of radius 0.5 m
// covering 10 % of a closed box whose walls are 100 static segments, with
// free wall segments standing inside it (one per 50 circles, each one lattice
// pitch long); elastic, no friction, random starting velocities. The engine
// runs at the game's settings (150 solver iterations, scale 15 units per
// metre) in the game's frame order: velocity pass, collision pass, contacts
// built from the collision results, positional pass. The peers run at their
// usual settings: Box2D with 8 velocity and 3 position iterations, Chipmunk 7
// with its default 10; Box2D also runs at the game's 150 and 150.
//
// Every round steps each peer in turn on a fresh scene, so one round's
// figures see the same machine load; the table gives the medians over the
// rounds of each peer's thread CPU time per step and of the ratios taken
// within each round.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>
#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_CollisionEngine.h"
#include "collision/Collision_CollisionFrame.h"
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
const int kCirclesPerFreeWall = 50;
const int kRounds = 5;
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

// Circles per row of the starting lattice.
int LatticeSide(int n)
{
    return int(std::ceil(std::sqrt(float(n))));
}

// Starting places on a jittered lattice (no two circles overlap) and
// velocities; the same for both engines.
struct Start {
    std::vector<b2Vec2> position, velocity;
    explicit Start(int n)
    {
        const float side = BoxSide(n);
        const int perRow = LatticeSide(n);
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

// The four walls, each cut into 25 segments, corners listed anticlockwise
// (the engine's segments stop what moves against their left side), then the
// free walls: each on an edge of the starting lattice, where no circle
// starts, listed once; the engine takes each of them both ways round.
struct Walls {
    std::vector<std::pair<b2Vec2, b2Vec2>> box, inside;
    explicit Walls(int n)
    {
        const float side = BoxSide(n);
        const b2Vec2 corner[5] = {b2Vec2(0, 0), b2Vec2(side, 0), b2Vec2(side, side), b2Vec2(0, side),
                                  b2Vec2(0, 0)};
        const int perSide = kWallSegments / 4;
        for (int s = 0; s < 4; ++s) {
            const b2Vec2 a = corner[s], b = corner[s + 1];
            for (int k = 0; k < perSide; ++k) {
                const float t0 = float(k) / float(perSide), t1 = float(k + 1) / float(perSide);
                box.push_back({a + t0 * (b - a), a + t1 * (b - a)});
            }
        }
        const int perRow = LatticeSide(n);
        const float pitch = side / float(perRow);
        Lcg random;
        random.state = 777u;
        for (int k = 0; k < std::max(1, n / kCirclesPerFreeWall); ++k) {
            // Inner lattice lines only, so no free wall lies on the box.
            const int line = 1 + int(random.Next(0.0f, float(perRow - 1) - 0.001f));
            const int cell = int(random.Next(0.0f, float(perRow) - 0.001f));
            const bool vertical = random.Next(0.0f, 1.0f) < 0.5f;
            const b2Vec2 a = vertical ? b2Vec2(pitch * float(line), pitch * float(cell))
                                      : b2Vec2(pitch * float(cell), pitch * float(line));
            const b2Vec2 b = vertical ? b2Vec2(a.x, a.y + pitch) : b2Vec2(a.x + pitch, a.y);
            inside.push_back({a, b});
        }
    }
};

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
        auto addWall = [&](b2Vec2 a, b2Vec2 b) {
            StaticCollisionLineSegment* s = new StaticCollisionLineSegment();
            s->SetLineSegment(new Math::LineSegment2D(Math::Point2D(a.x * kScale, a.y * kScale),
                                                      Math::Point2D(b.x * kScale, b.y * kScale)));
            collision.AddObject(s, layer, Math::Point2D(0, 0));
        };
        const Walls walls(n);
        for (const auto& w : walls.box)
            addWall(w.first, w.second);
        for (const auto& w : walls.inside) {
            addWall(w.first, w.second);
            addWall(w.second, w.first);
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

template <int kVelocityIterations, int kPositionIterations>
struct Box2DScene {
    b2World world{b2Vec2(0.0f, 0.0f)};
    std::vector<b2Body*> bodies;

    explicit Box2DScene(int n)
    {
        b2BodyDef wallDef;
        b2Body* walls = world.CreateBody(&wallDef);
        const Walls all(n);
        for (const auto* list : {&all.box, &all.inside})
            for (const auto& w : *list) {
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

    void Step() { world.Step(kStep, kVelocityIterations, kPositionIterations); }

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

// ---- Chipmunk 7 on the same scene ----------------------------------------

struct ChipmunkScene {
    cpSpace* space = cpSpaceNew();
    std::vector<cpBody*> bodies;
    std::vector<cpShape*> shapes;

    explicit ChipmunkScene(int n)
    {
        // Gravity zero and 10 iterations are its defaults.
        cpBody* ground = cpSpaceGetStaticBody(space);
        const Walls all(n);
        for (const auto* list : {&all.box, &all.inside})
            for (const auto& w : *list) {
                cpShape* s = cpSegmentShapeNew(ground, cpv(w.first.x, w.first.y), cpv(w.second.x, w.second.y), 0.0);
                cpShapeSetElasticity(s, 1.0);
                cpShapeSetFriction(s, 0.0);
                shapes.push_back(cpSpaceAddShape(space, s));
            }
        const Start start(n);
        for (int k = 0; k < n; ++k) {
            cpBody* b = cpSpaceAddBody(space, cpBodyNew(1.0, cpMomentForCircle(1.0, 0.0, kRadius, cpvzero)));
            cpBodySetPosition(b, cpv(start.position[size_t(k)].x, start.position[size_t(k)].y));
            cpBodySetVelocity(b, cpv(start.velocity[size_t(k)].x, start.velocity[size_t(k)].y));
            cpShape* s = cpCircleShapeNew(b, kRadius, cpvzero);
            cpShapeSetElasticity(s, 1.0);
            cpShapeSetFriction(s, 0.0);
            shapes.push_back(cpSpaceAddShape(space, s));
            bodies.push_back(b);
        }
    }
    ~ChipmunkScene()
    {
        for (cpShape* s : shapes) {
            cpSpaceRemoveShape(space, s);
            cpShapeFree(s);
        }
        for (cpBody* b : bodies) {
            cpSpaceRemoveBody(space, b);
            cpBodyFree(b);
        }
        cpSpaceFree(space);
    }
    ChipmunkScene(const ChipmunkScene&) = delete;
    ChipmunkScene& operator=(const ChipmunkScene&) = delete;

    void Step() { cpSpaceStep(space, kStep); }

    double ContactCount() const
    {
        // Each arbiter once, from its first body.
        struct Count {
            cpBody* body;
            int points;
        };
        Count count{nullptr, 0};
        for (cpBody* b : bodies) {
            count.body = b;
            cpBodyEachArbiter(
                b,
                [](cpBody*, cpArbiter* arbiter, void* data) {
                    Count* c = static_cast<Count*>(data);
                    cpBody *first, *second;
                    cpArbiterGetBodies(arbiter, &first, &second);
                    if (first == c->body || cpBodyGetType(second) == CP_BODY_TYPE_STATIC)
                        c->points += cpArbiterGetCount(arbiter);
                },
                &count);
        }
        return count.points;
    }

    void Check(int& outside, double& energy)
    {
        outside = 0;
        energy = 0.0;
        const double side = BoxSide(int(bodies.size()));
        for (cpBody* b : bodies) {
            const cpVect p = cpBodyGetPosition(b);
            if (p.x < 0 || p.y < 0 || p.x > side || p.y > side) ++outside;
            const cpVect v = cpBodyGetVelocity(b);
            energy += 0.5 * (v.x * v.x + v.y * v.y);
        }
    }
};

// ---- Rounds and the table ------------------------------------------------

enum Peer { kEngine, kBox2DUsual, kChipmunk, kBox2DGame, kPeers };
const char* const kPeerNames[kPeers] = {"Engine", "Box2D_8_3", "Chipmunk_10", "Box2D_150_150"};

// Thread CPU ms per step, by (peer, N), one entry per round in round order.
std::map<std::pair<int, int>, std::vector<double>> g_runs;
// Kinetic energy and contacts after the last round, by (peer, N).
std::map<std::pair<int, int>, std::pair<double, double>> g_state;

double ThreadMs()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

template <class Scene, int kPeer>
void RunScene(benchmark::State& state)
{
    const int n = int(state.range(0));
    Scene scene(n);
    for (int k = 0; k < kWarmUpSteps; ++k)
        scene.Step();
    int64_t steps = 0;
    const double start = ThreadMs();
    for (auto _ : state) {
        scene.Step();
        ++steps;
    }
    const double ms = ThreadMs() - start;
    if (steps > 0)
        g_runs[{kPeer, n}].push_back(ms / double(steps));
    int outside = 0;
    double energy = 0.0;
    scene.Check(outside, energy);
    state.counters["outside"] = outside;
    state.counters["energy_J"] = energy;
    state.counters["contacts"] = scene.ContactCount();
    g_state[{kPeer, n}] = {energy, scene.ContactCount()};
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : 0.5 * (v[m - 1] + v[m]);
}

// The median over the rounds of the engine's time over the peer's.
double PairedRatio(int peer, int n)
{
    const std::vector<double>& e = g_runs[{kEngine, n}];
    const std::vector<double>& p = g_runs[{peer, n}];
    std::vector<double> ratios;
    for (size_t r = 0; r < e.size() && r < p.size(); ++r)
        ratios.push_back(e[r] / p[r]);
    return ratios.empty() ? 0.0 : Median(ratios);
}

} // namespace

// A fixed number of steps after a fixed warm-up, so that every round (and
// every build) runs the same frames.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const std::pair<int, int> sizes[] = {{100, 2000}, {1000, 300}, {10000, 60}};
    const benchmark::internal::Function* run[kPeers] = {
        &RunScene<EngineScene, kEngine>, &RunScene<Box2DScene<8, 3>, kBox2DUsual>,
        &RunScene<ChipmunkScene, kChipmunk>, &RunScene<Box2DScene<kIterations, kIterations>, kBox2DGame>};
    for (int round = 1; round <= kRounds; ++round)
        for (const auto& size : sizes)
            for (int peer = 0; peer < kPeers; ++peer)
                benchmark::RegisterBenchmark((std::string(kPeerNames[peer]) + "/round:" + std::to_string(round)).c_str(),
                                             run[peer])
                    ->Arg(size.first)
                    ->Iterations(size.second)
                    ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nThread CPU ms per step, medians of %d rounds; ratios are the engine's time over the peer's,\n"
                "paired within each round (goals: <= 0.80 against Box2D 8+3 at 1,000 and 10,000)\n",
                kRounds);
    std::printf("Circles  engine  Box2D 8+3  Chipmunk 10  Box2D 150+150   /Box2D 8+3  /Chipmunk  /Box2D 150"
                "   engine energy J, contacts\n");
    for (const auto& size : sizes) {
        const int n = size.first;
        if (g_runs[{kEngine, n}].empty()) continue;
        double ms[kPeers];
        for (int peer = 0; peer < kPeers; ++peer) {
            const std::vector<double>& runs = g_runs[{peer, n}];
            ms[peer] = runs.empty() ? 0.0 : Median(runs);
        }
        const auto st = g_state[{kEngine, n}];
        std::printf("%7d  %6.3f  %9.3f  %11.3f  %13.3f   %10.2f  %9.2f  %10.2f   %.9g, %.0f\n", n, ms[kEngine],
                    ms[kBox2DUsual], ms[kChipmunk], ms[kBox2DGame], PairedRatio(kBox2DUsual, n),
                    PairedRatio(kChipmunk, n), PairedRatio(kBox2DGame, n), st.first, st.second);
    }
    return 0;
}
