// The enemies' shared rules in the real main level, frame by frame: the
// ranged minions' rhythm and the arena rule, the chargers' rush, the death
// sequence and the kill counts, slow-downs and knock-backs, the health bars,
// a pause, the troll's vanish and the enemy shots' lives.
#include "tests/game/KELMIR_ActorsFixture.h"

#include "core/Core_Pointer.h"
#include "framework/Quillworks_Random.h"
#include "framework/Quillworks_Text.h"
#include "game/bosses/KELMIR_Boss2Class.h"
#include "game/bosses/KELMIR_BossClass.h"
#include "game/enemies/KELMIR_DummytrashClass.h"
#include "game/shots/KELMIR_EnemyProjectile.h"
#include "game/enemies/KELMIR_ExYourClass.h"
#include "game/enemies/KELMIR_ExYourNotClass.h"
#include "game/KELMIR_GameRecord.h"
#include "game/enemies/KELMIR_GeometrashClass.h"
#include "game/sound/KELMIR_MasterSoundClass.h"
#include "game/KELMIR_Keys.h"
#include "game/enemies/KELMIR_Minion.h"
#include "game/bosses/KELMIR_TrollClass.h"

#include <cmath>
#include <string>

namespace GameFlowTest {
namespace {

using Quillworks::FindObject;
using Quillworks::FindObjectById;

enum { CS = 0, Math = 1, Art = 2 };

class EnemyRules : public Actors {
protected:
    // Frames (from 1) in which a new object of that name appeared.
    std::vector<int> Appearances(const char* name, int frames)
    {
        std::vector<int> out;
        std::set<int> seen;
        Collect(name, seen);
        for (int frame = 1; frame <= frames; ++frame) {
            Frame();
            std::vector<Quillworks::GameObject*> list;
            Quillworks::GetGameObjectsByName(name, list);
            for (Quillworks::GameObject* object : list)
                if (seen.insert(object->GetID()).second)
                    out.push_back(frame);
        }
        return out;
    }

    template <class T>
    static std::string StateOf(T* owner)
    {
        return owner->aiMachine->GetStates()[owner->aiMachine->GetCurrentStateIndex()]->GetName().c_str();
    }

