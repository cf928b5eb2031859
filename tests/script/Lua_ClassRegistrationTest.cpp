/*
 * Checks the class registry against a fixed list of names that are created by name. Each name must
 * be found, its record must hold that same name, and an object built from it must report that name
 * back. The list's length and distinctness are checked first, so a name that is added or doubled
 * shows up as a count mismatch before any lookup runs. Each object is held in a Core::Pointer only
 * for its own loop pass.
 */
#include "core/Core_ClassRegistry.h"
#include "core/Core_Object.h"
#include "core/Core_Pointer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

// Every class that files and the network layer create by name.
const char* const kRegistered[] = {
    "Achievement1Class", "Achievement2Class", "AndClass", "AndNotClass", "AndNotEvadeParti1Class",
    "AndNotEvadeParti2Class", "ArtBombClass", "ArtBombSoundClass", "BinaryFlameClass",
    "BinaryFlamePartiDotClass", "BinaryFlamePartiHitClass", "BombPackClass", "Boss", "Boss2Class",
    "BossClass", "BossLaserClass", "ButtonFadeClass", "CameraFollowClass", "CharSelectClass",
    "CharSelectMouseClass", "CSBombClass", "CSBombPartiClass", "CurrentZapperClass", "DummytrashClass",
    "Enemy", "EnemyProjectile", "EnemySoundClass", "ExYourClass", "ExYourNotClass", "framerate_text",
    "GeometrashClass", "HealthPackClass", "HomingPaintRocketClass", "HomingPaintRocketPartiClass",
    "Level0Class", "MainMenuClass", "MainMenuMouseClass", "mainmenu", "MasterSoundClass", "MathBombClass",
    "MathBombPartiClass", "MenuMouseClass", "MenuDozeroClass", "MenuSoundClass", "Minion", "MouseClass",
    "PaintRocketClass", "PaintRocketHitSoundClass", "Projectile", "QuadripectoralClass", "DozeroClass",
    "DozeroProjectile", "DozeroSoundClass", "SoundBarClass", "SplashScreenClass", "SquareBulletClass",
    "TrollClass", "TrollEvadeParti1Class", "TrollEvadeParti2Class", "TrollLaserClass", "TrollSoundClass",
    "TutorialSquare1Class", "TutorialSquare2Class", "TutorialSquareMonsterClass", "VectorArrowClass",
    "VectorArrowHitSoundClass", "WarningSoundClass", "Quillworks::GameObject", "Quillworks::Sprite",
    "Quillworks::Level", "Quillworks::Text", "Quillworks::Layer", "Quillworks::ParticleSystem",
    "Quillworks::Sound", "Quillworks::Camera", "Quillworks::CompositeBezierCurve", "Quillworks::Viewport",
    "Quillworks::Playlist", "Quillworks::JukeBox", "Quillworks::ParticleEmitter", "Quillworks::PointEmitter",
    "Quillworks::LineEmitter", "Quillworks::CircleEmitter", "Quillworks::DiskEmitter",
    "Quillworks::RectangleEmitter", "Quillworks::FilledRectangleEmitter", "Quillworks::ParticleSystemBase",
    "Quillworks::Circle", "Quillworks::Line", "Object", "Engine::TransformationGroup", "Engine::Node",
    "Engine::Group", "Engine::SpriteAnimation", "Engine::Sprite", "Engine::Text", "Physics2D::PhysicsEngine",
    "Physics2D::RigidBody", "Physics2D::JointNail", "Physics2D::JointHinge", "Physics2D::JointSpring",
    "Physics2D::JointSlider", "Physics2D::JointFixed", "Physics2D::JointAngularMotor", "Physics2D::Contact",
    "Physics2D::ConstantForce", "Physics2D::GravityForce", "Physics2D::DragForce",
    "Physics2D::ODESolverEuler", "Physics2D::ODESolverHeun", "Physics2D::ODESolverRungeKuttaN4", "GUI::Form",
    "GUI::Control", "GUI::Button", "GUI::GuiImage", "GUI::Cursor", "GUI::CursorManager", "GUI::RadioButton",
};

TEST(ClassRegistrations, EveryNameCreatesItsOwnClass)
{
    // The table's length is pinned at 118. Adding a name means raising both counts here and on the
    // set below.
    EXPECT_EQ(sizeof(kRegistered) / sizeof(kRegistered[0]), 118u);
    // A set drops repeats, so a name listed twice leaves the set at 117 while the array count
    // stays at 118.
    std::set<std::string> distinct(std::begin(kRegistered), std::end(kRegistered));
    EXPECT_EQ(distinct.size(), 118u);
    for (const char* name : kRegistered) {
        const ClassRegistryEntry* entry = ClassRegistry::Find(name);
        EXPECT_NE(entry, nullptr) << name;
        // The missing entry is already reported by the EXPECT above. Skipping it keeps entry->name
        // from reading through null.
        if (!entry)
            continue;
        // The record owns the name the class reports.
        EXPECT_STREQ(entry->name, name);
        // CreateObject builds by name, so this checks the factory side of the registry and not
        // only the lookup.
        Core::Pointer<Core::Object> object(CreateObject(name));
        // ASSERT ends the test here, because object-> on the next line would otherwise go through
        // null.
        ASSERT_NE(object.Get(), nullptr) << name;
        EXPECT_STREQ(object->GetClassName(), name);
    }
    Core::Pointer<Core::Object> playlist(CreateObject("Quillworks::Playlist"));
    Core::Pointer<Core::Object> jukeBox(CreateObject("Quillworks::JukeBox"));
    // Two names built one after the other must still give objects that report different class
    // names.
    EXPECT_STRNE(playlist->GetClassName(), jukeBox->GetClassName());
    // Names outside the list must not be found. Find answers null for them.
    EXPECT_EQ(ClassRegistry::Find("LuaScript"), nullptr);
    EXPECT_EQ(ClassRegistry::Find("Quillworks::Game"), nullptr);
}

} // namespace
