// Every minion kind's stats by difficulty, the bosses' volleys and the packs
// that enemies leave when they die, in the real main level with a fixed step.
#include "tests/game/KELMIR_ActorsFixture.h"

#include "core/Core_Pointer.h"
#include "framework/Quillworks_Random.h"
#include "game/level/KELMIR_BombPackClass.h"
#include "game/bosses/KELMIR_Boss2Class.h"
#include "game/bosses/KELMIR_BossClass.h"
#include "game/enemies/KELMIR_GeometrashClass.h"
#include "game/level/KELMIR_HealthPackClass.h"
#include "game/bosses/KELMIR_LaserBoss.h"
#include "game/bombs/KELMIR_DozeroProjectile.h"
#include "game/bosses/KELMIR_TrollClass.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace GameFlowTest {
namespace {

using Quillworks::FindObject;

TEST_F(Actors, EveryMinionKindTakesItsStatsFromTheDifficulty)
{
    struct Case {
        const char* master;
        int difficulty;
        float health, speed, damage;
        int interval, range, experience;
    } cases[] = {
        {"mgeometrash", 1, 100, 0.5f, 4, 35, 60, 5},       {"mgeometrash", 16, 550, 0.8f, 64, 20, 60, 5},
        {"mdummytrash", 1, 100, 0.5f, 0, 35, 60, 0},       {"mdummytrash", 16, 550, 0.8f, 0, 20, 60, 0},
        {"mquadripectoral", 1, 100, 0.3f, 0, 65, 250, 7},  {"mquadripectoral", 16, 550, 0.6f, 0, 40, 250, 7},
        {"mexyour", 1, 100, 0.5f, 4, 35, 50, 9},           {"mexyour", 16, 550, 0.8f, 64, 20, 50, 9},
        {"mexyournot", 1, 100, 0.5f, 4, 35, 50, 14},       {"mexyournot", 16, 550, 0.8f, 64, 20, 50, 14},
        {"mand", 1, 100, 0.3f, 0, 80, 180, 10},            {"mand", 16, 550, 0.6f, 0, 55, 180, 10},
        {"mandnot", 1, 100, 0.3f, 0, 80, 180, 15},         {"mandnot", 16, 550, 0.6f, 0, 55, 180, 15},
    };
    StartMain(2);
    PlacePlayer(400.0f, 300.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.master << " at difficulty " << c.difficulty);
        game->difficulty = c.difficulty;
        Enemy* minion = Spawn<Enemy>(c.master, -400.0f, -300.0f);
        ASSERT_NE(minion, nullptr);
        EXPECT_FLOAT_EQ(minion->maxHealth, c.health);
        EXPECT_FLOAT_EQ(minion->health, c.health);
        EXPECT_NEAR(minion->baseSpeed, c.speed, 1e-5f);
        EXPECT_FLOAT_EQ(minion->damage, c.damage);
        EXPECT_EQ(minion->attackInterval, c.interval);
        EXPECT_EQ(minion->attackRange, c.range);
        EXPECT_EQ(minion->experience, c.experience);
        minion->Destroy();
        Frame();
    }
}

class Bosses : public Actors {
protected:
    // A player standing still at (0, -300) that no shot can kill.
    void Arena()
    {
        StartMain(2);
        PlacePlayer(0.0f, -300.0f);
        Harden(Player());
    }

    // Runs up to `limit` frames and returns, in the order they appeared, the
    // angle each new shot of that name was fired at, with its frame.
    struct Shot {
        int frame;
        float angle;
    };
    std::vector<Shot> Watch(const char* name, int limit, const std::function<void(int)>& each = nullptr)
    {
        std::vector<Shot> shots;
        std::set<int> seen;
        for (int frame = 1; frame <= limit; ++frame) {
            Frame();
            std::vector<Quillworks::GameObject*> list;
            Quillworks::GetGameObjectsByName(name, list);
            for (Quillworks::GameObject* object : list)
                if (seen.insert(object->GetID()).second)
                    shots.push_back({frame, static_cast<Projectile*>(object)->angle});
            if (each)
                each(frame);
        }
        return shots;
    }
};

