/*
 * Tests mass properties: each inverse is the reciprocal of mass or inertia, or 0 when that value
 * is 0. It checks the 24-byte record of six floats, and shows that a loaded record keeps its
 * stored inverses. Copy construction derives the inverses again, while assignment copies them
 * unchanged.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/Core_MemoryFile.h"
#include "physics/Physics_MassProperties.h"

using Physics2D::MassProperties;

TEST(MassProperties, InverseRuleOnConstructionAndSetters) {
    struct Case {
        float mass, inertia, inverseMass, inverseInertia;
    };
    // The zero cases give zero inverses, not infinities: mass 2 with inertia 0 gives inverses 0.5
    // and 0.
    const Case cases[] = {{0, 0, 0, 0}, {4, 2, 0.25f, 0.5f}, {2, 0, 0.5f, 0}, {0, 8, 0, 0.125f}};
    for (const Case& c : cases) {
        MassProperties built(c.mass, c.inertia, Math::Point2D(1, 2));
        EXPECT_EQ(built.GetInverseMass(), c.inverseMass) << c.mass;
        EXPECT_EQ(built.GetInverseInertia(), c.inverseInertia) << c.inertia;
        EXPECT_EQ(built.GetCenterOfMass(), Math::Point2D(1, 2));

        // The setters apply the same rule as the constructor, replacing the inverses derived from
        // 7.
        MassProperties set(7, 7, Math::Point2D());
        set.SetMass(c.mass);
        set.SetInertia(c.inertia);
        EXPECT_EQ(set.GetInverseMass(), c.inverseMass);
        EXPECT_EQ(set.GetInverseInertia(), c.inverseInertia);
    }
}

TEST(MassProperties, CopyDerivesInversesAssignmentCopiesThem) {
    // A record read with an inconsistent inverse (mass 2, inverse 7).
    Core::MemoryFile out;
    // The fields are mass, inverse mass, inertia, inverse inertia and the centre's x and y, with
    // the inverses deliberately inconsistent.
    const float fields[6] = {2, 7, 3, 9, 0.5f, -1};
    out.Write(fields, sizeof(fields));
    Core::MemoryFile in(out.GetBuffer().GetData(), out.GetBuffer().GetSize());
    MassProperties loaded;
    loaded.Load(&in);
    EXPECT_EQ(loaded.GetInverseMass(), 7.0f);

    // The copy constructor derives its inverses from mass 2 and inertia 3 again.
    MassProperties copied(loaded);
    EXPECT_EQ(copied.GetInverseMass(), 0.5f);
    EXPECT_FLOAT_EQ(copied.GetInverseInertia(), 1.0f / 3.0f);

    MassProperties assigned;
    // Assignment copies the stored inverses 7 and 9 unchanged.
    assigned = loaded;
    EXPECT_EQ(assigned.GetInverseMass(), 7.0f);
    EXPECT_EQ(assigned.GetInverseInertia(), 9.0f);
    EXPECT_EQ(assigned.GetCenterOfMass(), Math::Point2D(0.5f, -1));
}

TEST(MassProperties, RecordIs24BytesInFieldOrder) {
    MassProperties m(2, 4, Math::Point2D(1.5f, -2.5f));
    Core::MemoryFile out;
    m.Save(&out);
    ASSERT_EQ(out.GetBuffer().GetSize(), 24u);
    float f[6];
    std::memcpy(f, out.GetBuffer().GetData(), 24);
    const float expected[6] = {2, 0.5f, 4, 0.25f, 1.5f, -2.5f};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(f[i], expected[i]) << i;
}
