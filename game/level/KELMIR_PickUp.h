#pragma once
#include "framework/Quillworks_Sprite.h"
#include "game/KELMIR_ActorSupport.h"
#include "game/KELMIR_GameClass.h"

class DozeroClass;

// A pack that lies on the floor for 480 frames of play and is taken by a
// player who touches it while it can use it. `Self` brings the active name,
// the sound and the test and effect on a player.
template <class Self>
class PickUp : public Quillworks::Sprite {
public:
    PickUp() : lifeCounter(480) {}
    explicit PickUp(const Actors::AnimationList& animations) : Quillworks::Sprite(animations), lifeCounter(480) {}
    PickUp(const PickUp& other) : Quillworks::Sprite(other), lifeCounter(480)
    {
        SetVisible(true);
        SetName(Self::activeName);
    }

    void OnStart() override { lifeCounter = 480; }

    void ScriptUpdate(float) override
    {
        if (!Actors::IsActive(*this, Self::activeName))
            return;
        Quillworks::CollisionResultsHandle results = GetCollisionResults();
        const int n = results.GetNumberOfCollidedSprites(false);
        for (int i = 0; i < n; ++i) {
            Quillworks::GameObject* other = results.GetCollidedSprite(i, false);
            if (!other || !Actors::IsPlayerName(other->GetName()))
                continue;
            DozeroClass* player = Quillworks::FindObjectById<DozeroClass>(other->GetID());
            if (!player || !Self::CanUse(*player))
                continue;
            Self::Give(*player);
            Self::PlayPickUpSound(GetID(), GetPosition());
            Destroy();
        }
        if (lifeCounter-- <= 0)
            Destroy();
    }

    int lifeCounter;
};