TEST_F(Bosses, FirstBossFiresOneHundredAimedLasersOverThreeHundredFrames)
{
    Arena();
    BossClass* boss = SpawnTarget<BossClass>("mboss", 0.0f, 150.0f, 100000.0f);
    ASSERT_NE(boss, nullptr);
    const std::vector<Shot> shots = Watch("bosslaser", 1500);
    ASSERT_EQ(shots.size(), 100u);
    EXPECT_EQ(shots.back().frame - shots.front().frame, 99 * 3) << "one every third frame";
    EXPECT_GT(shots.front().frame, 600) << "after 600 frames of chasing";
    for (const Shot& shot : shots)
        EXPECT_NEAR(shot.angle, 270.0f, 0.5f) << "at the player below";
}

TEST_F(Bosses, SecondBossSpiralsOneHundredLasersBeforeItsAimedVolley)
{
    Arena();
    Boss2Class* boss = SpawnTarget<Boss2Class>("mboss2", 0.0f, 150.0f, 100000.0f);
    ASSERT_NE(boss, nullptr);
    // Up to before the next spiral, 600 chasing frames after the volley.
    const std::vector<Shot> shots = Watch("bosslaser", 1800);
    ASSERT_EQ(shots.size(), 200u);
    for (int i = 0; i < 100; ++i)
        EXPECT_FLOAT_EQ(shots[i].angle, 3000.0f - 30.0f * i) << i;
    EXPECT_EQ(shots[99].frame - shots[0].frame, 99 * 3);
    for (int i = 100; i < 200; ++i)
        EXPECT_NEAR(shots[i].angle, 270.0f, 0.5f) << i;
    EXPECT_EQ(shots[199].frame - shots[100].frame, 99 * 3);
}

TEST_F(Bosses, TrollTeleportsNineteenTimesAndFires246LasersInAVolleyPhase)
{
    Arena();
    TrollClass* troll = SpawnTarget<TrollClass>("mtroll", 0.0f, 100.0f, 100000.0f);
    ASSERT_NE(troll, nullptr);
    troll->baseSpeed = 1.0f;
    int teleports = 0;
    Math::Point2D last = troll->GetPosition();
    const std::vector<Shot> shots = Watch("trolllaser", 1150, [&](int) {
        const Math::Point2D now = troll->GetPosition();
        if (now.Distance(last) > 100.0f) {
            ++teleports;
            // About 424 units from the player, inside the box.
            EXPECT_NEAR(now.Distance(Player()->GetPosition()), 424.26f, 2.0f);
            EXPECT_LE(std::fabs(now.x), 403.0f);
            EXPECT_LE(now.y, 274.0f);
            EXPECT_GE(now.y, -273.0f);
        }
        last = now;
    });
    EXPECT_EQ(shots.size(), 246u);
    EXPECT_EQ(teleports, 19);
    if (!shots.empty()) {
        EXPECT_GE(shots.front().frame, 600 + 120 - 5) << "600 frames of chase and 120 of vanish first";
        EXPECT_LE(shots.back().frame - shots.front().frame, 300);
    }
}

TEST_F(Bosses, TrollZapsAPlayerInRangeEveryIntervalFrames)
{
    Arena();
    TrollClass* troll = SpawnTarget<TrollClass>("mtroll", 0.0f, -100.0f, 100000.0f);
    ASSERT_NE(troll, nullptr);
    const std::vector<Shot> zaps = Watch("current", 400);
    ASSERT_GE(zaps.size(), 4u);
    // The first zap may have left before the watch began.
    for (size_t i = 2; i < zaps.size(); ++i)
        EXPECT_EQ(zaps[i].frame - zaps[i - 1].frame, 80);
}

// The first three draws that a death makes under a seed decide its drop.
enum Drop { None, HealthPack, BombPack };

Drop DropFor(unsigned int seed)
{
    Quillworks::SeedRandom(seed);
    const int a = Quillworks::RandomInt(2, 5);
    const int b = Quillworks::RandomInt(0, 2);
    if (a != b)
        return None;
    return Quillworks::RandomInt(0, 5) < 1 ? BombPack : HealthPack;
}

unsigned int SeedFor(Drop drop)
{
    for (unsigned int seed = 1; seed < 100000; ++seed)
        if (DropFor(seed) == drop)
            return seed;
    return 0;
}

std::string StateOf(LaserBoss* boss)
{
    if (auto* one = dynamic_cast<BossClass*>(boss))
        return one->aiMachine->GetStates()[one->aiMachine->GetCurrentStateIndex()]->GetName().c_str();
    auto* two = static_cast<Boss2Class*>(boss);
    return two->aiMachine->GetStates()[two->aiMachine->GetCurrentStateIndex()]->GetName().c_str();
}

