/*
 * Runs the enemy shots from their Kind: Start loads the life into frameCounter and looks up damage
 * for the record's difficulty. Each Run, while the shot is active under its kind's name, first
 * hurts touched players, then spends a frame of life and sets the flight velocity; an inactive
 * shot is only stopped.
 */
#include "game/shots/KELMIR_EnemyProjectile.h"

#include "game/KELMIR_PlayerTarget.h"
#include "game/KELMIR_GameRecord.h"

KELMIR_DEFINE_GAME_CLASS(EnemyProjectile)

EnemyProjectile::EnemyProjectile() {}

EnemyProjectile::EnemyProjectile(const Actors::AnimationList& animations) : Projectile(animations) {}

EnemyProjectile::EnemyProjectile(const EnemyProjectile& other) : Projectile(other) {}

bool EnemyProjectile::IsEnemyShotName(const Core::String& name)
{
    return Actors::Is(name, "bosslaser") || Actors::Is(name, "current") || Actors::Is(name, "squarebullet") || Actors::Is(name, "trolllaser");
}

void EnemyProjectile::Start(const Kind& kind)
{
    frameCounter = kind.life;
    damage = GameTables::ShotDamage(kind.table, Actors::Record().difficulty);
}

void EnemyProjectile::Run(const Kind& kind)
{
    if (!Actors::IsActive(*this, kind.activeName)) {
        SetVelocity(Math::Vector2D(0.0f, 0.0f));
        return;
    }
    HitPlayers(kind);
    // Post-decrement: a life of 70 destroys on the 70th active Run, which still sets a velocity.
    const int before = frameCounter--;
    if (before == 1)
        Destroy();
    Fly(kind.speed);
}

void EnemyProjectile::HitPlayers(const Kind& kind)
{
    std::vector<PlayerTarget*> players;
    TouchedPlayers(players);
    for (PlayerTarget* player : players) {
        if (player) {
            player->TakeDamage(damage);
            if (kind.holdFrames > 0)
                player->SlowDown(0.0f, kind.holdFrames);
        }
        // A touch whose player was not found still uses the shot up.
        if (kind.usedUp)
            Destroy();
    }
}