    // The enemy stands still at (0, 0), its player `distance` below it;
    // `sound` must be played for the enemy within `frames`, or never.
    struct SoundCase {
        const char* master;
        float distance;
        const char* sound;
        int frames;
        bool played;
    };
    void CheckSound(const SoundCase& c)
    {
        SCOPED_TRACE(testing::Message() << c.master << ", " << c.sound);
        StartMain(Art);
        PlacePlayer(0.0f, -c.distance);
        Harden(Player());
        Enemy* enemy = Spawn<Enemy>(c.master, 0.0f, 0.0f);
        ASSERT_NE(enemy, nullptr);
        enemy->baseSpeed = enemy->speed = 0.0f;
        enemy->SetOldPosition(0.0f, 0.0f);
        MasterSoundClass* sound = FindObject<MasterSoundClass>(c.sound);
        ASSERT_NE(sound, nullptr);
        const int frame = FramesUntil([&] { return sound->GetRequesterId() == enemy->GetID(); }, c.frames);
        EXPECT_EQ(frame > 0, c.played) << frame;
    }
};

TEST_F(EnemyRules, RangedMinionsShootEveryIntervalInRangeAndNeverFromOutsideTheArena)
{
    // The minion stands still at (x, 0), its player at (px, 0).
    struct Case {
        const char* master;
        const char* shot;
        float x, px;
        int spacing; // 0: never shoots
    } cases[] = {
        {"mquadripectoral", "squarebullet", 0.0f, -200.0f, 65},
        {"mand", "current", 0.0f, -160.0f, 80},
        {"mandnot", "current", 0.0f, -160.0f, 80},
        // In range, but outside the arena's box (x < 533) it never shoots.
        {"mquadripectoral", "squarebullet", 600.0f, 400.0f, 0},
        {"mand", "current", 600.0f, 450.0f, 0},
        // Beyond its range it never shoots either.
        {"mand", "current", 0.0f, -190.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.master << " at " << c.x << ", player at " << c.px);
        StartMain(Art);
        PlacePlayer(c.px, 0.0f);
        Harden(Player());
        Enemy* minion = SpawnTarget<Enemy>(c.master, c.x, 0.0f, 100000.0f);
        ASSERT_NE(minion, nullptr);
        const std::vector<int> shots = Appearances(c.shot, 300);
        if (c.spacing == 0) {
            EXPECT_TRUE(shots.empty());
            continue;
        }
        ASSERT_GE(shots.size(), 3u);
        for (size_t i = 1; i < shots.size(); ++i)
            EXPECT_EQ(shots[i] - shots[i - 1], c.spacing) << i;
    }
}

TEST_F(EnemyRules, ChargersRushOnlyAtAPlayerBetweenOneAndTwoHundredUnits)
{
    // An exyour or exyournot that does not walk, its player put `distance`
    // away along +x; a charge runs 30 frames at 20 (300 units a second).
    struct Case {
        const char* master;
        float distance;
        bool charges;
    } cases[] = {
        {"mexyour", 150.0f, true},     {"mexyournot", 150.0f, true}, {"mexyour", 101.0f, true},
        {"mexyour", 199.0f, true},     {"mexyour", 100.0f, false},   {"mexyour", 200.0f, false},
        {"mexyour", 80.0f, false},     {"mexyour", 250.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.master << " at " << c.distance);
        StartMain(Art);
        PlacePlayer(-400.0f, -300.0f);
        Harden(Player());
        Minion* minion = SpawnTarget<Minion>(c.master, 0.0f, 0.0f, 100000.0f);
        ASSERT_NE(minion, nullptr);
        auto state = [&] {
            if (auto* one = dynamic_cast<ExYourClass*>(minion))
                return StateOf(one);
            return StateOf(static_cast<ExYourNotClass*>(minion));
        };
        auto cooldown = [&] {
            if (auto* one = dynamic_cast<ExYourClass*>(minion))
                return one->chargeCooldown;
            return static_cast<ExYourNotClass*>(minion)->chargeCooldown;
        };
        PlacePlayer(c.distance, 0.0f);
        if (!c.charges) {
            Frame(5);
            EXPECT_NE(state(), "CHARGE");
            EXPECT_NEAR(minion->GetPositionX(), 0.0f, 0.5f);
            continue;
        }
        // The frame that placed the player began the charge.
        int charging = 0;
        while (state() == "CHARGE" && charging < 100) {
            ++charging;
            EXPECT_TRUE(game->IsNoContactObject(minion->GetID())) << "passes through everything";
            Frame();
        }
        EXPECT_EQ(charging, 30);
        EXPECT_FALSE(game->IsNoContactObject(minion->GetID()));
        // 30 frames at 5 units a frame toward where the player stood.
        EXPECT_NEAR(minion->GetPositionX(), 150.0f, 6.0f);
        EXPECT_NEAR(minion->GetPositionY(), 0.0f, 1.0f);
        // The rest counts only while chasing: 600 chase frames, the first
        // of them the frame that ended the charge.
        EXPECT_EQ(cooldown(), 599);
    }
}

TEST_F(EnemyRules, ADyingMinionCountsItsKillSpinsFadesAndGoesAfter120Frames)
{
    struct Case {
        const char* what;
        const char* master;
        const char* counter;
        int kind; // index of the kill counter
        int difficulty;
        bool tutorial;
        int experience; // given to the player
        bool counted;
    } cases[] = {
        {"geometrash", "mgeometrash", "trashcount", 0, 1, false, 5, true},
        {"geometrash at difficulty 3", "mgeometrash", "trashcount", 0, 3, false, 15, true},
        {"tutorial dummy, a geometrash kill", "mdummytrash", "trashcount", 0, 1, false, 0, true},
        {"geometrash in the tutorial", "mgeometrash", "trashcount", 0, 1, true, 5, false},
        {"quadripectoral", "mquadripectoral", "quadcount", 1, 1, false, 7, true},
        {"exyour", "mexyour", "exyourcount", 2, 1, false, 9, true},
        {"exyournot", "mexyournot", "exyournotcount", 3, 2, false, 28, true},
        {"and", "mand", "andcount", 4, 1, false, 10, true},
        {"andnot", "mandnot", "andnotcount", 5, 1, false, 15, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartMain(Art);
        PlacePlayer(-400.0f, -300.0f);
        game->difficulty = c.difficulty;
        Enemy* minion = SpawnTarget<Enemy>(c.master, 200.0f, 100.0f, 100.0f);
        ASSERT_NE(minion, nullptr);
        Quillworks::Text* text = FindObject<Quillworks::Text>(c.counter);
        ASSERT_NE(text, nullptr);
        text->SetText("untouched");
        const int kills = game->kills[c.kind];
        const int experience = Player()->experience;
        auto* level = dynamic_cast<Level0Class*>(Level());
        ASSERT_NE(level, nullptr);
        level->tutorial = c.tutorial;
        minion->health = 0.0f;
        Frame();
        level->tutorial = false;
        ASSERT_TRUE(::Actors::Is(minion->GetName(), "dead"));
        EXPECT_EQ(game->kills[c.kind], kills + (c.counted ? 1 : 0));
        EXPECT_EQ(std::string(text->GetText().c_str()), std::to_string(game->kills[c.kind]) + " killed")
            << "written again, with the count as it is";
        EXPECT_EQ(Player()->experience - experience, c.experience);
        // Frame k after the frame of death: turned to (119 - k) x 3 degrees,
        // opaque while 60 or more frames are left, then fading.
        for (int k = 1; k <= 118; ++k) {
            Frame();
            const int left = 119 - k;
            ASSERT_FALSE(minion->IsDestroyRequested()) << k;
            ASSERT_NEAR(minion->GetRotationAngle(), left * 3.0f, 1e-3f) << k;
            ASSERT_NEAR(minion->GetOpacity(), left < 60 ? left / 60.0f : 1.0f, 1e-5f) << k;
        }
        Frame();
        EXPECT_TRUE(minion->IsDestroyRequested()) << "120 frames from the frame of death";
        Frame();
    }
}

TEST_F(EnemyRules, SlowDownsAndKnockBacksLastTheirFrames)
{
    StartMain(Art);
    PlacePlayer(-400.0f, -300.0f);
    GeometrashClass* minion = Spawn<GeometrashClass>("mgeometrash", 300.0f, 200.0f);
    ASSERT_NE(minion, nullptr);
    // Stopped for the next 60 status updates; the 61st restores its speed.
    minion->Slow(0.0f, 60);
    Math::Point2D before = minion->GetPosition();
    Frame(60);
    EXPECT_NEAR(minion->GetPosition().Distance(before), 0.0f, 0.01f);
    Frame();
    EXPECT_FLOAT_EQ(minion->speed, minion->baseSpeed);
    Frame();
    EXPECT_GT(minion->GetPosition().Distance(before), 0.5f);

    // A knock-back of one frame forces its velocity in one status update.
    minion->baseSpeed = minion->speed = 0.0f;
    Frame(2);
    before = minion->GetPosition();
    minion->KnockBack(Math::Vector2D(3.0f, 4.0f), 20.0f, 1);
    Frame(4);
    // 20 x the physics scale 15 for one frame: 5 units along (0.6, 0.8).
    EXPECT_NEAR(minion->GetPositionX() - before.x, 3.0f, 0.05f);
    EXPECT_NEAR(minion->GetPositionY() - before.y, 4.0f, 0.05f);
}

TEST_F(EnemyRules, HealthBarsKeepTheirLeftEndAsHealthFalls)
{
    // Bar width 64 for minions and 300 for bosses; the bar stands `offset`
    // above the enemy.
    struct Case {
        const char* master;
        float width, offset;
    } cases[] = {{"mgeometrash", 64, 30}, {"mand", 64, 30}, {"mboss", 300, 100}, {"mboss2", 300, 100},
                 {"mtroll", 300, 40}};
    StartMain(Art);
    PlacePlayer(-400.0f, -300.0f);
    Harden(Player());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.master);
        Enemy* enemy = SpawnTarget<Enemy>(c.master, 100.0f, 50.0f, 1000.0f);
        ASSERT_NE(enemy, nullptr);
        int fillId = -1, frameId = -1;
        if (auto* minion = dynamic_cast<Minion*>(enemy)) {
            fillId = minion->healthBarId;
            frameId = minion->barId;
        } else {
            auto* boss = static_cast<Boss*>(enemy);
            fillId = boss->healthBarId;
            frameId = boss->barId;
        }
        Quillworks::Sprite* fill = FindObjectById<Quillworks::Sprite>(fillId);
        Quillworks::Sprite* frame = FindObjectById<Quillworks::Sprite>(frameId);
        ASSERT_NE(fill, nullptr);
        ASSERT_NE(frame, nullptr);
        for (float fraction : {1.0f, 0.5f, 0.25f}) {
            enemy->health = 1000.0f * fraction;
            Frame();
            const float x = enemy->GetPositionX(), y = enemy->GetPositionY();
            EXPECT_NEAR(fill->GetScaleX(), fraction, 1e-5f);
            EXPECT_NEAR(fill->GetPositionX(), x - (1.0f - fraction) * c.width * 0.5f, 0.01f);
            EXPECT_NEAR(fill->GetPositionY(), y + c.offset, 0.01f);
            EXPECT_NEAR(frame->GetPositionX(), x, 0.01f);
            EXPECT_NEAR(frame->GetPositionY(), y + c.offset, 0.01f);
        }
        enemy->Destroy();
        Frame();
        EXPECT_EQ(FindObjectById<Quillworks::Sprite>(fillId), nullptr) << "the bar goes with it";
        EXPECT_EQ(FindObjectById<Quillworks::Sprite>(frameId), nullptr);
    }
}

TEST_F(EnemyRules, APauseHoldsMinionsAndShotsAndTheirCounts)
{
    StartMain(Art);
    PlacePlayer(-100.0f, 0.0f);
    Harden(Player());
    GeometrashClass* walker = Spawn<GeometrashClass>("mgeometrash", 300.0f, 200.0f);
    Enemy* shooter = SpawnTarget<Enemy>("mquadripectoral", 100.0f, 0.0f, 100000.0f);
    // Far from the player, resting from a charge, part way into its fade.
    ExYourNotClass* fader = SpawnTarget<ExYourNotClass>("mexyournot", 400.0f, -300.0f, 100000.0f);
    ASSERT_NE(walker, nullptr);
    ASSERT_NE(shooter, nullptr);
    ASSERT_NE(fader, nullptr);
    fader->chargeCooldown = 300;
    Frame(20);
    Core::Pointer<EnemyProjectile> shot(::Actors::CloneMaster<EnemyProjectile>("mbosslaser"));
    ASSERT_TRUE(shot);
    shot->SetOldPosition(0.0f, 300.0f);
    shot->SetAngle(0.0f);
    ::Actors::AddToPlayLayer(shot.Get());
    Frame(2);
    const Math::Point2D walkerAt = walker->GetPosition(), shotAt = shot->GetPosition();
    const int cooldown = shooter->attackCooldown, life = shot->frameCounter;
    const float angle = walker->GetRotationAngle();
    const int fade = fader->fadeTimer, rest = fader->chargeCooldown;
    const float opacity = fader->GetOpacity();
    ASSERT_GT(fade, 100);
    ASSERT_LT(opacity, 1.0f);
    game->paused = true;
    Frame(30);
    EXPECT_EQ(fader->fadeTimer, fade);
    EXPECT_FLOAT_EQ(fader->GetOpacity(), opacity);
    EXPECT_EQ(fader->chargeCooldown, rest);
    EXPECT_NEAR(walker->GetPosition().Distance(walkerAt), 0.0f, 0.5f);
    EXPECT_NEAR(walker->GetRotationAngle(), angle, 0.5f) << "it keeps facing its target";
    EXPECT_NEAR(shot->GetPosition().Distance(shotAt), 0.0f, 0.01f);
    EXPECT_EQ(shooter->attackCooldown, cooldown);
    EXPECT_EQ(shot->frameCounter, life);
    game->paused = false;
    Frame(2);
    EXPECT_GT(walker->GetPosition().Distance(walkerAt), 1.0f);
    EXPECT_GT(shot->GetPosition().Distance(shotAt), 1.0f);
    EXPECT_EQ(fader->fadeTimer, fade - 2);
    EXPECT_EQ(fader->chargeCooldown, rest - 2);
}

TEST_F(EnemyRules, EnemyShotsLiveTheirFramesAndOnlyBulletsAndZapsAreUsedUp)
{
    struct Case {
        const char* master;
        int life;
        bool usedUp;
        int holdFrames; // a touched player stands still this long after the hit
    } cases[] = {
        {"mbosslaser", 70, false, 0},
        {"mtrolllaser", 70, false, 0},
        {"msquarebullet", 70, true, 0},
        {"mcurrent", 100, true, 31},
    };
    StartMain(Art);
    PlacePlayer(0.0f, -300.0f);
    // Small enough that a laser's 1.0 shows.
    Player()->maxHealth = Player()->health = 10000.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.master);
        // Away from the player: it runs out its life.
        Core::Pointer<EnemyProjectile> shot(::Actors::CloneMaster<EnemyProjectile>(c.master));
        ASSERT_TRUE(shot);
        shot->SetOldPosition(-400.0f, 300.0f);
        shot->SetAngle(0.0f);
        ::Actors::AddToPlayLayer(shot.Get());
        EXPECT_EQ(FramesUntil([&] { return shot->IsDestroyRequested(); }, 200), c.life);
        Frame();

