#include "PhysicsTestSupport.h"

#include <random>

using namespace Physics2D;
using PhysicsTest::MakeBody;

namespace {
const float kInf = 3.4028235e38f;

// A solver with bodies wired to their slots the way the world does it.
struct Rig {
    ConstraintSolver solver;
    std::vector<Core::Pointer<RigidBody>> bodies;

    void Prepare(uint32_t rows) {
        solver.Prepare(rows, static_cast<uint32_t>(bodies.size()));
        for (size_t k = 0; k < bodies.size(); ++k) bodies[k]->SetSolverSlot(solver.GetBodyAccelerations() + 3 * k);
    }
    void Row(uint32_t i, RigidBody* b1, RigidBody* b2, std::initializer_list<float> jac, float target,
             float lower, float upper) {
        solver.GetRowLinks()[i].body1 = b1;
        solver.GetRowLinks()[i].body2 = b2;
        std::copy(jac.begin(), jac.end(), solver.GetJacobianRow(i));
        solver.GetTarget()[i] = target;
        solver.GetLowerBound()[i] = lower;
        solver.GetUpperBound()[i] = upper;
    }
    ~Rig() {
        for (auto& b : bodies) b->SetSolverSlot(nullptr);
    }
    // The velocity-pass example: body 1 (inverse mass 0.5) at rest under
    // the force (0, -20), body 2 the static body, one row along y, one sweep.
    void WorkedExample() {
        bodies = {MakeBody(2, 1, {0, 0}), MakeBody(0, 0, {0, 0})};
        bodies[0]->SetForce({0, -20});
        solver.SetIterations(1);
        Prepare(1);
        Row(0, bodies[0].Get(), bodies[1].Get(), {0, 1, 0, 0, 0, 0}, 0, -kInf, kInf);
    }
};
} // namespace

class ConstraintSolverTest : public PhysicsTest::Fixture {};

TEST_F(ConstraintSolverTest, WorkedVelocityExampleCancelsGravity) {
    float step = 0.02f;
    PhysicsEngine::SetSimulationStep(step);
    Rig rig;
    rig.WorkedExample();
    rig.solver.Solve();
    EXPECT_FLOAT_EQ(rig.solver.GetRhs()[0], 20.0f);
    EXPECT_FLOAT_EQ(rig.solver.GetLambda()[0], 20.0f);
    EXPECT_EQ(rig.solver.GetWeightedJacobianRow(0)[1], 0.5f);
    EXPECT_EQ(rig.solver.GetJacobianRow(0)[1], 2.0f); // scaled by the diagonal 2
    const float* slot = rig.bodies[0]->GetSolverSlot();
    EXPECT_FLOAT_EQ(slot[1], 10.0f);
    EXPECT_EQ(slot[0], 0.0f);
    EXPECT_EQ(rig.bodies[1]->GetSolverSlot()[1], 0.0f);
}

TEST_F(ConstraintSolverTest, BoundsAndFrictionBox) {
    float step = 0.02f;
    PhysicsEngine::SetSimulationStep(step);
    struct Case {
        float normalTarget; // drives the normal multiplier
        float frictionTarget;
        float scale;
    };
    // The friction row would like far more than its box allows, so it ends
    // on scale x the normal multiplier; a normal row that would pull is 0.
    const Case cases[] = {{0.04f, 100.0f, 0.5f}, {0.0f, 100.0f, 0.5f}, {-0.04f, 100.0f, 0.5f}};
    for (const Case& c : cases) {
        Rig rig;
        rig.bodies = {MakeBody(1, 0, {0, 0}), MakeBody(0, 0, {0, 0})};
        rig.solver.SetIterations(20);
        rig.solver.SetPositionalPass(true);
        rig.Prepare(2);
        RigidBody* a = rig.bodies[0].Get();
        RigidBody* s = rig.bodies[1].Get();
        rig.Row(0, a, s, {0, 1, 0, 0, 0, 0}, c.normalTarget, 0, kInf);
        rig.Row(1, a, s, {1, 0, 0, 0, 0, 0}, c.frictionTarget, -1, 1);
        rig.solver.GetRowLinks()[1].boundRow = 0;
        rig.solver.GetRowLinks()[1].boundScale = c.scale;
        rig.solver.Solve();
        rig.solver.SetPositionalPass(false);
        const float normal = rig.solver.GetLambda()[0];
        EXPECT_GE(normal, 0.0f); // never pulls
        EXPECT_NEAR(rig.solver.GetLambda()[1], c.scale * normal, 1e-4f);
        EXPECT_EQ(rig.solver.GetUpperBound()[1], c.scale * normal);
        EXPECT_EQ(rig.solver.GetLowerBound()[1], -c.scale * normal);
        if (c.normalTarget <= 0.0f) {
            EXPECT_EQ(normal, 0.0f);
            EXPECT_EQ(rig.solver.GetLambda()[1], 0.0f);
        }
    }
}

