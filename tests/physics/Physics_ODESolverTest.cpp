/*
 * Checks the three ODESolver rules (Euler, Heun and fourth-order Runge-Kutta) by stepping small
 * systems once and comparing the state, rate and time against hand-computed values. It also
 * round-trips each solver through save and load, checking that every stored vector comes back and
 * that a loaded solver does not step, because its derivative is not restored. Last, it feeds Load
 * a record whose two vectors differ in length.
 */
#include "PhysicsTestSupport.h"

#include "physics/Physics_ODESolverEuler.h"
#include "physics/Physics_ODESolverHeun.h"
#include "physics/Physics_ODESolverRungeKuttaN4.h"

using namespace Physics2D;

namespace {
// Constant derivative (10, 0, -10), ignoring the input.
void Constant(float, const std::vector<float>&, std::vector<float>& out, RigidBody*) {
    out[0] = 10.0f;
    out[1] = 0.0f;
    out[2] = -10.0f;
}
// dx/dt = x.
void Growth(float, const std::vector<float>& in, std::vector<float>& out, RigidBody*) { out[0] = in[0]; }

// Kind 1 builds Heun, 2 builds the fourth-order solver and any other value builds Euler; the last
// constructor argument is always passed as null here.
Core::Pointer<ODESolver> Make(int kind, ODESolver::Derivative d, const std::vector<float>& s) {
    switch (kind) {
    case 1: return Core::Pointer<ODESolver>(new ODESolverHeun(d, s, nullptr));
    case 2: return Core::Pointer<ODESolver>(new ODESolverRungeKuttaN4(d, s, nullptr));
    default: return Core::Pointer<ODESolver>(new ODESolverEuler(d, s, nullptr));
    }
}
} // namespace

TEST(ODESolver, OneStepOfEachRule) {
    // 6 * 0.166667 is 1.000002, so with the constant derivative the fourth-order step from 1 gives
    // 1 + 10 * 0.1 * w, about 2.000002, not exactly 2.
    const float w = 6.0f * 0.166667f; // the Runge-Kutta weight as kept
    struct Case {
        int kind;
        ODESolver::Derivative derivative;
        std::vector<float> initial;
        std::vector<float> expected;
        float tolerance;
    };
    // For Growth from 1 with h = 0.1, Euler gives 1.1. Heun averages the slopes 1 and 1.1 to get
    // 1.105. The four stages 1, 1.05, 1.0525 and 1.10525, weighted 1-2-2-1 over 6, give about
    // 1.105171.
    const Case cases[] = {
        {0, &Constant, {1, 2, 3}, {2, 2, 2}, 0},
        {1, &Constant, {1, 2, 3}, {2, 2, 2}, 0},
        {2, &Constant, {1, 2, 3}, {1 + 1.0f * w, 2, 3 - 1.0f * w}, 1e-6f},
        {0, &Growth, {1}, {1.1f}, 0},
        {1, &Growth, {1}, {1.105f}, 1e-6f},
        {2, &Growth, {1}, {1.105171f}, 2e-6f},
    };
    for (const Case& c : cases) {
        Core::Pointer<ODESolver> s = Make(c.kind, c.derivative, c.initial);
        s->Step(0.1f);
        ASSERT_EQ(s->GetState().size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR(s->GetState()[i], c.expected[i], c.tolerance) << "kind " << c.kind << " element " << i;
        // After one step, each rule must leave the rate vector equal to the new state, and time
        // must advance by exactly the step.
        EXPECT_EQ(s->GetState(), s->GetRate());
        EXPECT_FLOAT_EQ(s->GetTime(), 0.1f);
    }
    // The kept weight makes the fourth-order step slightly longer than Euler's.
    Core::Pointer<ODESolver> rk = Make(2, &Constant, {1, 2, 3});
    rk->Step(0.1f);
    // With w above 1 the stepped value goes past Euler's exact 2, which is what this comparison
    // pins down.
    EXPECT_GT(rk->GetState()[0], 2.0f);
}

// Each kind steps twice before the round trip, so the saved vectors and time differ from the
// initial ones.
TEST(ODESolver, SaveLoadRestoresEveryVectorAndUnboundSolverDoesNotStep) {
    for (int kind = 0; kind < 3; ++kind) {
        Core::Pointer<ODESolver> s = Make(kind, &Growth, {1.5f, -2, 0.25f});
        s->Step(0.05f);
        s->Step(0.05f);
        Core::Pointer<ODESolver> back = PhysicsTest::RoundTrip(s.Get());
        ASSERT_TRUE(back.Get());
        EXPECT_STREQ(back->GetClassName(), s->GetClassName());
        EXPECT_EQ(back->GetState(), s->GetState());
        EXPECT_EQ(back->GetRate(), s->GetRate());
        EXPECT_EQ(back->GetTime(), s->GetTime());
        if (kind == 1) {
            EXPECT_EQ(static_cast<ODESolverHeun*>(back.Get())->GetPredictor(),
                      static_cast<ODESolverHeun*>(s.Get())->GetPredictor());
        }
        if (kind == 2) {
            for (int i = 1; i <= 4; ++i) {
                EXPECT_EQ(static_cast<ODESolverRungeKuttaN4*>(back.Get())->GetStage(i),
                          static_cast<ODESolverRungeKuttaN4*>(s.Get())->GetStage(i));
            }
        }

        // The derivative is a function pointer and does not come back from the file, so the loaded
        // solver has none; Step must then leave state and time untouched.
        EXPECT_EQ(back->GetDerivative(), nullptr);
        const std::vector<float> before = back->GetState();
        back->Step(0.1f); // not re-bound: nothing happens
        EXPECT_EQ(back->GetState(), before);
        EXPECT_EQ(back->GetTime(), s->GetTime());
    }
}

// The record is written by hand as a count and three floats, a count and two floats, then the
// time, with every value 4 bytes.
TEST(ODESolver, LoadRefusesVectorsOfDifferentLengths) {
    Core::MemoryFile record;
    const unsigned three = 3, two = 2;
    const float v[3] = {1, 2, 3};
    record.Write(&three, 4);
    record.Write(v, 12);
    record.Write(&two, 4);
    record.Write(v, 8);
    const float t = 0.5f;
    record.Write(&t, 4);
    Core::MemoryFile in(record.GetBuffer().GetData(), record.GetBuffer().GetSize());
    ODESolverEuler e;
    e.Load(&in);
    // Mismatched lengths make Load leave the state empty, and binding a derivative afterwards
    // still gives an empty state after a step.
    EXPECT_TRUE(e.GetState().empty());
    e.SetDerivative(&Growth);
    e.Step(0.1f); // must not index past the short vector
    EXPECT_TRUE(e.GetState().empty());
}
