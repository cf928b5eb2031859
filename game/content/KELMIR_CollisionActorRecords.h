#pragma once

// The records of the game's collision actor rows: one per kind of collidable
// sprite, indexed as the actor list (KELMIR_CollisionActors.h) is.
namespace CollisionActors {

enum { Count = 87, MaxAnimations = 5 };

// One collision animation: every frame of it has the same rectangle and,
// when hasCircle is set, the same circle (user id 0).
struct AnimationSpec {
    const char* image; // the sprite animation it matches
    int frames;
    float top, left, right, bottom;
    bool hasCircle;
    float cx, cy, radius;
};

struct ActorSpec {
    int index;
    int animationCount;
    AnimationSpec animations[MaxAnimations];
};

} // namespace CollisionActors