TEST_F(ConstraintSolverTest, FrictionBoxAtOneVisit) {
    float step = 0.02f;
    PhysicsEngine::SetSimulationStep(step);
    Rig rig;
    rig.bodies = {MakeBody(1, 0, {0, 0}), MakeBody(0, 0, {0, 0})};
    rig.solver.SetIterations(1);
    rig.solver.SetWarmStart(true);
    rig.solver.SetPositionalPass(true);
    rig.Prepare(2);
    RigidBody* a = rig.bodies[0].Get();
    // Row 0 holds multiplier 4 from the previous pass (warm start x 0.9 ->
    // 3.6, then nothing more: zero row). Use a pure bound row instead.
    rig.Row(0, a, rig.bodies[1].Get(), {0, 0, 0, 0, 0, 0}, 0, 4, 4);
    rig.Row(1, a, rig.bodies[1].Get(), {1, 0, 0, 0, 0, 0}, 1000, -kInf, kInf);
    rig.solver.GetRowLinks()[1].boundRow = 0;
    rig.solver.GetRowLinks()[1].boundScale = 0.5f;
    rig.solver.Solve();
    rig.solver.SetPositionalPass(false);
    EXPECT_EQ(rig.solver.GetLambda()[0], 4.0f);
    EXPECT_EQ(rig.solver.GetLambda()[1], 2.0f);
    EXPECT_EQ(rig.solver.GetLowerBound()[1], -2.0f);
}

TEST_F(ConstraintSolverTest, WarmStartOnlyWhenAsked) {
    float step = 0.02f;
    PhysicsEngine::SetSimulationStep(step);
    for (bool warm : {false, true}) {
        Rig rig;
        rig.WorkedExample();
        rig.solver.SetWarmStart(warm);
        rig.solver.Solve();
        ASSERT_FLOAT_EQ(rig.solver.GetLambda()[0], 20.0f);
        // Second pass with no force: the row has nothing to cancel.
        rig.bodies[0]->SetForce({0, 0});
        rig.solver.SetIterations(0);
        rig.Prepare(1);
        rig.Row(0, rig.bodies[0].Get(), rig.bodies[1].Get(), {0, 1, 0, 0, 0, 0}, 0, -kInf, kInf);
        rig.solver.Solve();
        EXPECT_FLOAT_EQ(rig.solver.GetLambda()[0], warm ? 18.0f : 0.0f);
        EXPECT_FLOAT_EQ(rig.bodies[0]->GetSolverSlot()[1], warm ? 9.0f : 0.0f);
    }
}

TEST_F(ConstraintSolverTest, ArraysGrowOnlyAndMultipliersResetOnGrowth) {
    ConstraintSolver s;
    s.Prepare(0, 0);
    s.Solve(); // nothing to do
    s.Prepare(10, 2);
    for (int i = 0; i < 10; ++i) s.GetLambda()[i] = 1.0f + i;
    s.Prepare(10, 2);
    EXPECT_EQ(s.GetLambda()[9], 10.0f);
    s.Prepare(0, 0);
    s.Solve();
    EXPECT_EQ(s.GetLambda()[9], 10.0f);
    s.Prepare(12, 2);
    EXPECT_EQ(s.GetRowCapacity(), 12u);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(s.GetLambda()[i], 0.0f);
    s.GetLambda()[3] = 5;
    s.Prepare(10, 1);
    EXPECT_EQ(s.GetRowCapacity(), 12u);
    EXPECT_EQ(s.GetLambda()[3], 5.0f);
    EXPECT_EQ(s.GetRowLinks()[3].boundRow, -1);
}

