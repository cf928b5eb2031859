/*
 * Checks that the class registry builds every listed physics class from the name it is saved
 * under, and what those factory-built objects hold before any record is loaded into them. The
 * first test passes a table of names through Core::CreateObject and compares each object's
 * GetClassName with the name used. The second casts several of them to Joint and reads their kind,
 * row counts and settings.
 */
#include <gtest/gtest.h>

#include "core/Core_ClassRegistry.h"
#include "core/Core_Pointer.h"
#include "physics/Physics_PhysicsEngine.h"

TEST(PhysicsRegistry, EverySavedClassIsCreatedByName) {
    const char* names[] = {
        "Physics2D::PhysicsEngine",       "Physics2D::RigidBody",      "Physics2D::JointNail",
        "Physics2D::JointHinge",          "Physics2D::JointSpring",    "Physics2D::JointSlider",
        "Physics2D::JointFixed",          "Physics2D::JointAngularMotor", "Physics2D::Contact",
        "Physics2D::ConstantForce",       "Physics2D::GravityForce",   "Physics2D::DragForce",
        "Physics2D::ODESolverEuler",      "Physics2D::ODESolverHeun",  "Physics2D::ODESolverRungeKuttaN4",
    };
    for (const char* name : names) {
        Core::Pointer<Core::Object> object(Core::CreateObject(name));
        ASSERT_TRUE(object.Get()) << name;
        EXPECT_STREQ(object->GetClassName(), name);
    }
    // Lookup is case-sensitive, so the lowercase spelling of a registered name yields null.
    EXPECT_EQ(Core::CreateObject("Physics2D::rigidbody"), nullptr);
}

TEST(PhysicsRegistry, FactoryObjectsAreInertUntilLoaded) {
    // Joints and contacts made by name build no rows until a record fills them.
    for (const char* name : {"Physics2D::JointNail", "Physics2D::JointSlider", "Physics2D::Contact",
                             "Physics2D::JointAngularMotor"}) {
        // The cast succeeding for "Physics2D::Contact" shows a contact is also a Joint; a failed
        // cast leaves the pointer null and stops the loop at the assert below.
        Core::Pointer<Physics2D::Joint> joint(dynamic_cast<Physics2D::Joint*>(Core::CreateObject(name)));
        ASSERT_TRUE(joint.Get()) << name;
        EXPECT_EQ(joint->GetKind(), 0u) << name;
        // Even after an explicit recount, a joint still at kind 0 reports no rows.
        joint->UpdateRowCount();
        EXPECT_EQ(joint->GetRowCount(), 0) << name;
    }
    // The weld's factory builds a working joint with error reduction 0.7.
    Core::Pointer<Physics2D::Joint> fixed(
        dynamic_cast<Physics2D::Joint*>(Core::CreateObject("Physics2D::JointFixed")));
    EXPECT_EQ(fixed->GetErrorReduction(), 0.7f);
    // Three base rows, unlike the empty joints above, show that the weld's factory gives it a
    // usable setup without any loaded record.
    EXPECT_EQ(fixed->GetBaseRowCount(), 3);
}