class Deaths : public Actors {
protected:
    // Kills the enemy in its own death step under the seed.
    void Kill(Enemy* enemy, unsigned int seed)
    {
        enemy->health = 0.0f;
        Quillworks::SeedRandom(seed);
        enemy->UpdateDeath();
    }

    // Player 2 falls, a boss is killed, and 122 frames later player 2 is
    // back in the arena (or not: null).
    DozeroClass* FellAndBroughtBackByABossKill(DozeroClass* two)
    {
        two->health = 0.0f;
        Frame(2);
        EXPECT_EQ(Player("dozero2"), nullptr);
        BossClass* boss = SpawnTarget<BossClass>("mboss", 200.0f, 200.0f, 5000.0f);
        EXPECT_NE(boss, nullptr);
        if (!boss)
            return nullptr;
        Kill(boss, SeedFor(None));
        Frame(122);
        return Player("dozero2");
    }
};

TEST_F(Deaths, AMinionDropsAPackOnlyWhenTheTwoDrawsAgree)
{
    struct Case {
        Drop drop;
        int health, bombs;
    } cases[] = {{None, 0, 0}, {HealthPack, 1, 0}, {BombPack, 0, 1}};
    StartMain(2);
    PlacePlayer(-300.0f, -300.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drop);
        const unsigned int seed = SeedFor(c.drop);
        ASSERT_NE(seed, 0u);
        GeometrashClass* minion = SpawnTarget<GeometrashClass>("mgeometrash", 200.0f, 200.0f, 100.0f);
        ASSERT_NE(minion, nullptr);
        const int experience = Player()->experience;
        Kill(minion, seed);
        Frame();
        EXPECT_EQ(CountNamed("healthpack"), c.health);
        EXPECT_EQ(CountNamed("bombpack"), c.bombs);
        EXPECT_TRUE(::Actors::Is(minion->GetName(), "dead"));
        EXPECT_EQ(Player()->experience - experience, 5) << "difficulty 1 x the kind's 5";
        std::vector<Quillworks::GameObject*> packs;
        Quillworks::GetGameObjectsByName(c.drop == BombPack ? "bombpack" : "healthpack", packs);
        for (Quillworks::GameObject* pack : packs) {
            EXPECT_NEAR(pack->GetPositionX(), 200.0f, 1.0f);
            pack->Destroy();
        }
        Frame(121);
    }
}

TEST_F(Deaths, ABossLeavesTenHealthAndTenBombPacksAfterItsFade)
{
    StartMain(2);
    PlacePlayer(-300.0f, -300.0f);
    BossClass* boss = SpawnTarget<BossClass>("mboss", 200.0f, 200.0f, 5000.0f);
    ASSERT_NE(boss, nullptr);
    Kill(boss, SeedFor(None));
    EXPECT_EQ(Player()->experience, 50);
    Frame(119);
    EXPECT_EQ(CountNamed("healthpack") + CountNamed("bombpack"), 0) << "nothing before the fade ends";
    Frame(2);
    EXPECT_EQ(CountNamed("healthpack"), 10);
    EXPECT_EQ(CountNamed("bombpack"), 10);
    EXPECT_EQ(FindObject<BossClass>("dead"), nullptr);
}

TEST_F(Deaths, ABossKilledInATwoPlayerGameBringsTheFallenPlayerBack)
{
    StartMain(2);
    PlacePlayer(-300.0f, -300.0f);
    DozeroClass* two = JoinPlayer2(1, 300.0f, -300.0f);
    ASSERT_NE(two, nullptr);
    DozeroClass* back = FellAndBroughtBackByABossKill(two);
    ASSERT_NE(back, nullptr);
    EXPECT_NEAR(back->GetPositionX(), Player()->GetPositionX(), 1.0f);
    EXPECT_FLOAT_EQ(back->health, 100.0f);
}

// A boss kill brings back whichever player has fallen, as that player, at
// the survivor's place; in a one-player game it brings nobody.
TEST_F(Deaths, ABossKillBringsBackWhicheverPlayerFellOrNobodyWhenAlone)
{
    const struct {
        bool twoPlayers;
        const char* falls;
        const char* survivor;
    } cases[] = {{true, "dozero1", "dozero2"}, {false, nullptr, "dozero1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.twoPlayers);
        StartMain(2);
        PlacePlayer(-300.0f, -300.0f);
        if (c.twoPlayers) {
            ASSERT_NE(JoinPlayer2(1, 300.0f, -300.0f), nullptr);
        }
        if (c.falls) {
            Player(c.falls)->health = 0.0f;
            Frame(2);
            ASSERT_EQ(Player(c.falls), nullptr);
        }
        BossClass* boss = SpawnTarget<BossClass>("mboss", 200.0f, 200.0f, 5000.0f);
        ASSERT_NE(boss, nullptr);
        Kill(boss, SeedFor(None));
        Frame(122);
        DozeroClass* survivor = Player(c.survivor);
        ASSERT_NE(survivor, nullptr);
        if (c.falls) {
            DozeroClass* back = Player(c.falls);
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->character, GameRecord::CharacterArt) << "player 1's own character";
            EXPECT_NEAR(back->GetPositionX(), survivor->GetPositionX(), 1.0f);
        } else {
            EXPECT_EQ(Player("dozero2"), nullptr);
        }
    }
}

