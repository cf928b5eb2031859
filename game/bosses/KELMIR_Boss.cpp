/*
 * Shared behaviour of the bosses. Constructors and OnStart leave the health bar unmade (ids -1).
 * BeginFrame decides each frame whether the boss acts, dies or holds still. SetStats and the bar
 * helpers fill in numbers for each boss, and Destroy leaves the packs. Subclasses call OnStart,
 * CreateHealthBar and SetStats when they start, then BeginFrame and UpdateHealthBar every frame.
 */
#include "game/bosses/KELMIR_Boss.h"

#include "game/KELMIR_GameRecord.h"
#include "game/KELMIR_MainLevel.h"

using Quillworks::FindObject;
using Quillworks::FindObjectById;

KELMIR_DEFINE_GAME_CLASS(Boss)

Boss::Boss() : barId(-1), healthFraction(0.0f), healthBarId(-1), barOffsetY(0) {}

Boss::Boss(const Actors::AnimationList& animations)
    : Enemy(animations), barId(-1), healthFraction(0.0f), healthBarId(-1), barOffsetY(0)
{
}

// A copy keeps none of its source's bar ids, so each copy must create its own bar.
Boss::Boss(const Boss& other) : Enemy(other), barId(-1), healthFraction(0.0f), healthBarId(-1), barOffsetY(0) {}

void Boss::OnStart()
{
    barId = healthBarId = -1;
    healthFraction = 0.0f;
    barOffsetY = 0;
}

bool Boss::BeginFrame(const char* activeName)
{
    // Outside the main level, or while paused, neither branch below runs, so the boss only stops
    // and turns toward its target.
    const bool main = Actors::InMainLevel() && !Actors::IsPaused();
    if (main && Actors::Is(GetName(), activeName))
        return true;
    if (main && Actors::Is(GetName(), "dead")) {
        UpdateDeath();
        return false;
    }
    SetVelocity(Math::Vector2D(0.0f, 0.0f));
    FaceTarget();
    return false;
}

void Boss::SetStats(GameTables::BossKind kind, int difficulty)
{
    const GameTables::EnemyStats stats = GameTables::BossStats(kind, difficulty);
    health = maxHealth = static_cast<float>(stats.health);
    damage = static_cast<float>(stats.damage);
    baseSpeed = stats.baseSpeed;
    attackInterval = stats.attackInterval;
    attackRange = stats.attackRange;
    experience = stats.experience;
}

void Boss::CreateHealthBar(int offsetY)
{
    barOffsetY = offsetY;
    CreateBar("mbosshpbar", "mbossbar", offsetY, healthBarId, barId);
}

void Boss::UpdateHealthBar()
{
    healthFraction = UpdateBar(healthBarId, barId, barOffsetY, 300.0f);
}

// Every boss ends the same way, so the drops and the revival live here.
void Boss::Destroy()
{
    // This guard keeps a second call from dropping a second set of packs.
    if (IsDestroyRequested())
        return;
    Enemy::Destroy();
    DestroyBar(healthBarId, barId);
    Quillworks::Sprite* health = Actors::FindOfClass<Quillworks::Sprite>("mhealthpack", "HealthPackClass");
    Quillworks::Sprite* bombs = Actors::FindOfClass<Quillworks::Sprite>("mbombpack", "BombPackClass");
    for (Quillworks::Sprite* master : {health, bombs}) {
        if (!master)
            continue;
        // A missing master skips only its own kind of pack. Each master that is found gives ten
        // clones at the boss's position.
        for (int i = 0; i < 10; ++i) {
            auto* pack = static_cast<Quillworks::Sprite*>(master->Clone());
            pack->SetPosition(GetPosition());
            Actors::AddToPlayLayer(pack);
        }
    }
    if (Actors::Record().twoPlayers)
        if (MainLevel* level = Actors::CurrentMainLevel())
            level->RespawnMissingPlayer();
}
