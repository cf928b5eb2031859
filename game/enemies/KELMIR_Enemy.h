#pragma once
#include "framework/Quillworks_Sprite.h"
#include "game/KELMIR_ActorSupport.h"
#include "game/KELMIR_GameClass.h"
#include "game/enemies/KELMIR_BinaryFlamePartiDotClass.h"
#include "game/sound/KELMIR_EnemySoundClass.h"

// What every minion and boss shares: health, speed with slow-downs, burning,
// knock-back, the target player, the attack animation, the death sequence
// and a speech bubble. Subclasses run the building blocks in their own order.
class Enemy : public Quillworks::Sprite, public EnemySoundClass::Requester, public BurningTarget {
    KELMIR_GAME_CLASS()
public:
    Enemy();
    explicit Enemy(const Actors::AnimationList& animations);
    // Copies only the sprite part; the copy of an invisible master shows.
    Enemy(const Enemy& other);

    void Destroy() override;
    void OnStart() override;
    void OnEnd() override;
    void ScriptUpdate(float dt) override;

    // Called by the players' weapons and bombs.
    void TakeDamage(float amount);
    void Slow(float factor, int frames);
    void KnockBack(Math::Vector2D direction, float strength, int frames);
    void AddBurn(float increment, int frames, float cap);
    float BurnDamage() const override { return burnDamage; }

    // Per-frame building blocks.
    void UpdateStatus();
    // The status update, then the frame's own steps. A death in that update
    // still lets its frame run (that frame's strike lands), but what the
    // steps start must not shorten the fade or show over it.
    template <class Steps>
    void UpdateStatusThen(Steps steps)
    {
        UpdateStatus();
        const bool died = Actors::Is(GetName(), "dead");
        steps();
        if (died)
            KeepDeathPose();
    }
    void ChooseTarget();
    void UpdateAnimation();
    void FaceTarget();
    void UpdateSpeech();
    void UpdateDeath();
    void PlayAttackAnimation(int frames);
    void CreateSpeechBubble();
    void DestroySpeechBubble();
    // The speech roll: about once in 24 tries, and only while fewer lines
    // than the game's limit show, the line is said for `frames` frames.
    void RollSpeech(const char* line, int frames);

    float DistanceToTarget() const;
    // Unit vector toward the target (left as it is when about zero).
    Math::Vector2D TowardTarget() const;

    float health;
    float speed;
    float damage;
    int attackCooldown;
    float targetX;
    float targetY;
    int attackRange;
    int targetId;
    int attackInterval;
    int slowTimer;
    float baseSpeed;
    int burnTimer;
    float burnDamage;
    int animationTimer;
    int experience;
    Core::String deathAnimation;
    Core::String attackAnimation;
    Core::String defaultAnimation;
    bool inArena;
    bool knockedBack;
    int knockBackTimer;
    Math::Vector2D knockBackVelocity;
    float maxHealth;
    int speechBubbleId;
    int speechTextId;
    int speechTimer;
    Core::String speechText;

protected:
    void KeepDeathPose();
    // A health bar of two sprites cloned from masters, a frame and a fill
    // `width` units wide at full health, kept `offsetY` above the enemy.
    void CreateBar(const char* fillMaster, const char* frameMaster, int offsetY, int& fillId, int& frameId);
    // Places the bar and scales its fill to the health left, which it returns.
    float UpdateBar(int fillId, int frameId, int offsetY, float width);
    static void DestroyBar(int fillId, int frameId);

    // The start-up reset of every field but the speech ones.
    void ResetStatus();
    // Whether this enemy holds one of the game's speech slots.
    bool m_holdsSpeechSlot;

private:
    void ReleaseSpeechSlot();
};