// A player brought back climbs again, a level a frame, through the levels
// it had reached; the steps of the difficulty they gave are not taken twice.
TEST_F(Deaths, APlayerBroughtBackDoesNotRaiseTheDifficultyAgain)
{
    StartMain(2);
    PlacePlayer(-300.0f, -300.0f);
    game->SetExperience(1, 1, 7000); // player 2's Zub-Arkwel: level 8
    DozeroClass* two = JoinPlayer2(1, 300.0f, -300.0f);
    ASSERT_NE(two, nullptr);
    Frame(10);
    ASSERT_EQ(two->level, 8);
    EXPECT_EQ(game->difficulty, 3) << "levels 4 and 8";
    DozeroClass* back = FellAndBroughtBackByABossKill(two);
    ASSERT_NE(back, nullptr);
    Frame(10);
    EXPECT_EQ(back->level, 8);
    EXPECT_EQ(game->difficulty, 3);
    // A lost game starts the difficulty again: the same climb counts anew.
    game->ResetDifficulty();
    back->Destroy();
    Player()->Destroy();
    Frame(3);
    game->endScreen = false;
    game->RestartLevel();
    Frame(12);
    ASSERT_NE(Player("dozero2"), nullptr);
    EXPECT_EQ(Player("dozero2")->level, 8);
    EXPECT_EQ(game->difficulty, 3);
}

} // namespace
} // namespace GameFlowTest

namespace GameFlowTest {
namespace {

TEST_F(Deaths, APackNobodyTakesGoesInIts481stActiveFrame)
{
    StartMain(2);
    PlacePlayer(-300.0f, -300.0f);
    for (const char* master : {"mhealthpack", "mbombpack"}) {
        SCOPED_TRACE(master);
        Core::Pointer<Quillworks::Sprite> pack(::Actors::CloneMaster<Quillworks::Sprite>(master));
        ASSERT_TRUE(pack);
        pack->SetOldPosition(200.0f, 200.0f);
        ::Actors::AddToPlayLayer(pack.Get());
        EXPECT_EQ(FramesUntil([&] { return pack->IsDestroyRequested(); }, 600), 481);
    }
}

} // namespace
} // namespace GameFlowTest

