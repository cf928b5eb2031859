// Frame cost of the physics world at the game's settings (scale 15, 150
// solver iterations): a velocity pass and a positional pass per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/Core_Pointer.h"
#include "physics/Physics_DragForce.h"
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_JointHinge.h"
#include "physics/Physics_PhysicsEngine.h"

using namespace Physics2D;

namespace {

// Times one frame of the physics engine, an Update followed by a PostCollisionUpdate, for two
// scenes: a pile of boxes whose contacts come from a callback, and a chain of hinged links hanging
// from body 0. Each benchmark builds its own engine, adds its bodies through AddBody and runs its
// setup before the timed loop. Solver rows, and for the pile the contact count, are reported as
// counters once the loop ends.
const float kFrame = 1.0f / 60.0f;
const int kColumnHeight = 10;

void KeepCorrectedPose(RigidBody* body, void*) {
    const Math::Point2D p = body->GetPosition();
    const float degrees = body->GetOrientation();
    body->SetPosition(p);
    body->SetOrientation(degrees);
}

int32_t AddBody(PhysicsEngine& e, Math::Vector2D at, bool drag) {
    // The inertia 1/6 is that of a unit square of mass 1: m(w² + h²)/12 = 2/12.
    Core::Pointer<RigidBody> b(new RigidBody(MassProperties(1, 1.0f / 6.0f, Math::Point2D()), 0, nullptr,
                                             &KeepCorrectedPose, nullptr));
    b->SetPosition(at);
    b->AddForce(Core::Pointer<Force>(new GravityForce()));
    if (drag) b->AddForce(Core::Pointer<Force>(new DragForce(0.1f, 0.1f)));
    return e.AddRigidBody(b);
}

// Unit boxes in columns of ten; every box reports one contact with the box
// under it, or with the ground, as the collision pass would.
struct Pile {
    std::vector<int32_t> ids;
};

// The contacts rely on the order of pile.ids: within a column of ten, entry i-1 is the box
// directly below entry i. So i % 10 == 0 marks a bottom box, which touches the ground (body 0,
// surface at y = 0). Depth is the surface minus the box's bottom, clamped at 0; boxes at their
// start heights give 0, e.g. y 1.5 over y 0.5 gives 1.0 - 1.0.
void PileContacts(PhysicsEngine* e, void* data) {
    const Pile* pile = static_cast<const Pile*>(data);
    for (size_t i = 0; i < pile->ids.size(); ++i) {
        RigidBody* b = e->GetRigidBody(pile->ids[i]).Get();
        const bool onGround = i % kColumnHeight == 0;
        RigidBody* under = onGround ? nullptr : e->GetRigidBody(pile->ids[i - 1]).Get();
        const float bottom = b->GetPosition().y - 0.5f;
        const float surface = under ? under->GetPosition().y + 0.5f : 0.0f;
        const float depth = surface - bottom;
        e->AddContact(pile->ids[i], under ? pile->ids[i - 1] : 0,
                      Core::Pointer<Contact>(new Contact(Math::Point2D(b->GetPosition().x, bottom), Math::Vector2D(0, 1),
                                                         b->GetPosition(), under ? under->GetPosition() : Math::Point2D(),
                                                         depth > 0 ? depth : 0.0f, 0.0f, 0.5f, under != nullptr)));
    }
}

void BM_RestingPile(benchmark::State& state) {
    PhysicsEngine::SetScale(15);
    PhysicsEngine engine;
    engine.SetAccuracy(150);
    Pile pile;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        // Box i goes in column i / 10 at height i % 10. For example, i = 23 gives x = 3.0 and y =
        // 3.5, so columns 1.5 apart leave a 0.5 gap between unit boxes.
        const float x = 1.5f * static_cast<float>(i / kColumnHeight);
        const float y = 0.5f + static_cast<float>(i % kColumnHeight);
        pile.ids.push_back(AddBody(engine, {x, y}, true));
    }
    engine.SetContactListUpdate(&PileContacts);
    engine.SetContactListUpdateData(&pile);
    for (int i = 0; i < 5; ++i) { // settle into the steady contact count
        engine.Update(kFrame);
        engine.PostCollisionUpdate(kFrame);
    }
    for (auto _ : state) {
        engine.Update(kFrame);
        engine.PostCollisionUpdate(kFrame);
    }
    state.counters["contacts"] = static_cast<double>(engine.GetContacts().size());
    state.counters["rows"] = static_cast<double>(engine.GetSolver().GetRowCount());
    state.SetComplexityN(n);
}
// Complexity() fits the timings over n = 100, 1000 and 10000, using the n passed to
// SetComplexityN.
BENCHMARK(BM_RestingPile)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_HingeChain(benchmark::State& state) {
    PhysicsEngine::SetScale(15);
    PhysicsEngine engine;
    engine.SetAccuracy(150);
    const int n = static_cast<int>(state.range(0));
    int32_t previous = 0; // the static body holds the first link
    for (int i = 0; i < n; ++i) {
        // Link i is centred at i + 0.5, and its hinge at x = i joins it to the link before it. The
        // first hinge, at 0, joins it to body 0.
        const int32_t id = AddBody(engine, {static_cast<float>(i) + 0.5f, 0}, false);
        engine.AddJoint(id, previous,
                        Core::Pointer<Joint>(new JointHinge(Math::Point2D(static_cast<float>(i), 0), 60, 0.5f)));
        previous = id;
    }
    uint32_t rows = 0;
    for (auto _ : state) {
        engine.Update(kFrame);
        // This is sampled after Update and before PostCollisionUpdate, so the counter keeps the
        // value from the final timed frame.
        rows = engine.GetSolver().GetRowCount();
        engine.PostCollisionUpdate(kFrame);
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.SetComplexityN(n);
}
BENCHMARK(BM_HingeChain)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