        // Through the player: a laser hurts it in several frames and flies
        // on; a bullet or zap hurts once and is gone.
        DozeroClass* player = Player();
        Core::Pointer<EnemyProjectile> hit(::Actors::CloneMaster<EnemyProjectile>(c.master));
        ASSERT_TRUE(hit);
        hit->SetOldPosition(-120.0f, -300.0f);
        hit->SetAngle(0.0f);
        ::Actors::AddToPlayLayer(hit.Get());
        int hits = 0, destroyedAt = -1, firstHit = -1;
        float health = player->health;
        for (int frame = 1; frame <= 60 && destroyedAt < 0; ++frame) {
            Frame();
            if (player->health < health) {
                ++hits;
                if (firstHit < 0)
                    firstHit = frame;
            }
            health = player->health;
            if (hit->IsDestroyRequested())
                destroyedAt = frame;
        }
        ASSERT_GT(firstHit, 0);
        if (c.usedUp) {
            EXPECT_EQ(hits, 1);
            EXPECT_EQ(destroyedAt, firstHit) << "gone in the frame of its hit";
        } else {
            EXPECT_GT(hits, 1);
            EXPECT_EQ(destroyedAt, -1) << "it flies on";
        }
        if (c.holdFrames > 0) {
            // Held still: the player's keys move it again after the hold.
            const Math::Point2D at = player->GetPosition();
            Hold(Keys::D, true);
            int still = 0;
            while (player->GetPosition().Distance(at) < 0.01f && still < 100) {
                ++still;
                Frame();
            }
            Hold(Keys::D, false);
            EXPECT_NEAR(still, c.holdFrames, 1);
        }
        PlacePlayer(0.0f, -300.0f);
        Frame(80);
    }
}

