#pragma once
#include "framework/Quillworks_Sprite.h"
#include "framework/Quillworks_StateMachine.h"
#include "game/KELMIR_ActorSupport.h"
#include "game/KELMIR_GameClass.h"
#include "game/players/KELMIR_PlayerHooks.h"
#include "game/sound/KELMIR_DozeroSoundClass.h"
#include "game/KELMIR_PlayerTarget.h"

// The player character: moved and aimed by a player's keys (player 1) or
// arrows and mouse (player 2), fires its character's weapon and sets off its
// bomb through one attack and one bomb machine per character.
class DozeroClass : public PlayerTarget, public PlayerHooks, public DozeroSoundClass::Requester {
    KELMIR_GAME_CLASS()
public:
    typedef Quillworks::StateMachine<DozeroClass> Machine;

    DozeroClass();
    explicit DozeroClass(const Actors::AnimationList& animations);
    DozeroClass(const DozeroClass& other);
    ~DozeroClass() override;

    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    void Destroy() override;
    void OnStart() override;
    void OnEnd() override;
    void ScriptUpdate(float dt) override;

    void InitCharacter() override;
    bool IsPlayerOne() const { return Actors::Is(GetName(), "dozero1"); }

    // Status (health, experience, bombs, slow-down, speech).
    void TakeDamage(float damage) override;
    void Heal(float amount);
    void AddExperience(int amount) override;
    void CheckLevelUp();
    void StoreExperience() override;
    void AddBombs(int amount, bool special) override;
    void SlowDown(float factor, int frames) override;
    void SetSpeedAndDefence(float newSpeed, float newDefence) override
    {
        speed = newSpeed;
        defence = newDefence;
    }
    float Health() const override { return health; }
    float Speed() const override { return speed; }
    int Character() const override { return character; }
    float AimAngle() const override { return aimAngle; }
    bool FirePressed() const override { return firePressed; }
    bool PartnerNear() const override { return partnerNear; }
    void Say(const char* line, int frames) override;
    void ClearPelletInFlight() override { pelletInFlight = false; }

    // Machine callbacks.
    void FireBinaryFlame(float dt);
    void FireVectorArrows(float dt);
    void FirePaintPellet(float dt);
    void CountDownFireCooldown(float dt);
    void EndCSAttack(float dt);
    void EndMathAttack(float dt);
    void EndArtAttack(float dt);
    void SetOffArtBomb(float dt);
    void SetOffCSBomb(float dt);
    void SetOffMathBomb(float dt);
    void CountDownBombCooldown(float dt);
    bool CanFire(float dt);
    bool CanFirePellet(float dt);
    bool IsBombPressed(float dt);

    static Core::Pointer<Machine> CreateAttackCSMachine(DozeroClass* owner);
    static Core::Pointer<Machine> CreateAttackMathMachine(DozeroClass* owner);
    static Core::Pointer<Machine> CreateAttackArtMachine(DozeroClass* owner);
    static Core::Pointer<Machine> CreateBombArtMachine(DozeroClass* owner);
    static Core::Pointer<Machine> CreateBombCSMachine(DozeroClass* owner);
    static Core::Pointer<Machine> CreateBombMathMachine(DozeroClass* owner);

    float speedFactor;
    float speed;
    int character;
    float aimAngle;
    int fireCooldownCounter;
    float fireCooldown;
    float health;
    int level;
    int slowTimer;
    bool firePressed;
    int experience;
    float defence;
    float nextThreshold;
    float maxHealth;
    bool pelletInFlight;
    float healthFraction;
    float experienceFraction;
    float barAnchor1;
    Core::String displayName;
    bool bombPressed;
    int speechBubbleId;
    int speechTextId;
    int speechTimer;
    Core::String speechText;
    int bombs;
    int maxBombs;
    float bombFraction;
    int barAnchor2;
    int bombCooldown;
    int previousThreshold;
    bool partnerNear;
    Core::Pointer<Machine> attackCS;
    Core::Pointer<Machine> attackMath;
    Core::Pointer<Machine> attackArt;
    Core::Pointer<Machine> bombArt;
    Core::Pointer<Machine> bombCS;
    Core::Pointer<Machine> bombMath;

private:
    // Set by OnStart: a player that never started holds no progress of its
    // own and must not write over the record.
    bool m_started = false;
    // The game's load count when the player started.
    uint32_t m_loadsAtStart = 0;

    void ResetFields();
    void BuildMachines();
    void HandleInput();
    // Holds the player inside the arena: back onto its edge, no speed outward.
    void KeepInArena(Math::Vector2D& velocity);
    void ApplyAim();
    void UpdateStateMachines(float dt);
    void CheckPartnerNear();
    void UpdateHealthText();
    void UpdateExperienceText();
    void UpdateBombDisplay();
    void CreateSpeechBubble();
    void UpdateSpeechBubble();
    void UpdateHudPortrait();
    // Scales and places one of this player's HUD bars ("health_bar", ...).
    void UpdateBar(const char* role, float fraction);
    void SetInfoText();
    // Clones a projectile master at the player, aimed and levelled.
    template <class P>
    bool Spawn(P* master, float angle);
    // Firing pose, cool-down and the fire sound after a shot.
    void FinishShot(const char* sound, int hold);
    bool StartBomb(const char* line);
};
