/*
 * Tests behaviour shared by all joints: the state of a new Joint, clamping of the error reduction,
 * what a saved joint restores (row counts, active state, kind, bodies and the global
 * positional-pass flag), and how a record whose row count does not match its kind is refused.
 */
#include "PhysicsTestSupport.h"

#include <cstring>

#include "physics/Physics_JointNail.h"

using namespace Physics2D;
using PhysicsTest::MakeBody;

class JointTest : public PhysicsTest::Fixture {};

// A bare Joint starts active with no bodies and builds no rows, even after a refresh.
TEST_F(JointTest, NewJointState) {
    Joint j;
    EXPECT_TRUE(j.IsActive());
    EXPECT_EQ(j.GetBody1(), nullptr);
    EXPECT_EQ(j.GetBody2(), nullptr);
    EXPECT_EQ(j.GetRowCount(), 0);
    EXPECT_EQ(j.GetErrorReduction(), 0.0f);
    EXPECT_FALSE(j.IsAlwaysActive());
    j.UpdateRowCount();
    EXPECT_EQ(j.GetRowCount(), 0);
}

TEST_F(JointTest, ErrorReductionIsClamped) {
    struct Case {
        float given, stored;
    };
    const Case cases[] = {{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.3f, 0.3f}, {1.0f, 1.0f}};
    // The error reduction is clamped to [0, 1].
    for (const Case& c : cases) EXPECT_EQ(JointNail(Math::Point2D(), c.given).GetErrorReduction(), c.stored);
}

TEST_F(JointTest, SavedJointKeepsRowCountAndSetsThePositionalFlag) {
    PhysicsEngine engine;
    const int32_t a = engine.AddRigidBody(MakeBody(1, 1, {0, 0}));
    const int32_t b = engine.AddRigidBody(MakeBody(1, 1, {2, 0}));
    Core::Pointer<Joint> nail(new JointNail(Math::Point2D(1, 0), 0.5f));
    engine.AddJoint(a, b, nail);
    nail->UpdateRowCount();
    nail->SetActive(false);

    for (bool flag : {false, true}) {
        ConstraintSolver::SetPositionalPassFlag(flag);
        const std::vector<unsigned char> bytes = PhysicsTest::WriteReference(nail.Get());
        // The flag is flipped between writing and reading, so the check shows that reading
        // restores the value that was saved.
        ConstraintSolver::SetPositionalPassFlag(!flag);
        Core::MemoryFile in(bytes.data(), bytes.size());
        Core::Pointer<Joint> back(in.ReadObjectAs<Joint>());
        ASSERT_TRUE(back.Get());
        EXPECT_EQ(ConstraintSolver::IsPositionalPass(), flag);
        // The nail's two rows survive saving even though the joint is inactive.
        EXPECT_EQ(back->GetRowCount(), 2);
        EXPECT_EQ(back->GetBaseRowCount(), 2);
        EXPECT_FALSE(back->IsActive());
        EXPECT_EQ(back->GetKind(), static_cast<uint32_t>(Joint::Nail));
        ASSERT_TRUE(back->GetBody1());
        EXPECT_EQ(back->GetBody1()->GetPosition(), Math::Point2D(0, 0));
        EXPECT_EQ(back->GetBody2()->GetPosition(), Math::Point2D(2, 0));
    }
}

TEST_F(JointTest, RecordWithForeignRowCountBuildsNothing) {
    // A nail record claiming three base rows would write past its rows.
    JointNail nail(Math::Point2D(), 0.5f);
    Core::MemoryFile out;
    nail.Save(&out);
    std::vector<unsigned char> bytes(out.GetBuffer().GetData(), out.GetBuffer().GetData() + out.GetBuffer().GetSize());
    const int32_t three = 3;
    // The kind takes the first four bytes and the base row count the next four.
    std::memcpy(&bytes[4], &three, 4); // baseRowCount follows the kind
    Core::MemoryFile in(bytes.data(), bytes.size());
    JointNail loaded;
    loaded.Load(&in);
    // Load rejects a count of three for a nail and keeps 0, so the refresh gives no rows and
    // nothing is written past them.
    EXPECT_EQ(loaded.GetBaseRowCount(), 0);
    loaded.UpdateRowCount();
    EXPECT_EQ(loaded.GetRowCount(), 0);
}