TEST_F(EnemyRules, TheTrollVanishesWithItsBarsForOneHundredTwentyFrames)
{
    StartMain(Art);
    PlacePlayer(-400.0f, -250.0f); // beyond its zaps' reach
    Harden(Player());
    TrollClass* troll = SpawnTarget<TrollClass>("mtroll", 100.0f, 100.0f, 100000.0f);
    ASSERT_NE(troll, nullptr);
    Quillworks::Sprite* fill = FindObjectById<Quillworks::Sprite>(troll->healthBarId);
    Quillworks::Sprite* frame = FindObjectById<Quillworks::Sprite>(troll->barId);
    ASSERT_NE(fill, nullptr);
    ASSERT_NE(frame, nullptr);
    int vanishStart = -1, invisible = 0, volleyStart = -1;
    for (int f = 1; f <= 800 && volleyStart < 0; ++f) {
        Frame();
        const std::string state = StateOf(troll);
        if (state == "SPECIAL_ATTACK1_BEGIN") {
            if (vanishStart < 0)
                vanishStart = f;
            if (troll->GetOpacity() == 0.0f)
                ++invisible;
            EXPECT_FALSE(fill->GetVisible());
            EXPECT_FALSE(frame->GetVisible());
        } else if (state == "SPECIAL_ATTACK1") {
            volleyStart = f;
        }
    }
    ASSERT_GT(vanishStart, 0);
    EXPECT_NEAR(vanishStart, 600, 3) << "after 600 frames of its attack phase";
    // Its opacity comes back in the update of the vanish's last frame.
    EXPECT_EQ(invisible, 119);
    EXPECT_EQ(volleyStart - vanishStart, 120);
    // Back to the chase after 300 frames of volleys, with its bars.
    EXPECT_EQ(FramesUntil([&] { return StateOf(troll) == "CHASE"; }, 400), 300);
    EXPECT_TRUE(fill->GetVisible());
    EXPECT_TRUE(frame->GetVisible());
    EXPECT_FLOAT_EQ(troll->GetOpacity(), 1.0f);
}

