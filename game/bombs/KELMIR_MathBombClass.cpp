/*
 * The Math bomb's shield counts down 300 active frames from where it started. On each frame it
 * destroys the enemy shots it collides with and pushes and damages the minions inside its box. It
 * also drops three dodging kinds from the record's no-contact list. A sound plays for each blocked
 * shot and once when it goes.
 */
#include "game/bombs/KELMIR_MathBombClass.h"

#include "game/KELMIR_ContentClasses.h"

#include "game/shots/KELMIR_EnemyProjectile.h"
#include "game/KELMIR_GameRecord.h"
#include "game/enemies/KELMIR_Minion.h"
#include "game/sound/KELMIR_DozeroSoundClass.h"

KELMIR_DEFINE_GAME_CLASS(MathBombClass)
KELMIR_REGISTER_SPRITE(MathBombClass);

MathBombClass::MathBombClass() : life(300), boxRight(0), boxLeft(0), boxTop(0), boxBottom(0) {}

MathBombClass::MathBombClass(const Actors::AnimationList& animations)
    : Quillworks::Sprite(animations), life(300), boxRight(0), boxLeft(0), boxTop(0), boxBottom(0)
{
}

MathBombClass::MathBombClass(const MathBombClass& other)
    : Quillworks::Sprite(other), life(300), boxRight(0), boxLeft(0), boxTop(0), boxBottom(0)
{
    SetVisible(true);
    SetName("mathbomb");
}

void MathBombClass::OnStart()
{
    life = 300;
    // The box is fixed here from the start position, 120 units each way and truncated, so it does
    // not follow the sprite if it moves.
    boxLeft = static_cast<int>(GetPositionX() - 120.0f);
    boxRight = static_cast<int>(GetPositionX() + 120.0f);
    boxBottom = static_cast<int>(GetPositionY() - 120.0f);
    boxTop = static_cast<int>(GetPositionY() + 120.0f);
}

void MathBombClass::ScriptUpdate(float)
{
    if (!Actors::IsActive(*this, "mathbomb"))
        return;
    BlockProjectiles();
    PushMinions();
    // Life is counted only on active frames, so pauses do not shorten it.
    if (--life <= 0)
        Destroy();
}

void MathBombClass::Destroy()
{
    // Destroy can be reached more than once, and the guard keeps the deactivation sound to one
    // play.
    if (IsDestroyRequested())
        return;
    Quillworks::Sprite::Destroy();
    Actors::PlaySound<DozeroSoundClass>("mmathbombdeactivatesound", GetID(), 5, GetPosition());
}

void MathBombClass::BlockProjectiles()
{
    Quillworks::CollisionResultsHandle results = GetCollisionResults();
    const int n = results.GetNumberOfCollidedSprites(false);
    for (int i = 0; i < n; ++i) {
        Quillworks::GameObject* other = results.GetCollidedSprite(i, false);
        if (!other || !EnemyProjectile::IsEnemyShotName(other->GetName()))
            continue;
        // The shot is looked up again by id to reach it as an EnemyProjectile; each blocked shot
        // plays the block sound.
        if (EnemyProjectile* shot = Quillworks::FindObjectById<EnemyProjectile>(other->GetID())) {
            shot->Destroy();
            Actors::PlaySound<DozeroSoundClass>("mmathbombblocksound", GetID(), 5, GetPosition());
        }
    }
}

void MathBombClass::PushMinions()
{
    std::vector<Quillworks::GameObject*> objects;
    // Kinds 0 to MinionKindCount-1 of GameRecord's kind list are the minion kinds; dynamic_cast
    // skips any same-named object that is not a Minion.
    for (int kind = 0; kind < GameRecord::MinionKindCount; ++kind) {
        Quillworks::GetGameObjectsByName(GameRecord::KindName(kind), objects);
        for (Quillworks::GameObject* object : objects) {
            auto* minion = dynamic_cast<Minion*>(object);
            if (!minion)
                continue;
            const float x = minion->GetPositionX(), y = minion->GetPositionY();
            if (boxLeft < x && x < boxRight && boxBottom < y && y < boxTop) {
                // The push points from the bomb's centre to the minion, so a minion 50 units to
                // the right is pushed along (50, 0) with strength 20.
                minion->KnockBack(Math::Vector2D(x - GetPositionX(), y - GetPositionY()), 20.0f, 1);
                // A minion that stays inside for all 300 frames loses 1% of its maximum health
                // each frame, 300% in total.
                minion->TakeDamage(0.01f * minion->maxHealth);
            }
            const Core::String& n = minion->GetName();
            // This runs for these three names wherever the minion stands, on every frame the
            // shield is active.
            if (Actors::Is(n, "andnot") || Actors::Is(n, "exyour") || Actors::Is(n, "exyournot"))
                Actors::Record().RemoveNoContactObject(minion->GetID());
        }
    }
}
