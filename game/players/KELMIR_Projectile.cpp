/*
 * Shared projectile behaviour. Fly turns a heading in degrees into a velocity. FadeOut spends
 * frameCounter before destroying the object. TouchedPlayers lists the players being touched.
 * DozeroProjectile adds an owner id and the slow that a splat applies to minions.
 */
#include "game/players/KELMIR_Projectile.h"

#include "game/players/KELMIR_DozeroClass.h"
#include "game/enemies/KELMIR_Minion.h"
#include "math/Math_Vector2D.h"

KELMIR_DEFINE_GAME_CLASS(Projectile)
KELMIR_DEFINE_GAME_CLASS(DozeroProjectile)

Projectile::Projectile() : angle(0.0f), frameCounter(0), damage(0.0f) {}

Projectile::Projectile(const Actors::AnimationList& animations)
    : Quillworks::Sprite(animations), angle(0.0f), frameCounter(0), damage(0.0f)
{
}

// A copy starts with no angle, counter or damage and is forced visible, so callers set angle and
// level afterwards.
Projectile::Projectile(const Projectile& other)
    : Quillworks::Sprite(other), angle(0.0f), frameCounter(0), damage(0.0f)
{
    SetVisible(true);
}

void Projectile::Destroy()
{
    Quillworks::GameObject::Destroy();
}

// Storing the angle is what lets later Fly calls keep this heading.
void Projectile::SetAngle(float degrees)
{
    Actors::FaceAngle(*this, degrees);
    angle = degrees;
}

// Opacity stays unchanged until the counter drops below 60, then tracks counter/60, e.g. 30 gives
// 0.5; the object is destroyed on the first call after the counter reaches 0.
void Projectile::FadeOut(float)
{
    if (frameCounter <= 0) {
        Destroy();
        return;
    }
    --frameCounter;
    if (frameCounter < 60)
        SetOpacity(static_cast<float>(frameCounter) / 60.0f);
}

void Projectile::Fly(float speed)
{
    // The vector for the stored angle is scaled by speed and becomes the velocity.
    Math::Vector2D v = Math::AngleToVector(angle);
    SetVelocity(Math::Vector2D(v.x * speed, v.y * speed));
}

void Projectile::TouchedPlayers(std::vector<DozeroClass*>& out) const
{
    // The list is cleared first and an entry is null whenever the DozeroClass lookup fails, so
    // callers check each one.
    out.clear();
    ForEachTouched([&out](Quillworks::GameObject& other) {
        if (Actors::IsPlayerName(other.GetName()))
            out.push_back(Quillworks::FindObjectById<DozeroClass>(other.GetID()));
    });
}

DozeroProjectile::DozeroProjectile() : ownerId(-1) {}

DozeroProjectile::DozeroProjectile(const Actors::AnimationList& animations) : Projectile(animations), ownerId(-1) {}

// Copies do not inherit the owner; ownerId stays -1 until it is set.
DozeroProjectile::DozeroProjectile(const DozeroProjectile& other) : Projectile(other), ownerId(-1) {}

void DozeroProjectile::SlowMinionsOnSplat()
{
    ForEachTouched([](Quillworks::GameObject& other) {
        if (Actors::MinionNameIndex(other.GetName()) < 0)
            return;
        Minion* minion = Quillworks::FindObjectById<Minion>(other.GetID());
        // Only minions with no slow running get Slow(0.5, 1), a single frame renewed each update
        // they stay on the splat, so an existing slow is never replaced.
        if (minion && minion->slowTimer <= 0)
            minion->Slow(0.5f, 1);
    });
}