TEST_F(EnemyRules, TheFirstBossStartsItsSpecialAttackOnlyWithItsTargetWithin500Units)
{
    StartMain(Art);
    PlacePlayer(0.0f, -300.0f);
    Harden(Player());
    BossClass* boss = SpawnTarget<BossClass>("mboss", 0.0f, 250.0f, 100000.0f);
    ASSERT_NE(boss, nullptr);
    // 550 units away: the special attack waits for as long as that holds.
    Frame(900);
    EXPECT_EQ(StateOf(boss), "CHASE");
    EXPECT_EQ(boss->special1Cooldown, 0);
    PlacePlayer(0.0f, -200.0f);
    EXPECT_EQ(StateOf(boss), "SPECIAL_ATTACK1_BEGIN") << "at once within 500";
}

TEST_F(EnemyRules, TheSpecialAnimationStepsOneFrameEverySixtyFramesBeforeTheLasers)
{
    // The first boss's special picture has three frames, the second boss's
    // two: the first laser comes in the frame after the last one shows.
    struct Case {
        const char* master;
        int firstLaser; // frames after the one that began the special attack
    } cases[] = {{"mboss", 121}, {"mboss2", 61}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.master);
        StartMain(Art);
        PlacePlayer(0.0f, -300.0f);
        Harden(Player());
        LaserBoss* boss = SpawnTarget<LaserBoss>(c.master, 0.0f, 100.0f, 100000.0f);
        ASSERT_NE(boss, nullptr);
        const int begun = FramesUntil([&] { return ::Actors::Is(boss->GetCurrentAnimationName(), boss->specialAnimationName.c_str()); }, 700);
        ASSERT_GT(begun, 0);
        EXPECT_EQ(boss->GetCurrentFrameIndex(), 0);
        std::vector<int> steps;
        int frame = 0, shown = 0;
        const int laser = FramesUntil(
            [&] {
                ++frame;
                if (boss->GetCurrentFrameIndex() != shown) {
                    shown = boss->GetCurrentFrameIndex();
                    steps.push_back(frame);
                }
                return CountNamed("bosslaser") > 0;
            },
            300);
        EXPECT_EQ(laser, c.firstLaser);
        ASSERT_FALSE(steps.empty());
        for (size_t i = 0; i < steps.size(); ++i)
            EXPECT_EQ(steps[i], 60 * static_cast<int>(i + 1)) << i;
    }
}

