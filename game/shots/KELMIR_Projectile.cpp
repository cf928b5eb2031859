/*
 * Every projectile starts with angle, frame counter and damage at zero; SetAngle turns the sprite
 * and stores the angle Fly turns into velocity, FadeOut spends the counter, and TouchedPlayers
 * maps the last collision pass onto players.
 */
#include "game/shots/KELMIR_Projectile.h"

#include "game/KELMIR_PlayerTarget.h"
#include "math/Math_Vector2D.h"

KELMIR_DEFINE_GAME_CLASS(Projectile)

Projectile::Projectile() : angle(0.0f), frameCounter(0), damage(0.0f) {}

Projectile::Projectile(const Actors::AnimationList& animations)
    : Quillworks::Sprite(animations), angle(0.0f), frameCounter(0), damage(0.0f)
{
}

// A copy does not take the master's angle, counter or damage; the cloner must aim it and set them.
Projectile::Projectile(const Projectile& other)
    : Quillworks::Sprite(other), angle(0.0f), frameCounter(0), damage(0.0f)
{
    SetVisible(true);
}

void Projectile::Destroy()
{
    Quillworks::GameObject::Destroy();
}

void Projectile::SetAngle(float degrees)
{
    Actors::FaceAngle(*this, degrees);
    angle = degrees;
}

// Example: with frameCounter 3, calls set opacities 2/60, 1/60 and 0, and the fourth call
// destroys.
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
    Math::Vector2D v = Math::AngleToVector(angle);
    SetVelocity(Math::Vector2D(v.x * speed, v.y * speed));
}

void Projectile::TouchedPlayers(std::vector<PlayerTarget*>& out) const
{
    out.clear();
    ForEachTouched([&out](Quillworks::GameObject& other) {
        if (Actors::IsPlayerName(other.GetName()))
            out.push_back(Quillworks::FindObjectById<PlayerTarget>(other.GetID()));
    });
}