TEST_F(ConstraintSolverTest, NearZeroDiagonalRowIsDroppedNotAmplified) {
    float step = 0.02f;
    PhysicsEngine::SetSimulationStep(step);
    struct Case {
        float jacobian;
        bool dropped;
    };
    // d = 1 x j^2: 1e-5 gives 1e-10, below the cut; 1e-3 gives 1e-6.
    const Case cases[] = {{0.0f, true}, {1e-5f, true}, {1e-3f, false}, {1.0f, false}};
    for (const Case& c : cases) {
        Rig rig;
        rig.bodies = {MakeBody(1, 1, {0, 0}), MakeBody(0, 0, {0, 0})};
        rig.solver.SetIterations(10);
        rig.solver.SetPositionalPass(true);
        rig.Prepare(1);
        rig.Row(0, rig.bodies[0].Get(), rig.bodies[1].Get(), {0, c.jacobian, 0, 0, 0, 0}, 0.1f, -kInf, kInf);
        rig.solver.Solve();
        rig.solver.SetPositionalPass(false);
        const float* slot = rig.bodies[0]->GetSolverSlot();
        if (c.dropped) {
            EXPECT_EQ(rig.solver.GetDiagonal()[0], 0.0f) << c.jacobian;
            EXPECT_EQ(slot[1], 0.0f) << c.jacobian;
        } else {
            // J * slot reaches s x target.
            EXPECT_NEAR(c.jacobian * slot[1], 50.0f * 0.1f, 1e-2f) << c.jacobian;
        }
    }
}

TEST_F(ConstraintSolverTest, SettingsRecordIsNineBytes) {
    ConstraintSolver s;
    EXPECT_EQ(s.GetIterations(), 75u);
    EXPECT_FALSE(s.GetWarmStart());
    EXPECT_EQ(s.GetRelaxation(), 1.0f);
    s.SetIterations(150);
    s.SetWarmStart(true);
    s.SetRelaxation(0.8f);
    Core::MemoryFile out;
    s.Save(&out);
    ASSERT_EQ(out.GetBuffer().GetSize(), 9u);
    Core::MemoryFile in(out.GetBuffer().GetData(), 9);
    ConstraintSolver t;
    t.Load(&in);
    EXPECT_EQ(t.GetIterations(), 150u);
    EXPECT_TRUE(t.GetWarmStart());
    EXPECT_EQ(t.GetRelaxation(), 0.8f);
}

TEST_F(ConstraintSolverTest, LoadedSettingsStayInTheirDomain) {
    // Loaded over a solver set to 150 iterations and relaxation 0.8.
    struct Case {
        int32_t iterations;
        float relaxation;
        uint32_t wantIterations;
        float wantRelaxation;
    };
    const Case cases[] = {
        {42, 0.9f, 42u, 0.9f},
        {-1, NAN, 150u, 0.8f},
        {INT32_MIN, INFINITY, 150u, 0.8f},
        {0, -INFINITY, 0u, 0.8f},
        {100000, 1.5f, 100000u, 1.5f},
        {INT32_MAX, 0.5f, ConstraintSolver::kMaximumLoadedIterations, 0.5f},
    };
    for (const Case& c : cases) {
        Core::MemoryFile out;
        out.Write(&c.iterations, 4);
        const unsigned char warm = 1;
        out.Write(&warm, 1);
        out.Write(&c.relaxation, 4);
        Core::MemoryFile in(out.GetBuffer().GetData(), out.GetBuffer().GetSize());
        ConstraintSolver s;
        s.SetIterations(150);
        s.SetRelaxation(0.8f);
        s.Load(&in);
        EXPECT_EQ(s.GetIterations(), c.wantIterations) << c.iterations;
        EXPECT_EQ(s.GetRelaxation(), c.wantRelaxation) << c.relaxation;
        EXPECT_TRUE(s.GetWarmStart());
    }

    // A record cut short changes nothing.
    const unsigned char partial[3] = {5, 0, 0};
    Core::MemoryFile in(partial, sizeof partial);
    ConstraintSolver s;
    s.SetIterations(150);
    s.Load(&in);
    EXPECT_EQ(s.GetIterations(), 150u);
    EXPECT_EQ(s.GetRelaxation(), 1.0f);
}

