#pragma once
#include "framework/Quillworks_Sprite.h"
#include "game/KELMIR_ActorSupport.h"
#include "game/KELMIR_GameClass.h"

#include <vector>

class PlayerTarget;

// A sprite that flies along an angle for a number of frames and deals a
// damage; shooters clone an invisible master and aim the clone.
class Projectile : public Quillworks::Sprite {
    KELMIR_GAME_CLASS()
public:
    Projectile();
    explicit Projectile(const Actors::AnimationList& animations);
    // The copy of an invisible master shows.
    Projectile(const Projectile& other);

    void Destroy() override;

    void SetAngle(float degrees);
    // A splat on the ground: counts the frame counter down, fades over its
    // last 60 frames and destroys the projectile after it has reached 0.
    void FadeOut(float dt);
    // Whether a target can still dodge it: the shots that say so while in
    // flight (a player's arrow or pellet); none by default.
    virtual bool IsDodgeable() const { return false; }

    float angle;
    int frameCounter;
    float damage;

protected:
    // Velocity along the angle at `speed` (the physics scale applies).
    void Fly(float speed);
    // The players touched in the previous collision pass, in result order;
    // null where a player's name no longer finds a player.
    void TouchedPlayers(std::vector<PlayerTarget*>& out) const;
    // Calls f(object) for each object touched in the previous collision
    // pass (bounding rectangles), in result order; empty entries skipped.
    template <class F>
    void ForEachTouched(F f) const
    {
        Quillworks::CollisionResultsHandle results = GetCollisionResults();
        const int n = results.GetNumberOfCollidedSprites(false);
        for (int i = 0; i < n; ++i)
            if (Quillworks::GameObject* other = results.GetCollidedSprite(i, false))
                f(*other);
    }
};
