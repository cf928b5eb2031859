#pragma once

#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"

namespace Quillworks {
class GameObject;
}

// What a programmed player tells apart on the screen. Kept apart from the
// player so that every part of its thinking speaks of the same things.
namespace BotKinds {
enum BotKind { Melee, Shooter, Charger, LaserBoss, Troll, Laser, Bullet, Zap, HealthPack, BombPack };
}
using BotKinds::BotKind;

// One thing on the screen, with its motion per frame.
struct BotSeen {
    Quillworks::GameObject* object;
    Math::Point2D at;
    Math::Vector2D step;
    float radius;
    int kind;
    bool hidden = false; // out of sight: where it was last seen going
};

inline bool IsBoss(int kind)
{
    return kind == BotKinds::LaserBoss || kind == BotKinds::Troll;
}

// The second laser boss, which volleys only at what comes near.
bool IsSecondBoss(const BotSeen& e);