TEST_F(ConstraintSolverTest, CouplingToARowOutsideThePassIsIgnored) {
    // The worked example again, with its row coupled to a row that does not
    // exist in this pass: the bounds stay as written.
    float step = 0.02f;
    PhysicsEngine::SetSimulationStep(step);
    for (int32_t bound : {1, 1000}) {
        Rig rig;
        rig.WorkedExample();
        rig.solver.GetRowLinks()[0].boundRow = bound;
        rig.solver.GetRowLinks()[0].boundScale = 1.0f;
        rig.solver.Solve();
        EXPECT_FLOAT_EQ(rig.solver.GetLambda()[0], 20.0f) << bound;
        EXPECT_EQ(rig.solver.GetUpperBound()[0], kInf) << bound;
    }
}

namespace {
// One row of an island: bodies by index in the island (0 the static body),
// and an optional friction-style bound on an earlier row of the island.
struct IslandRow {
    int b1, b2;
    float jac[6];
    float target, lower, upper;
    int bound;
    float scale;
};

uint32_t Bits(float v) {
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}
} // namespace

TEST_F(ConstraintSolverTest, IslandsSolvedTogetherMatchEachSolvedAloneBitForBit) {
    // Islands of different sizes, some settling early and some still moving
    // when the sweeps run out, more of them than are swept side by side;
    // their rows are dealt out one island after another, so the solver must
    // find them. Each must end exactly as when it is the only one.
    float step = 0.02f;
    PhysicsEngine::SetSimulationStep(step);
    const float inf = kInf;
    const std::vector<std::vector<IslandRow>> islands = {
        // A chain of five bodies held at both ends.
        {{1, 0, {1, 0, 0, 0, 0, 0}, 0.3f, -inf, inf, -1, 0},
         {1, 2, {1, 0, 0.2f, -1, 0, 0}, 0.1f, -inf, inf, -1, 0},
         {2, 3, {1, 0.1f, 0, -1, 0, 0.3f}, -0.2f, -inf, inf, -1, 0},
         {3, 4, {1, 0, 0, -1, 0, 0}, 0.05f, -inf, inf, -1, 0},
         {4, 5, {0.7f, 0.7f, 0, -0.7f, -0.7f, 0}, 0.2f, -inf, inf, -1, 0},
         {5, 0, {-1, 0, 0, 0, 0, 0}, 0.4f, -inf, inf, -1, 0}},
        // A contact with friction on the static body.
        {{1, 0, {0, 1, 0, 0, 0, 0}, 0.04f, 0, inf, -1, 0}, {1, 0, {1, 0, 0.5f, 0, 0, 0}, 3.0f, -1, 1, 0, 0.3f}},
        // Three bodies in a triangle with turning terms.
        {{1, 2, {1, 0, 0.5f, -1, 0, -0.5f}, 0.1f, -inf, inf, -1, 0},
         {2, 3, {0, 1, 0.25f, 0, -1, 0}, -0.3f, 0, inf, -1, 0},
         {3, 1, {0.6f, 0.8f, 0, -0.6f, -0.8f, 0.1f}, 0.2f, -0.5f, 0.5f, -1, 0}},
        // One row alone: settled after its second sweep.
        {{1, 0, {0, 1, 0, 0, 0, 0}, 0.5f, -inf, inf, -1, 0}},
        // The same contact shape again with another target.
        {{1, 0, {0, 1, 0, 0, 0, 0}, 0.02f, 0, inf, -1, 0}, {1, 0, {1, 0, 0, 0, 0, 0}, -2.0f, -1, 1, 0, 0.5f}},
        // Rows that ask for opposite things of the same pair.
        {{1, 2, {1, 0, 0, -1, 0, 0}, 0.2f, -inf, inf, -1, 0},
         {1, 2, {1, 0, 0, -1, 0, 0}, -0.2f, -inf, inf, -1, 0},
         {2, 1, {0, 1, 0.1f, 0, -1, 0}, 0.1f, -1, 1, -1, 0}},
        // A chain of three bodies on the static body.
        {{1, 0, {0, 1, 0, 0, 0, 0}, 0.1f, 0, inf, -1, 0},
         {1, 2, {0, 1, 0, 0, -1, 0}, 0.1f, 0, inf, -1, 0},
         {2, 3, {0, 1, 0, 0, -1, 0}, 0.1f, 0, inf, 0, 0.5f}},
    };
    auto bodiesIn = [](const std::vector<IslandRow>& rows) {
        int most = 0;
        for (const IslandRow& r : rows) most = std::max({most, r.b1, r.b2});
        return most;
    };
    auto makeBodies = [](Rig& rig, size_t island, int count) {
        for (int k = 0; k < count; ++k)
            rig.bodies.push_back(MakeBody(1.0f + 0.5f * float(k + island), 2.0f + float(k), {0, 0}));
    };
    for (uint32_t iterations : {1u, 2u, 9u, 150u}) {
        SCOPED_TRACE(iterations);
        ConstraintSolver::SetPositionalPassFlag(false);
        // All islands in one solver, rows dealt round robin.
        Rig together;
        together.bodies = {MakeBody(0, 0, {0, 0})};
        std::vector<int> firstBody;
        for (size_t i = 0; i < islands.size(); ++i) {
            firstBody.push_back(int(together.bodies.size()) - 1);
            makeBodies(together, i, bodiesIn(islands[i]));
        }
        std::vector<std::vector<uint32_t>> rowOf(islands.size());
        uint32_t total = 0;
        size_t longest = 0;
        for (const auto& island : islands) longest = std::max(longest, island.size());
        for (size_t r = 0; r < longest; ++r)
            for (size_t i = 0; i < islands.size(); ++i)
                if (r < islands[i].size()) rowOf[i].push_back(total++);
        together.solver.SetIterations(iterations);
        together.solver.SetPositionalPass(true);
        together.Prepare(total);
        auto body = [&](Rig& rig, int first, int k) { return rig.bodies[size_t(k ? first + k : 0)].Get(); };
        for (size_t i = 0; i < islands.size(); ++i)
            for (size_t r = 0; r < islands[i].size(); ++r) {
                const IslandRow& row = islands[i][r];
                const uint32_t at = rowOf[i][r];
                together.Row(at, body(together, firstBody[i], row.b1), body(together, firstBody[i], row.b2),
                             {row.jac[0], row.jac[1], row.jac[2], row.jac[3], row.jac[4], row.jac[5]}, row.target,
                             row.lower, row.upper);
                together.solver.GetRowLinks()[at].boundRow = row.bound < 0 ? -1 : int32_t(rowOf[i][size_t(row.bound)]);
                together.solver.GetRowLinks()[at].boundScale = row.scale;
            }
        together.solver.Solve();
        together.solver.SetPositionalPass(false);

        for (size_t i = 0; i < islands.size(); ++i) {
            SCOPED_TRACE(i);
            Rig alone;
            alone.bodies = {MakeBody(0, 0, {0, 0})};
            makeBodies(alone, i, bodiesIn(islands[i]));
            alone.solver.SetIterations(iterations);
            alone.solver.SetPositionalPass(true);
            alone.Prepare(uint32_t(islands[i].size()));
            for (size_t r = 0; r < islands[i].size(); ++r) {
                const IslandRow& row = islands[i][r];
                alone.Row(uint32_t(r), body(alone, 0, row.b1), body(alone, 0, row.b2),
                          {row.jac[0], row.jac[1], row.jac[2], row.jac[3], row.jac[4], row.jac[5]}, row.target,
                          row.lower, row.upper);
                alone.solver.GetRowLinks()[r].boundRow = row.bound;
                alone.solver.GetRowLinks()[r].boundScale = row.scale;
            }
            alone.solver.Solve();
            alone.solver.SetPositionalPass(false);
            for (size_t r = 0; r < islands[i].size(); ++r) {
                const uint32_t at = rowOf[i][r];
                EXPECT_EQ(Bits(together.solver.GetLambda()[at]), Bits(alone.solver.GetLambda()[r])) << r;
                EXPECT_EQ(Bits(together.solver.GetLowerBound()[at]), Bits(alone.solver.GetLowerBound()[r])) << r;
                EXPECT_EQ(Bits(together.solver.GetUpperBound()[at]), Bits(alone.solver.GetUpperBound()[r])) << r;
            }
            for (int k = 1; k <= bodiesIn(islands[i]); ++k)
                for (int c = 0; c < 3; ++c)
                    EXPECT_EQ(Bits(body(together, firstBody[i], k)->GetSolverSlot()[c]),
                              Bits(alone.bodies[size_t(k)]->GetSolverSlot()[c]))
                        << k << " " << c;
        }
    }
}

