// Programmed Ul-Dra against the second boss: the boss's burn wears it down
// faster than anything else the flame does, and it runs out 150 frames after
// the last touch. While no volley of the boss's is on its way the flame stays
// on the boss, and Ul-Dra within its reach, unless a minion is at its side.
// Beside Zub-Arkwel it leaves the boss to the arrows and keeps to the
// minions once past the boss's own level, where it need not fall; Zub-Arkwel
// takes the chargers that go for it near the boss.
#include "tests/game/KELMIR_ActorsFixture.h"

#include "bench/playthrough/KELMIR_BossWatch.h"
#include "bench/playthrough/KELMIR_BotAim.h"
#include "bench/playthrough/KELMIR_BotSight.h"
#include "bench/playthrough/KELMIR_BotUlDra.h"
#include "framework/Quillworks_FindObject.h"
#include "game/bosses/KELMIR_Boss2Class.h"
#include "game/enemies/KELMIR_ExYourClass.h"
#include "game/KELMIR_GameRecord.h"
#include "game/enemies/KELMIR_QuadripectoralClass.h"

#include <string>

namespace GameFlowTest {
namespace {

const int kLevel = 16;

class BotBossBurn : public Actors {
protected:
    // Ul-Dra 260 below the second boss, within its flame's reach; the boss
    // neither walks nor fires.
    void SetUp() override
    {
        StartMain(GameRecord::CharacterCS);
        me = Player();
        ASSERT_NE(me, nullptr);
        Harden(me);
        me->level = kLevel;
        PlacePlayer(0.0f, -60.0f);
        SpawnStillBoss();
    }

    // The second boss 260 above Ul-Dra's spot, never walking nor firing.
    void SpawnStillBoss()
    {
        boss = SpawnTarget<Boss2Class>("mboss2", 0.0f, 200.0f, 100000.0f);
        ASSERT_NE(boss, nullptr);
        boss->special1Cooldown = boss->special2Cooldown = 100000;
    }

    // `frames` frames of the bot's looking, the world held still.
    void Look(BotSight& sight, BossWatch& watch, BotUlDra& ulDra, int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            sight.NextFrame();
            sight.Look(*me);
            watch.Watch(*me, sight);
            ulDra.Look(*me);
        }
    }

    std::string Chosen(BotUlDra& ulDra)
    {
        const BotSeen* target = ulDra.ChooseTarget(*me, nullptr);
        return target ? target->object->GetName().c_str() : "";
    }

    void Burn(bool capped)
    {
        boss->burnDamage = capped ? BotUlDra::BurnCap(kLevel) : 0.0f;
        boss->burnTimer = capped ? 140 : 0;
    }

