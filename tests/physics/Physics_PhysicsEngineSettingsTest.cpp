/*
 * Checks PhysicsEngine's static settings: which values the scale and maximum-step setters accept,
 * and how a requested step is clamped to the maximum with its inverse kept alongside. It also
 * checks the fixed numeric constants and the values the statics hold in a process where no pass
 * has run.
 */
#include "PhysicsTestSupport.h"

#include <cstdlib>

using Physics2D::PhysicsEngine;

class EngineSettings : public PhysicsTest::Fixture {};

TEST_F(EngineSettings, GuardedSetters) {
    struct Case {
        float value;
        bool accepted;
    };
    // Scale accepts any finite nonzero value, negative included, and ignores 0, NaN and infinity.
    // Presetting 3 makes a refused value show up as an unchanged 3.
    const Case scales[] = {{15, true}, {0, false}, {-2, true}, {NAN, false}, {INFINITY, false}};
    for (const Case& c : scales) {
        PhysicsEngine::SetScale(3);
        PhysicsEngine::SetScale(c.value);
        EXPECT_EQ(PhysicsEngine::GetScale(), c.accepted ? c.value : 3.0f) << c.value;
    }
    // The maximum step takes only positive values; zero, negative and NaN leave the preset 0.03 in
    // place.
    const Case steps[] = {{0.05f, true}, {0, false}, {-0.01f, false}, {NAN, false}};
    for (const Case& c : steps) {
        PhysicsEngine::SetMaximumSimulationStep(0.03f);
        PhysicsEngine::SetMaximumSimulationStep(c.value);
        EXPECT_EQ(PhysicsEngine::GetMaximumSimulationStep(), c.accepted ? c.value : 0.03f) << c.value;
    }
}

TEST_F(EngineSettings, StepIsClampedWithoutSubSteps) {
    struct Case {
        float requested, step, inverse;
    };
    // A request above the 0.02 maximum is cut down in the caller's own variable: 0.05 becomes 0.02
    // with inverse 50. A zero step keeps an inverse of 0 instead of dividing by zero.
    const Case cases[] = {{0.05f, 0.02f, 50.0f}, {0.01f, 0.01f, 100.0f}, {0.0f, 0.0f, 0.0f}, {0.02f, 0.02f, 50.0f}};
    for (const Case& c : cases) {
        float step = c.requested;
        PhysicsEngine::SetSimulationStep(step);
        EXPECT_EQ(step, c.step);
        EXPECT_EQ(PhysicsEngine::GetSimulationStep(), c.step);
        EXPECT_EQ(PhysicsEngine::GetSimulationInverseStep(), c.inverse);
    }
}

TEST_F(EngineSettings, Constants) {
    // Plus infinity is the largest finite float, not IEEE infinity, as the isinf check below
    // confirms.
    EXPECT_EQ(PhysicsEngine::GetPlusInfinity(), 3.4028235e38f);
    EXPECT_EQ(PhysicsEngine::GetMinusInfinity(), -3.4028235e38f);
    EXPECT_FALSE(std::isinf(PhysicsEngine::GetPlusInfinity()));
    EXPECT_EQ(PhysicsEngine::GetEpsilon(), 1e-10f);
    EXPECT_EQ(PhysicsEngine::GetMaximumAngularSpeedBase(), 6.2831855f);
    PhysicsEngine engine;
    EXPECT_EQ(PhysicsEngine::GetStaticBody(), engine.GetOwnStaticBody());
    EXPECT_EQ(engine.GetOwnStaticBody()->GetMassProperties().GetInverseMass(), 0.0f);
}

// Checked in a freshly started copy of this program, before anything else
// has run a pass.
TEST(EngineSettingsAtStart, NoStepBeforeTheFirstPass) {
    // The threadsafe style re-runs the test binary in the child process, so the block sees the
    // statics as they are at program start: step and inverse 0, maximum step 0.02 and scale 1. The
    // exit code carries the result.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool zero = PhysicsEngine::GetSimulationStep() == 0.0f &&
                              PhysicsEngine::GetSimulationInverseStep() == 0.0f &&
                              PhysicsEngine::GetMaximumSimulationStep() == 0.02f && PhysicsEngine::GetScale() == 1.0f;
            std::exit(zero ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