TEST_F(EnemyRules, EveryHitRollsTheSpeechDrawsWhoeverIsHit)
{
    // The two draws of the speech roll are made for minions and bosses
    // alike while fewer lines than the limit show, and not at the limit,
    // so what comes after a hit (a drop, say) does not depend on who was hit.
    struct Case {
        const char* master;
        bool atLimit;
        int draws;
    } cases[] = {{"mgeometrash", false, 2}, {"mboss", false, 2}, {"mtroll", false, 2},
                 {"mgeometrash", true, 0},  {"mboss", true, 0}};
    StartMain(Art);
    PlacePlayer(-400.0f, -300.0f);
    Harden(Player());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.master << (c.atLimit ? " at the limit" : ""));
        Enemy* enemy = SpawnTarget<Enemy>(c.master, 200.0f, 100.0f, 1000.0f);
        ASSERT_NE(enemy, nullptr);
        const int count = game->speechCount;
        game->speechCount = c.atLimit ? game->speechLimit : 0;
        for (unsigned int seed : {7u, 1234u, 99991u}) {
            Quillworks::SeedRandom(seed);
            for (int i = 0; i < c.draws; ++i)
                Quillworks::RandomInt(0, 5);
            const int expected = Quillworks::RandomInt(0, 1000000);
            Quillworks::SeedRandom(seed);
            enemy->TakeDamage(1.0f);
            EXPECT_EQ(Quillworks::RandomInt(0, 1000000), expected) << seed;
        }
        enemy->speechTimer = 0;
        Frame();
        game->speechCount = count;
        enemy->Destroy();
        Frame();
    }
}