namespace GameFlowTest {
namespace {

// An enemy killed in the frame its machine starts something still carries
// that frame out (a strike lands, a shot or zap leaves), but its fade keeps
// its full length, with the death picture, whatever the machine began.
TEST_F(Deaths, AnEnemyKilledMidActionFadesForItsFullLength)
{
    enum Start { Nothing, Strike, Special };
    struct Case {
        const char* what;
        const char* master;
        Start start;
        float reach;       // where the player stands to be struck
        const char* shot;  // what a ranged strike leaves; null for melee
    } cases[] = {
        {"first boss chasing", "mboss", Nothing, 70, nullptr},
        {"first boss striking", "mboss", Strike, 70, nullptr},
        {"first boss beginning its special", "mboss", Special, 70, nullptr},
        {"second boss striking", "mboss2", Strike, 70, nullptr},
        {"second boss beginning its spiral", "mboss2", Special, 70, nullptr},
        {"troll zapping", "mtroll", Strike, 70, "current"},
        {"geometrash chasing", "mgeometrash", Nothing, 50, nullptr},
        {"geometrash striking", "mgeometrash", Strike, 50, nullptr},
        {"quadripectoral shooting", "mquadripectoral", Strike, 70, "squarebullet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartMain(2);
        PlacePlayer(0.0f, -c.reach);
        Enemy* enemy = SpawnTarget<Enemy>(c.master, 0.0f, 0.0f, 1000.0f);
        ASSERT_NE(enemy, nullptr);
        auto* laserBoss = dynamic_cast<LaserBoss*>(enemy);
        if (c.start != Strike)
            PlacePlayer(0.0f, -300.0f); // out of a melee reach, within 500
        enemy->damage = 10.0f;
        enemy->attackCooldown = c.start == Strike ? 0 : 50;
        if (c.start == Special) {
            laserBoss->special1Cooldown = 0;
            if (dynamic_cast<Boss2Class*>(enemy))
                laserBoss->special2Cooldown = 0; // the spiral comes first
        }
        const float before = Player()->health;
        const int shots = c.shot ? CountNamed(c.shot) : 0;
        enemy->health = 0.0f;
        Frame();
        ASSERT_TRUE(::Actors::Is(enemy->GetName(), "dead"));
        if (laserBoss) {
            const char* states[] = {"CHASE", "ATTACK", "BEGIN"};
            EXPECT_NE(StateOf(laserBoss).find(states[c.start]), std::string::npos) << "what the machine started";
        }
        if (c.shot)
            EXPECT_EQ(CountNamed(c.shot), shots + 1) << "the shot of that frame";
        else
            EXPECT_EQ(Player()->health < before, c.start == Strike) << "the strike of that frame";
        // A kind without a death picture of its own shows its first.
        if (enemy->deathAnimation.empty())
            EXPECT_EQ(enemy->GetCurrentAnimationIndex(), 0) << "the death picture";
        else
            EXPECT_EQ(enemy->GetCurrentAnimationName(), enemy->deathAnimation) << "the death picture";
        EXPECT_EQ(FramesUntil([&] { return enemy->IsDestroyRequested(); }, 200), 119)
            << "as long as any enemy's death";
        Frame();
    }
}

// Packs left on one spot are taken one by one, each in its own update,
// only while the player can still use one; the rest stay.
TEST_F(Deaths, PacksOnOneSpotAreTakenOnlyUntilThePlayerIsFull)
{
    struct Case {
        const char* master;
        const char* name;
        int taken;
    } cases[] = {{"mhealthpack", "healthpack", 3}, {"mbombpack", "bombpack", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.master);
        StartMain(2);
        PlacePlayer(100.0f, 100.0f);
        for (int i = 0; i < 10; ++i) {
            auto* pack = ::Actors::CloneMaster<Quillworks::Sprite>(c.master);
            ASSERT_NE(pack, nullptr);
            pack->SetOldPosition(100.0f, 100.0f);
            ::Actors::AddToPlayLayer(pack);
        }
        Frame(3);
        ASSERT_EQ(CountNamed(c.name), 10) << "a full player takes none";
        DozeroClass* player = Player();
        player->health = player->maxHealth - 50.0f; // three heals of 20 fill it
        player->bombs = player->maxBombs - 2;
        Frame(3);
        EXPECT_EQ(CountNamed(c.name), 10 - c.taken);
        EXPECT_FLOAT_EQ(player->health, c.taken == 3 ? player->maxHealth : player->maxHealth - 50.0f);
        EXPECT_EQ(player->bombs, c.taken == 2 ? player->maxBombs : player->maxBombs - 2);
    }
}

// Two players below their maximum on one health pack in the same frame are
// both healed; the pack goes once.
TEST_F(Deaths, TwoPlayersOnOneHealthPackAreBothHealed)
{
    StartMain(2);
    PlacePlayer(100.0f, 100.0f);
    DozeroClass* two = JoinPlayer2(1, 100.0f, 100.0f);
    ASSERT_NE(two, nullptr);
    DozeroClass* one = Player();
    HealthPackClass* pack = Spawn<HealthPackClass>("mhealthpack", 100.0f, 100.0f);
    ASSERT_NE(pack, nullptr);
    const Core::Pointer<HealthPackClass> held(pack);
    Frame(2);
    ASSERT_FALSE(pack->IsDestroyRequested());
    one->health = one->maxHealth - 30.0f;
    two->health = two->maxHealth - 30.0f;
    Frame(2);
    EXPECT_TRUE(pack->IsDestroyRequested());
    EXPECT_FLOAT_EQ(one->health, one->maxHealth - 10.0f);
    EXPECT_FLOAT_EQ(two->health, two->maxHealth - 10.0f);
}

} // namespace
} // namespace GameFlowTest

namespace GameFlowTest {
namespace {

// Outside the arena a boss chases but neither strikes nor begins a special
// attack, though both are due and its target is in reach; once it has come
// in, the due one starts at once.
TEST_F(Bosses, ABossOutsideTheArenaOnlyChases)
{
    struct Case {
        const char* what;
        const char* master;
        bool specialDue;
        const char* inside; // the state a due special begins with once in the arena
    } cases[] = {
        {"first boss, strike due", "mboss", false, ""},
        {"first boss, special due", "mboss", true, "SPECIAL_ATTACK1_BEGIN"},
        {"second boss, strike due", "mboss2", false, ""},
        {"second boss, spiral due", "mboss2", true, "SPECIAL_ATTACK2_BEGIN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartMain(2);
        PlacePlayer(0.0f, 345.0f);
        const float health = Player()->health;
        // 55 units above the top edge and its 30-unit margin.
        LaserBoss* boss = SpawnTarget<LaserBoss>(c.master, 0.0f, 430.0f, 1000.0f);
        ASSERT_NE(boss, nullptr);
        ASSERT_FALSE(boss->inArena);
        boss->baseSpeed = 0.2f;
        boss->damage = 10.0f;
        boss->attackCooldown = 0;
        if (c.specialDue) {
            boss->special1Cooldown = 0;
            if (dynamic_cast<Boss2Class*>(boss))
                boss->special2Cooldown = 0;
        }
        for (int frame = 0; frame < 20; ++frame) {
            Player()->SetOldPosition(0.0f, 345.0f);
            Frame();
            ASSERT_EQ(StateOf(boss), "CHASE") << frame;
        }
        EXPECT_FLOAT_EQ(Player()->health, health) << "never struck";
        EXPECT_LT(boss->GetPositionY(), 430.0f) << "it chases all the same";
        boss->SetOldPosition(0.0f, 380.0f);
        Frame(2);
        EXPECT_TRUE(boss->inArena);
        if (c.specialDue)
            EXPECT_EQ(StateOf(boss), c.inside);
        else
            EXPECT_LT(Player()->health, health) << "struck once it is in";
    }
}

} // namespace
} // namespace GameFlowTest

namespace GameFlowTest {
namespace {

// A pause holds a boss wherever it is: its chase and cool-down, a laser
// volley, and its fade, which then neither ends nor leaves its packs early.
TEST_F(Bosses, APauseHoldsABossChasingFiringOrFading)
{
    struct Case {
        const char* what;
        std::function<void(LaserBoss*)> setUp;
        std::function<int(LaserBoss*)> counter;
    } cases[] = {
        {"chasing", [](LaserBoss*) {}, [](LaserBoss* b) { return b->special1Cooldown; }},
        {"firing",
         [this](LaserBoss*) { ASSERT_GT(FramesUntil([] { return CountNamed("bosslaser") > 0; }, 900), 0); },
         [](LaserBoss* b) { return b->specialTimer; }},
        {"fading",
         [this](LaserBoss* b) {
             b->health = 0.0f;
             Frame(5);
         },
         [](LaserBoss* b) { return b->animationTimer; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Arena();
        LaserBoss* boss = SpawnTarget<LaserBoss>("mboss", 0.0f, 150.0f, 100000.0f);
        ASSERT_NE(boss, nullptr);
        const Core::Pointer<LaserBoss> held(boss);
        boss->baseSpeed = 0.2f;
        Frame(3);
        c.setUp(boss);
        const int count = c.counter(boss);
        const Math::Point2D at = boss->GetPosition();
        std::set<int> lasers;
        Collect("bosslaser", lasers);
        // A death may drop a pack at once, at random; the boss's own packs
        // come only when its fade ends.
        const int packs = CountNamed("healthpack");
        game->paused = true;
        Frame(200);
        EXPECT_EQ(c.counter(boss), count);
        EXPECT_NEAR(boss->GetPosition().Distance(at), 0.0f, 0.01f);
        EXPECT_FALSE(boss->IsDestroyRequested());
        EXPECT_EQ(CountNamed("healthpack"), packs);
        std::set<int> now;
        Collect("bosslaser", now);
        EXPECT_TRUE(std::includes(lasers.begin(), lasers.end(), now.begin(), now.end())) << "no new laser";
        game->paused = false;
        Frame(2);
        EXPECT_NE(c.counter(boss), count) << "it goes on from there";
        boss->Destroy();
        Frame(2);
        ClearEnemies();
        for (const char* name : {"healthpack", "bombpack"}) {
            std::vector<Quillworks::GameObject*> packs;
            Quillworks::GetGameObjectsByName(name, packs);
            for (Quillworks::GameObject* pack : packs)
                pack->Destroy();
        }
        Frame();
    }
}

} // namespace
} // namespace GameFlowTest