namespace {
// The sweeps as the algorithm states them, row after row over every row in
// one plain loop, for a positional pass without warm start: what every
// shortcut of the solver must reproduce bit for bit.
struct PlainSolve {
    std::vector<float> lambda, lower, upper, slots;

    PlainSolve(ConstraintSolver& solver, const std::vector<Core::Pointer<RigidBody>>& bodies,
               const std::vector<float>& softnessIn, uint32_t iterations) {
        const uint32_t n = solver.GetRowCount();
        const float s = PhysicsEngine::GetSimulationInverseStep();
        auto slotOf = [&](const RigidBody* b) {
            for (size_t k = 0; k < bodies.size(); ++k)
                if (bodies[k].Get() == b) return k;
            return size_t(0);
        };
        std::vector<float> J(size_t(n) * 6), W(size_t(n) * 6), rhs(n), diag(n), soft(n);
        std::vector<size_t> s1(n), s2(n);
        std::vector<int32_t> bound(n);
        std::vector<float> scale(n);
        lower.assign(solver.GetLowerBound(), solver.GetLowerBound() + n);
        upper.assign(solver.GetUpperBound(), solver.GetUpperBound() + n);
        for (uint32_t i = 0; i < n; ++i) {
            const ConstraintSolver::RowLink& link = solver.GetRowLinks()[i];
            s1[i] = slotOf(link.body1.Get());
            s2[i] = slotOf(link.body2.Get());
            bound[i] = link.boundRow;
            scale[i] = link.boundScale;
            rhs[i] = s * solver.GetTarget()[i];
            soft[i] = softnessIn[i] * s;
            const MassProperties& m1 = link.body1->GetMassProperties();
            const MassProperties& m2 = link.body2->GetMassProperties();
            const float inv[6] = {m1.GetInverseMass(), m1.GetInverseMass(), m1.GetInverseInertia(),
                                  m2.GetInverseMass(), m2.GetInverseMass(), m2.GetInverseInertia()};
            for (int k = 0; k < 6; ++k) {
                J[6 * i + k] = solver.GetJacobianRow(i)[k];
                W[6 * i + k] = inv[k] * J[6 * i + k];
            }
            float d = soft[i];
            for (int k = 0; k < 6; ++k) d = d + W[6 * i + k] * J[6 * i + k];
            diag[i] = std::fabs(d) <= ConstraintSolver::kMinimumDiagonal ? 0.0f : solver.GetRelaxation() / d;
            for (int k = 0; k < 6; ++k) J[6 * i + k] *= diag[i];
            rhs[i] *= diag[i];
            diag[i] = diag[i] * soft[i];
        }
        lambda.assign(n, 0.0f);
        slots.assign(bodies.size() * 3, 0.0f);
        for (uint32_t it = 0; it < iterations; ++it)
            for (uint32_t j = 0; j < n; ++j) {
                float* q1 = &slots[3 * s1[j]];
                float* q2 = &slots[3 * s2[j]];
                const float* Jj = &J[6 * j];
                const float* Wj = &W[6 * j];
                float delta = (rhs[j] - lambda[j] * diag[j]) - (Jj[0] * q1[0] + Jj[1] * q1[1] + Jj[2] * q1[2]) -
                              (Jj[3] * q2[0] + Jj[4] * q2[1] + Jj[5] * q2[2]);
                if (bound[j] >= 0) {
                    upper[j] = scale[j] * lambda[size_t(bound[j])];
                    lower[j] = -upper[j];
                }
                float l = lambda[j] + delta;
                if (lower[j] > l)
                    l = lower[j];
                else if (l > upper[j])
                    l = upper[j];
                delta = l - lambda[j];
                lambda[j] = l;
                for (int k = 0; k < 3; ++k) {
                    q1[k] += delta * Wj[k];
                    q2[k] += delta * Wj[3 + k];
                }
            }
    }
};

// The solver's multipliers, bounds and body slots equal the plain sweeps'
// bit for bit.
void ExpectSameBits(ConstraintSolver& solver, const PlainSolve& plain, size_t bodies) {
    for (uint32_t r = 0; r < solver.GetRowCount(); ++r) {
        EXPECT_EQ(Bits(solver.GetLambda()[r]), Bits(plain.lambda[r])) << r;
        EXPECT_EQ(Bits(solver.GetLowerBound()[r]), Bits(plain.lower[r])) << r;
        EXPECT_EQ(Bits(solver.GetUpperBound()[r]), Bits(plain.upper[r])) << r;
    }
    for (size_t k = 0; k < bodies * 3; ++k)
        EXPECT_EQ(Bits(solver.GetBodyAccelerations()[k]), Bits(plain.slots[k])) << k;
}

} // namespace