TEST_F(EnemyRules, AnEnemyDiesInTheStatusUpdateAfterTheHitAndStillStrikesThatFrame)
{
    StartMain(Art);
    PlacePlayer(-400.0f, -300.0f);
    DozeroClass* player = Player();
    player->maxHealth = player->health = 10000.0f;
    // A hit of 30 on 20 health leaves exactly 0; the death waits for the
    // enemy's next status update.
    GeometrashClass* far = SpawnTarget<GeometrashClass>("mgeometrash", 300.0f, 200.0f, 20.0f);
    ASSERT_NE(far, nullptr);
    far->TakeDamage(30.0f);
    EXPECT_EQ(far->health, 0.0f);
    EXPECT_TRUE(::Actors::Is(far->GetName(), "geometrash"));
    Frame();
    EXPECT_TRUE(::Actors::Is(far->GetName(), "dead"));

    // A geometrash whose strike is due when it dies still strikes.
    GeometrashClass* near = Spawn<GeometrashClass>("mgeometrash", -400.0f, -250.0f);
    ASSERT_NE(near, nullptr);
    ASSERT_GT(FramesUntil([&] { return near->attackCooldown == near->attackInterval; }, 200), 0)
        << "it strikes a first time";
    ASSERT_GT(FramesUntil([&] { return near->attackCooldown == 0; }, 200), 0);
    const float before = player->health;
    near->health = 0.0f;
    Frame();
    EXPECT_TRUE(::Actors::Is(near->GetName(), "dead"));
    EXPECT_FLOAT_EQ(before - player->health, 4.0f) << "the strike of its last frame";
}

TEST_F(EnemyRules, WithNoPlayerLeftTheTrollKeepsItsPhasesAndTeleportsButFiresNothing)
{
    StartMain(Art);
    PlacePlayer(-400.0f, -250.0f);
    TrollClass* troll = SpawnTarget<TrollClass>("mtroll", 100.0f, 100.0f, 100000.0f);
    ASSERT_NE(troll, nullptr);
    Player()->health = 0.0f;
    Frame(3);
    ASSERT_EQ(Player(), nullptr);
    int teleports = 0, shots = 0;
    Math::Point2D last = troll->GetPosition();
    for (int frame = 0; frame < 1100; ++frame) {
        Frame();
        if (troll->GetPosition().Distance(last) > 100.0f) {
            ++teleports;
            // Around the centre, the target of an enemy without players.
            EXPECT_NEAR(troll->GetPosition().Distance(Math::Point2D(0.0f, 0.0f)), 424.26f, 2.0f);
        }
        last = troll->GetPosition();
        shots += CountNamed("trolllaser") + CountNamed("current");
    }
    EXPECT_EQ(teleports, 19);
    EXPECT_EQ(shots, 0);
}