    DozeroClass* me = nullptr;
    Boss2Class* boss = nullptr;
};

TEST_F(BotBossBurn, ProgrammedUlDraLeavesTheSecondBossOnlyForAMinionAtItsSide)
{
    struct Case {
        const char* what;
        const char* master;
        float x, y;
        bool capped;
        const char* expected;
    };
    // A shooter across the arena once drew the flame off a boss whose burn
    // was still building, and Ul-Dra out of its reach.
    const Case cases[] = {
        {"a shooter 240 off, burn building", "mquadripectoral", 240.0f, -60.0f, false, "boss2"},
        {"a shooter 240 off, burn at the cap", "mquadripectoral", 240.0f, -60.0f, true, "boss2"},
        {"a shooter 150 off, burn at the cap", "mquadripectoral", 150.0f, -60.0f, true, "quadripectoral"},
        {"a charger at its side", "mexyour", 90.0f, -60.0f, false, "exyour"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearEnemies();
        SpawnStillBoss();
        ASSERT_NE(boss, nullptr);
        const bool shooter = std::string(c.master) == "mquadripectoral";
        ASSERT_NE(shooter ? static_cast<Enemy*>(SpawnTarget<QuadripectoralClass>(c.master, c.x, c.y, 1000.0f))
                          : static_cast<Enemy*>(SpawnTarget<ExYourClass>(c.master, c.x, c.y, 1000.0f)),
                  nullptr);
        PlacePlayer(0.0f, -60.0f);
        Burn(c.capped);
        BotSight sight(1);
        BossWatch watch;
        BotUlDra ulDra(sight, watch);
        Look(sight, watch, ulDra);
        EXPECT_EQ(Chosen(ulDra), c.expected);
    }
}

TEST_F(BotBossBurn, ProgrammedUlDraTouchesTheSecondBossLastBeforeItsSpiral)
{
    ASSERT_NE(SpawnTarget<QuadripectoralClass>("mquadripectoral", 150.0f, -60.0f, 1000.0f), nullptr);
    PlacePlayer(0.0f, -60.0f);
    Burn(true);
    BotSight sight(1);
    BossWatch watch;
    BotUlDra ulDra(sight, watch);
    // Its spiral comes 600 frames of chase after the last: a little before,
    // the burn is topped up so that it lasts on into the spiral.
    Look(sight, watch, ulDra, 600 - BotUlDra::SpiralLeave - 20);
    ASSERT_LT(watch.SpiralDueIn(), BotUlDra::SpiralLeave + 40);
    ASSERT_GE(watch.SpiralDueIn(), BotUlDra::SpiralLeave);
    EXPECT_EQ(Chosen(ulDra), "boss2");
}

TEST_F(BotBossBurn, ProgrammedUlDraKeepsWithinItsFlamesReachOfTheOpenSecondBoss)
{
    BotSight sight(1);
    BossWatch watch;
    BotUlDra ulDra(sight, watch);
    Look(sight, watch, ulDra);
    const float reach = BotUlDra::FlameReach(kLevel);
    const float within = ulDra.PlaceCost(*me, Math::Point2D(0.0f, 200.0f - reach + 20.0f));
    const float beyond = ulDra.PlaceCost(*me, Math::Point2D(0.0f, 200.0f - reach - 150.0f));
    EXPECT_GT(beyond, within + 1000.0f);
    // Not while its spiral is on its way: then out is where to be.
    Look(sight, watch, ulDra, 600 - BotUlDra::SpiralLeave + 5);
    ASSERT_LT(watch.SpiralDueIn(), BotUlDra::SpiralLeave);
    EXPECT_FLOAT_EQ(ulDra.PlaceCost(*me, Math::Point2D(0.0f, 200.0f - reach - 150.0f)),
                    ulDra.PlaceCost(*me, Math::Point2D(0.0f, 200.0f - reach + 20.0f)));
}

TEST_F(BotBossBurn, ProgrammedUlDraBesideZubArkwelLeavesTheSecondBossToItsArrows)
{
    // Zub-Arkwel player 1 far off, aiming away; Ul-Dra player 2 260 below
    // the boss; the level as the screen shows it.
    StartMain(GameRecord::CharacterMath);
    Harden(Player());
    PlacePlayer(-400.0f, -200.0f);
    Player()->aimAngle = 180.0f;
    me = JoinPlayer2(GameRecord::CharacterCS, 0.0f, -60.0f);
    ASSERT_NE(me, nullptr);
    Harden(me);
    me->level = kLevel;
    Level0Class* shown = dynamic_cast<Level0Class*>(Level());
    ASSERT_NE(shown, nullptr);
    struct Case {
        const char* what;
        int level;
        bool shooter;
        bool capped;
        const char* expected;
    };
    // In its own level the boss must fall and the flame stays on it (as
    // alone, above); past it, beside Zub-Arkwel, the flame keeps to the
    // minions, and the boss gets it only when none is left.
    const Case cases[] = {
        {"its own level, a shooter 240 off", 10, true, false, "boss2"},
        {"past it, a shooter 240 off, burn building", 11, true, false, "quadripectoral"},
        {"past it, a shooter 240 off, burn at the cap", 11, true, true, "quadripectoral"},
        {"past it, no minion", 11, false, false, "boss2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shown->progress.level = c.level;
        ClearEnemies();
        SpawnStillBoss();
        ASSERT_NE(boss, nullptr);
        if (c.shooter) {
            ASSERT_NE(SpawnTarget<QuadripectoralClass>("mquadripectoral", 240.0f, -60.0f, 1000.0f), nullptr);
        }
        Burn(c.capped);
        BotSight sight(2);
        BossWatch watch;
        BotUlDra ulDra(sight, watch);
        Look(sight, watch, ulDra);
        EXPECT_EQ(Chosen(ulDra), c.expected);
        // Nor is it kept within the flame's reach of the boss past its level.
        const float reach = BotUlDra::FlameReach(kLevel);
        if (c.level == 10) {
            EXPECT_GT(ulDra.PlaceCost(*me, Math::Point2D(0.0f, 200.0f - reach - 150.0f)),
                      ulDra.PlaceCost(*me, Math::Point2D(0.0f, 200.0f - reach + 20.0f)) + 1000.0f);
            continue;
        }
        EXPECT_FLOAT_EQ(ulDra.PlaceCost(*me, Math::Point2D(0.0f, 200.0f - reach - 150.0f)),
                        ulDra.PlaceCost(*me, Math::Point2D(0.0f, 200.0f - reach + 20.0f)));
    }
}

TEST_F(BotBossBurn, ProgrammedZubArkwelTakesTheChargerThatGoesForUlDraBurningTheSecondBoss)
{
    // Zub-Arkwel is player 1 here, Ul-Dra player 2 at the same spot.
    StartMain(GameRecord::CharacterMath);
    Harden(Player());
    PlacePlayer(-250.0f, -60.0f);
    DozeroClass* ulDra = JoinPlayer2(GameRecord::CharacterCS, 0.0f, -60.0f);
    ASSERT_NE(ulDra, nullptr);
    Harden(ulDra);
    ulDra->level = kLevel;
    SpawnStillBoss();
    ASSERT_NE(boss, nullptr);
    ExYourClass* charger = SpawnTarget<ExYourClass>("mexyour", 130.0f, -60.0f, 1000.0f);
    ASSERT_NE(charger, nullptr);
    ASSERT_EQ(charger->targetId, ulDra->GetID());
    BotSight sight(1);
    BotAim aim(sight);
    sight.NextFrame();
    sight.Look(*Player());
    const BotSeen* target = aim.ChooseTarget(*Player());
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->object, charger);
    // Once Ul-Dra has stepped out of the flame's reach of the boss, the
    // arrows are the boss's again.
    PlacePlayer(0.0f, -300.0f, "dozero2");
    charger->SetOldPosition(130.0f, -300.0f);
    Frame();
    sight.NextFrame();
    sight.Look(*Player());
    target = aim.ChooseTarget(*Player());
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->object, boss);
}

} // namespace
} // namespace GameFlowTest