TEST_F(ConstraintSolverTest, SolverMatchesPlainSweepsBitForBit) {
    // Piles of bodies pressed together and on the static body: contacts
    // with friction boxes, some rows soft, some pulling both ways, many
    // resting at a bound sweep after sweep while their neighbours still
    // move. Whatever the solver skips or reorders, its multipliers, bounds
    // and slots must be those of the plain sweeps.
    float step = 1.0f / 60.0f;
    PhysicsEngine::SetSimulationStep(step);
    const float inf = kInf;
    std::mt19937 random;
    auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
    for (int scene = 0; scene < 12; ++scene) {
        for (uint32_t iterations : {1u, 3u, 150u}) {
            SCOPED_TRACE(scene * 1000 + int(iterations));
            random.seed(uint32_t(scene));
            ConstraintSolver::SetPositionalPassFlag(false);
            Rig rig;
            rig.bodies = {MakeBody(0, 0, {0, 0})};
            const int bodyCount = 2 + scene * 3;
            for (int k = 0; k < bodyCount; ++k) rig.bodies.push_back(MakeBody(uniform(0.5f, 4), uniform(1, 30), {0, 0}));
            const int contacts = bodyCount + scene * 2;
            rig.solver.SetIterations(iterations);
            rig.solver.SetPositionalPass(true);
            rig.Prepare(uint32_t(contacts) * 2);
            std::vector<float> softness(size_t(contacts) * 2, 0.0f);
            for (int c = 0; c < contacts; ++c) {
                // Contacts dealt round robin to piles of their own bodies.
                const int piles = 1 + scene % 5, pile = c % piles;
                const int first = 1 + pile * bodyCount / piles, size = (pile + 1) * bodyCount / piles - first + 1;
                const int a = first + int(random() % uint32_t(size));
                int b = first + int(random() % uint32_t(size));
                if (b == a || random() % 3 == 0) b = 0;
                const float angle = uniform(0, 6.2831853f);
                const float nx = std::cos(angle), ny = std::sin(angle);
                const float arm1 = uniform(-8, 8), arm2 = uniform(-8, 8);
                const uint32_t row = uint32_t(2 * c);
                const int kind = int(random() % 4);
                // Contacts press (bounded below by 0); every fourth row pulls
                // both ways like a joint row.
                rig.Row(row, rig.bodies[size_t(a)].Get(), rig.bodies[size_t(b)].Get(),
                        {nx, ny, arm1, -nx, -ny, -arm2}, kind == 0 ? uniform(-0.5f, 0.5f) : uniform(-0.05f, 0.4f),
                        kind == 0 ? -inf : 0.0f, inf);
                rig.Row(row + 1, rig.bodies[size_t(a)].Get(), rig.bodies[size_t(b)].Get(),
                        {-ny, nx, arm2, ny, -nx, -arm1}, 0.0f, -1, 1);
                rig.solver.GetRowLinks()[row + 1].boundRow = int32_t(row);
                rig.solver.GetRowLinks()[row + 1].boundScale = uniform(0.1f, 0.8f);
                if (kind == 1) softness[row] = rig.solver.GetSoftness()[row] = uniform(0.0f, 0.01f);
            }
            PlainSolve plain(rig.solver, rig.bodies, softness, iterations);
            rig.solver.Solve();
            rig.solver.SetPositionalPass(false);
            ExpectSameBits(rig.solver, plain, rig.bodies.size());
        }
    }
}

