/*
 * Defines the and-not minion, which brings two after-image systems when it is cloned and sidesteps
 * a player's shots while stepping. ExtraStep runs a cycle: when the target point is within 450
 * units and the targeted player fires aiming within 60 degrees of the minion, the minion picks a
 * side. It then moves perpendicular to the target for 30 steps, out of contact, and waits
 * evadeInterval steps before looking again. OnStart resets that cycle before the base start.
 */
#include "game/enemies/KELMIR_AndNotClass.h"

#include "game/KELMIR_ContentClasses.h"

#include "game/enemies/KELMIR_AndNotEvadeParti1Class.h"
#include "game/enemies/KELMIR_AndNotEvadeParti2Class.h"
#include "game/KELMIR_PlayerTarget.h"
#include "game/KELMIR_GameRecord.h"

KELMIR_DEFINE_GAME_CLASS(AndNotClass)
KELMIR_REGISTER_SPRITE(AndNotClass);

const Minion::Kind AndNotClass::kind = {
    MinionKinds::AndNot, "", "", "", 10, "mcurrentsound", "All your base\nare belong to\nus.", "mcurrent"};

// A spawned and-not brings its two after-image systems: the first follows
// it, the second follows the first.
AndNotClass::AndNotClass(const AndNotClass& other) : MinionKind(other)
{
    auto* first = Actors::CloneMaster<AndNotEvadeParti1Class>("mandnotevadeparti1");
    // Without the first system neither one is added, since the second follows the first by its ID.
    if (!first)
        return;
    first->SetPosition(GetPosition());
    first->followedId = GetID();
    Actors::AddToPlayLayer(first);
    if (auto* second = Actors::CloneMaster<AndNotEvadeParti2Class>("mandnotevadeparti2")) {
        second->SetPosition(GetPosition());
        second->followedId = first->GetID();
        Actors::AddToPlayLayer(second);
    }
}

void AndNotClass::OnStart()
{
    evadeCooldown = evadeTimer = evadeSide = 0;
    evadeInterval = 90;
    MinionKind::OnStart();
}

void AndNotClass::ExtraStep()
{
    if (evadeCooldown > 0) {
        --evadeCooldown;
        return;
    }
    if (evadeTimer > 0) {
        // When the 30 evade steps end, the minion stops, is removed from the no-contact list and
        // waits evadeInterval steps (90 after OnStart).
        if (--evadeTimer == 0) {
            evadeCooldown = evadeInterval;
            SetVelocity(Math::Vector2D(0.0f, 0.0f));
            Actors::Record().RemoveNoContactObject(GetID());
            evadeSide = 0;
        }
        return;
    }
    const Math::Point2D target(targetX, targetY);
    const Math::Point2D self = GetPosition();
    PlayerTarget* player = Quillworks::FindObjectById<PlayerTarget>(targetId);
    if (player && target.Distance(self) < 450.0f && player->FirePressed()) {
        const Math::Vector2D aim = Math::AngleToVector(player->AimAngle());
        Math::Vector2D v(self.x - target.x, self.y - target.y);
        const float along = v.Dot(aim);
        Math::Vector2D unit = v;
        unit.Normalize();
        // An aim within 60 degrees of the minion passes, since cos 60 = 0.5. With the target at
        // (0,0), self at (100,10) and aim (1,0), along is 100, nearest is (100,0), w is about
        // (0.0995,-0.995) and s is about 9.95, so the minion takes side 2. An s of 20 or more, or
        // -20 or less, picks no side.
        if (unit.Dot(aim) > 0.5f) {
            const Math::Vector2D nearest(aim.x * along, aim.y * along);
            Math::Vector2D w(self.y - target.y, target.x - self.x);
            w.Normalize();
            const float s = w.Dot(nearest);
            if (s > -20.0f && s <= 0.0f)
                evadeSide = 1;
            else if (s > 0.0f && s < 20.0f)
                evadeSide = 2;
        }
    }
    // Both sides are perpendicular to the direction to the target, at speed 30. In the example
    // above, side 2 gives about (-3, 30), moving up and away from the aim line.
    if (evadeSide > 0) {
        Math::Vector2D u(target.x - self.x, target.y - self.y);
        u.Normalize();
        if (evadeSide == 1)
            SetVelocity(Math::Vector2D(-30.0f * u.y, 30.0f * u.x));
        else
            SetVelocity(Math::Vector2D(30.0f * u.y, -30.0f * u.x));
        evadeTimer = 30;
        Actors::Record().AddNoContactObject(GetID());
    }
}
