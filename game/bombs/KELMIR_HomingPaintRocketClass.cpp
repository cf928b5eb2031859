/*
 * A homing paint rocket. Each frame Steer first turns the angle, then the machine's Cruise flies
 * along it, then HitTest checks contact. Setting detonate moves the machine to EXPLOSION. Explode
 * turns the sprite into splat frame 1. HitTest then deals the one hit, and on later frames it
 * slows the minions on the splat.
 */
#include "game/bombs/KELMIR_HomingPaintRocketClass.h"

#include "game/KELMIR_ContentClasses.h"

#include "core/Core_File.h"
#include "game/bosses/KELMIR_Boss.h"
#include "game/KELMIR_Machines.h"
#include "game/enemies/KELMIR_Minion.h"
#include "game/sound/KELMIR_PaintRocketHitSoundClass.h"

#include <cmath>

using Quillworks::FindObjectById;

KELMIR_DEFINE_GAME_CLASS(HomingPaintRocketClass)
KELMIR_REGISTER_SPRITE(HomingPaintRocketClass);

HomingPaintRocketClass::HomingPaintRocketClass() : machine(CreateStateMachine(this))
{
    ResetFields();
}

HomingPaintRocketClass::HomingPaintRocketClass(const Actors::AnimationList& animations)
    : DozeroProjectile(animations), machine(CreateStateMachine(this))
{
    ResetFields();
}

HomingPaintRocketClass::HomingPaintRocketClass(const HomingPaintRocketClass& other)
    : DozeroProjectile(other), machine(CloneMachine(other.machine))
{
    ResetFields();
    SetName("homingpaintrocket");
}

void HomingPaintRocketClass::ResetFields()
{
    stunFrames = 60;
    hitDone = false;
    targetId = -1;
    detonate = false;
    launchCounter = 40;
    spinStep = 60;
}

void HomingPaintRocketClass::Save(Core::File* file)
{
    Quillworks::Sprite::Save(file);
    machine->Save(file);
}

void HomingPaintRocketClass::Load(Core::File* file)
{
    Quillworks::Sprite::Load(file);
    machine->Load(file);
}

// The launcher has set the angle, owner and target already.
void HomingPaintRocketClass::OnStart()
{
    hitDone = false;
    detonate = false;
    damage = 75.0f;
    stunFrames = 60;
    SetCurrentAnimationName("PR_LEVEL1", true);
    // HitTest counts this down once per frame of touching the target and detonates on the frame
    // after it reaches zero, which is the eleventh frame of contact.
    frameCounter = 10;
    launchCounter = 40;
    spinStep = 60;
}

void HomingPaintRocketClass::ScriptUpdate(float dt)
{
    if (!Actors::IsActive(*this, "homingpaintrocket")) {
        // An inactive rocket is held still instead of drifting on its last velocity.
        SetVelocity(Math::Vector2D(0.0f, 0.0f));
        return;
    }
    // Once detonating, the angle is frozen so the splat does not turn.
    if (!detonate)
        Steer();
    machine->Update(this, dt);
    HitTest();
}

void HomingPaintRocketClass::Steer()
{
    // Frames 40 to 31 spin the angle by spinStep, 60 each time, wrapped through int so any
    // fraction is dropped; frames 30 to 1 fly straight.
    if (launchCounter > 30) {
        --launchCounter;
        SetAngle(static_cast<float>(static_cast<int>(angle + static_cast<float>(spinStep)) % 360));
        return;
    }
    if (launchCounter > 0) {
        --launchCounter;
        return;
    }
    Enemy* target = FindObjectById<Enemy>(targetId);
    if (!target) {
        // A target that is gone ends the flight at once.
        detonate = true;
        return;
    }
    Math::Vector2D to(target->GetPositionX() - GetPositionX(), target->GetPositionY() - GetPositionY());
    const Math::Vector2D dir = Math::AngleToVector(angle);
    const Math::Vector2D left(-dir.y, dir.x);
    // A positive dot product with the left perpendicular means the target lies to the left, so the
    // turn is positive.
    const float side = to.Dot(left) >= 0.0f ? 1.0f : -1.0f;
    to.Normalize();
    // Two unit vectors can give a product just past 1: no turn then.
    const float c = std::max(-1.0f, std::min(1.0f, dir.Dot(to)));
    // The turn is truncated to an int and scaled by 0.05. A target straight to the side gives c =
    // 0, acos 1.5708, times 57.216965 is 89.88, truncated to 89, so the angle moves 4.45 per
    // frame.
    const int turn = static_cast<int>(side * static_cast<float>(static_cast<int>(std::acos(c) * 57.216965f)));
    angle += static_cast<float>(turn) * 0.05f;
}

void HomingPaintRocketClass::Cruise(float)
{
    Fly(25.0f);
    SetAngle(angle);
}

bool HomingPaintRocketClass::IsDetonating(float)
{
    return detonate;
}

void HomingPaintRocketClass::Explode(float)
{
    SetCurrentFrameIndex(1, true);
    SetScale(2.0f / 3.0f, 2.0f / 3.0f);
    SetZOrder(-0.4f);
    SetVelocity(Math::Vector2D(0.0f, 0.0f));
    // The counter is restarted at 120 for the EXPLOSION state.
    frameCounter = 120;
    Actors::PlaySound<PaintRocketHitSoundClass>("mpaintrockethitsound", GetID(), 10, GetPosition());
}

void HomingPaintRocketClass::HitTest()
{
    const int frame = GetCurrentFrameIndex();
    if (frame == 0) {
        // Only the target counts, so the countdown falls at most once per frame.
        ForEachTouched([this](Quillworks::GameObject& other) {
            if (other.GetID() != targetId)
                return;
            if (frameCounter > 0)
                --frameCounter;
            else
                detonate = true;
        });
        return;
    }
    if (frame != 1)
        return;
    // The first splat frame deals the damage. Minions lose 35% of their maximum health and are
    // stopped for stunFrames (60); bosses take the flat damage (75). hitDone keeps this to a
    // single frame.
    if (!hitDone) {
        ForEachTouched([this](Quillworks::GameObject& other) {
            if (other.GetID() != targetId)
                return;
            if (Actors::MinionNameIndex(other.GetName()) >= 0) {
                if (Minion* minion = FindObjectById<Minion>(other.GetID())) {
                    minion->TakeDamage(0.35f * minion->maxHealth);
                    minion->Slow(0.0f, stunFrames);
                }
            }
            if (Actors::BossNameIndex(other.GetName()) >= 0)
                if (Boss* boss = FindObjectById<Boss>(other.GetID()))
                    boss->TakeDamage(damage);
        });
        hitDone = true;
        return;
    }
    // Every splat frame after the hit acts like a paint splat and slows the minions touching it.
    SlowMinionsOnSplat();
}