TEST_F(ConstraintSolverTest, RowsWithOneBodyOnBothSidesMatchPlainSweepsBitForBit) {
    // A row may couple a body with itself: its second side must read the
    // slot as the first side's step left it. Piles where every third row
    // does so, as one island and as several.
    float step = 1.0f / 60.0f;
    PhysicsEngine::SetSimulationStep(step);
    const float inf = kInf;
    std::mt19937 random;
    auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
    for (int piles : {1, 3}) {
        for (uint32_t iterations : {1u, 2u, 150u}) {
            SCOPED_TRACE(piles * 1000 + int(iterations));
            random.seed(uint32_t(piles));
            ConstraintSolver::SetPositionalPassFlag(false);
            Rig rig;
            rig.bodies = {MakeBody(0, 0, {0, 0})};
            const int bodyCount = 12;
            for (int k = 0; k < bodyCount; ++k) rig.bodies.push_back(MakeBody(uniform(0.5f, 4), uniform(1, 30), {0, 0}));
            const int contacts = 30;
            rig.solver.SetIterations(iterations);
            rig.solver.SetPositionalPass(true);
            rig.Prepare(uint32_t(contacts) * 2);
            std::vector<float> softness(size_t(contacts) * 2, 0.0f);
            for (int c = 0; c < contacts; ++c) {
                const int pile = c % piles, first = 1 + pile * bodyCount / piles;
                const int size = (pile + 1) * bodyCount / piles - first + 1;
                const int a = first + int(random() % uint32_t(size));
                const int b = c % 3 == 0 ? a : first + int(random() % uint32_t(size));
                const float angle = uniform(0, 6.2831853f);
                const float nx = std::cos(angle), ny = std::sin(angle);
                const float arm1 = uniform(-8, 8), arm2 = uniform(-8, 8);
                const uint32_t row = uint32_t(2 * c);
                rig.Row(row, rig.bodies[size_t(a)].Get(), rig.bodies[size_t(b)].Get(), {nx, ny, arm1, -ny, nx, -arm2},
                        uniform(-0.5f, 0.5f), c % 2 ? -inf : 0.0f, inf);
                rig.Row(row + 1, rig.bodies[size_t(a)].Get(), rig.bodies[size_t(b)].Get(),
                        {-ny, nx, arm2, nx, ny, -arm1}, 0.0f, -1, 1);
                rig.solver.GetRowLinks()[row + 1].boundRow = int32_t(row);
                rig.solver.GetRowLinks()[row + 1].boundScale = uniform(0.1f, 0.8f);
            }
            PlainSolve plain(rig.solver, rig.bodies, softness, iterations);
            rig.solver.Solve();
            rig.solver.SetPositionalPass(false);
            ExpectSameBits(rig.solver, plain, rig.bodies.size());
        }
    }
}
