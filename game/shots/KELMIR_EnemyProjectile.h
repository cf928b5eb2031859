#pragma once
#include "game/KELMIR_GameTables.h"
#include "game/shots/KELMIR_Projectile.h"

// Base of the enemies' shots: each kind flies at its speed for its life,
// hurts the players it touches and, for bullets and zaps, is used up.
class EnemyProjectile : public Projectile {
    KELMIR_GAME_CLASS()
public:
    struct Kind {
        const char* activeName;
        GameTables::ShotKind table;
        int life;
        float speed;
        bool usedUp;     // destroyed by touching a player
        int holdFrames;  // players touched are held still this long (0: not)
    };

    EnemyProjectile();
    explicit EnemyProjectile(const Actors::AnimationList& animations);
    EnemyProjectile(const EnemyProjectile& other);

    // True for the kinds a Math bomb destroys.
    static bool IsEnemyShotName(const Core::String& name);

protected:
    void Start(const Kind& kind);
    void Run(const Kind& kind);
    void HitPlayers(const Kind& kind);
};

// Declares one kind of shot; KELMIR_DEFINE_ENEMY_SHOT defines it.
#define KELMIR_ENEMY_SHOT(Type)                                     \
    class Type : public EnemyProjectile {                           \
        KELMIR_GAME_CLASS()                                         \
    public:                                                         \
        Type() {}                                                   \
        explicit Type(const Actors::AnimationList& animations);     \
        Type(const Type& other);                                    \
        void OnStart() override;                                    \
        void ScriptUpdate(float dt) override;                       \
        static const Kind kind;                                     \
    };

#define KELMIR_DEFINE_ENEMY_SHOT(Type, name, table, life, speed, usedUp, hold)                  \
    KELMIR_DEFINE_GAME_CLASS(Type)                                                             \
    const EnemyProjectile::Kind Type::kind = {name, GameTables::table, life, speed, usedUp, hold}; \
    Type::Type(const Actors::AnimationList& animations) : EnemyProjectile(animations) {}       \
    Type::Type(const Type& other) : EnemyProjectile(other) { SetName(kind.activeName); }        \
    void Type::OnStart() { Start(kind); }                                                      \
    void Type::ScriptUpdate(float) { Run(kind); }