TEST_F(EnemyRules, AMissingMasterOnlyLeavesOutWhatItWouldHaveMade)
{
    // The master is renamed away for the case; the enemy goes on with its
    // rhythm, its animation and its phases.
    struct Case {
        const char* hidden;
        const char* master;
        const char* shot;
        int frames;
        int restarts; // at least this many cool-down or phase restarts
    } cases[] = {
        {"msquarebullet", "mquadripectoral", "squarebullet", 300, 4},
        {"mcurrent", "mand", "current", 300, 3},
        {"mbosslaser", "mboss", "bosslaser", 1300, 1},
        {"mbosslaser", "mboss2", "bosslaser", 1400, 2}, // the spiral, then the aimed volley
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hidden);
        StartMain(Art);
        PlacePlayer(-150.0f, 0.0f);
        Harden(Player());
        Quillworks::GameObject* master = Find(c.hidden);
        ASSERT_NE(master, nullptr);
        master->SetName("hidden");
        Enemy* enemy = SpawnTarget<Enemy>(c.master, 0.0f, 0.0f, 100000.0f);
        ASSERT_NE(enemy, nullptr);
        auto* boss = dynamic_cast<LaserBoss*>(enemy);
        int restarts = 0, attackFrames = 0;
        int cooldown = enemy->attackCooldown;
        int special = boss ? boss->special1Cooldown : 0;
        int spiral = boss ? boss->special2Cooldown : 0;
        for (int frame = 0; frame < c.frames; ++frame) {
            Frame();
            EXPECT_EQ(CountNamed(c.shot), 0);
            if (boss) {
                if (boss->special1Cooldown == 600 && special != 600)
                    ++restarts;
                if (boss->special2Cooldown == 600 && spiral != 600)
                    ++restarts;
                special = boss->special1Cooldown;
                spiral = boss->special2Cooldown;
                continue;
            }
            if (enemy->attackCooldown > cooldown)
                ++restarts;
            cooldown = enemy->attackCooldown;
            if (enemy->animationTimer > 0)
                ++attackFrames;
        }
        master->SetName(c.hidden);
        EXPECT_GE(restarts, c.restarts);
        if (!boss) {
            EXPECT_GE(attackFrames, 10 * c.restarts) << "the attack animation still plays";
        }
    }
}

TEST_F(EnemyRules, AimedLasersGoToTheFrozenPointEvenWhenTheTargetLeaves)
{
    StartMain(Art);
    PlacePlayer(0.0f, -300.0f);
    Harden(Player());
    BossClass* boss = SpawnTarget<BossClass>("mboss", 0.0f, 100.0f, 100000.0f);
    ASSERT_NE(boss, nullptr);
    ASSERT_GT(FramesUntil([&] { return CountNamed("bosslaser") > 0; }, 900), 0);
    // The player walks away to the side; the volley keeps its aim.
    PlacePlayer(300.0f, 0.0f);
    std::set<int> seen;
    Collect("bosslaser", seen);
    int later = 0;
    for (int frame = 0; frame < 200; ++frame) {
        Frame();
        std::vector<Quillworks::GameObject*> list;
        Quillworks::GetGameObjectsByName("bosslaser", list);
        for (Quillworks::GameObject* object : list) {
            if (!seen.insert(object->GetID()).second)
                continue;
            ++later;
            EXPECT_NEAR(static_cast<Projectile*>(object)->angle, 270.0f, 0.5f);
        }
    }
    EXPECT_GT(later, 50);
}

TEST_F(EnemyRules, EachMinionPlaysItsOwnSoundsAsItAttacks)
{
    const SoundCase cases[] = {
        {"mgeometrash", 40, "mgeometrashdrillsound", 60, true},
        {"mdummytrash", 40, "mgeometrashdrillsound", 120, false},
        {"mexyour", 40, "mexyourattacksound", 60, true},
        {"mexyournot", 40, "mexyourattacksound", 60, true},
        {"mquadripectoral", 150, "msquarebulletsound", 60, true},
        {"mand", 150, "mcurrentsound", 60, true},
        {"mandnot", 150, "mcurrentsound", 60, true},
    };
    for (const SoundCase& c : cases)
        CheckSound(c);
}

TEST_F(EnemyRules, EachBossPlaysItsOwnSoundsAsItAttacks)
{
    const SoundCase cases[] = {
        {"mboss", 300, "mbosslasersound", 900, true},
        {"mboss2", 300, "mbosslasersound2", 900, true},
        {"mtroll", 150, "mcurrentsound", 60, true},
        {"mtroll", 150, "mtrollvanishsound", 700, true},
        {"mtroll", 150, "mtrolllasersound", 800, true},
    };
    for (const SoundCase& c : cases)
        CheckSound(c);
}

} // namespace
} // namespace GameFlowTest
