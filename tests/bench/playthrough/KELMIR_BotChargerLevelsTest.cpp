// Programmed Ul-Dra and Zub-Arkwel between the second boss and the troll:
// the chargers come on in packs there, and the pair fell to them with fields
// and shields kept for a boss. Past the second boss only one is kept, for the
// troll; before it, or beside Tor-Vin, the old keeping stands.
#include "tests/game/KELMIR_ActorsFixture.h"

#include "bench/playthrough/KELMIR_BossWatch.h"
#include "bench/playthrough/KELMIR_BotSight.h"
#include "bench/playthrough/KELMIR_BotTactics.h"
#include "bench/playthrough/KELMIR_BotUlDra.h"
#include "game/bosses/KELMIR_Boss2Class.h"
#include "game/enemies/KELMIR_ExYourClass.h"
#include "game/KELMIR_GameRecord.h"

#include <utility>
#include <vector>

namespace GameFlowTest {
namespace {

class BotChargerLevels : public Actors {
protected:
    // Zub-Arkwel as player 1 at (-300, 0), the partner at (200, 0).
    void Pair(int partner)
    {
        StartMain(GameRecord::CharacterMath);
        zub = Player();
        ASSERT_NE(zub, nullptr);
        PlacePlayer(-300.0f, 0.0f);
        two = JoinPlayer2(partner, 200.0f, 0.0f);
        ASSERT_NE(two, nullptr);
        PlacePlayer(200.0f, 0.0f, "dozero2");
    }

    // The watch of `me` sees the second boss once and then no more, if
    // `past`; then the chargers stand at their places, still and harmless.
    void Stage(const DozeroClass& me, BotSight& sight, BossWatch& watch, bool past,
               const std::vector<std::pair<float, float>>& chargers)
    {
        ClearEnemies();
        if (past) {
            Boss2Class* boss = SpawnTarget<Boss2Class>("mboss2", 0.0f, 330.0f, 100000.0f);
            ASSERT_NE(boss, nullptr);
            boss->special1Cooldown = boss->special2Cooldown = 100000;
            sight.NextFrame();
            sight.Look(me);
            watch.Watch(me, sight);
            ASSERT_TRUE(watch.SecondBossHere());
            ClearEnemies();
        }
        for (const auto& at : chargers)
            ASSERT_NE(SpawnTarget<ExYourClass>("mexyour", at.first, at.second, 1000.0f), nullptr);
        sight.NextFrame();
        sight.Look(me);
        watch.Watch(me, sight);
        ASSERT_EQ(watch.PastSecondBoss(), past);
    }

    static void Arm(DozeroClass& me, int bombs, float healthShare)
    {
        me.bombs = bombs;
        me.bombCooldown = 0;
        me.health = me.maxHealth * healthShare;
    }

    DozeroClass* zub = nullptr;
    DozeroClass* two = nullptr;
};

TEST_F(BotChargerLevels, ProgrammedUlDraSetsOffItsFieldAgainstChargersAtItsSideKeepingOneForTheTroll)
{
    Pair(GameRecord::CharacterCS);
    const struct {
        const char* what;
        bool past;
        int bombs;
        float health;
        bool field;
    } cases[] = {
        {"before the second boss: three kept for it", false, 3, 1.0f, false},
        {"past it, three left", true, 3, 1.0f, true},
        {"past it, two left", true, 2, 1.0f, true},
        {"past it, the last one kept", true, 1, 1.0f, false},
        {"past it, the last one about to fall", true, 1, 0.2f, true},
        {"past it, none left", true, 0, 0.2f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BotSight sight(2);
        BossWatch watch;
        BotUlDra ulDra(sight, watch);
        // Two chargers about to strike, one more coming.
        Stage(*two, sight, watch, c.past, {{270.0f, 0.0f}, {200.0f, 80.0f}, {200.0f, -190.0f}});
        ulDra.Look(*two);
        Arm(*two, c.bombs, c.health);
        EXPECT_EQ(ulDra.WantsBomb(*two), c.field);
    }
}

TEST_F(BotChargerLevels, ProgrammedZubArkwelBesideUlDraKeepsOneShieldPastTheSecondBoss)
{
    const struct {
        const char* what;
        int partner;
        bool past;
        int bombs;
        bool shield;
    } cases[] = {
        {"beside Ul-Dra before the second boss: three kept", GameRecord::CharacterCS, false, 2, false},
        {"beside Ul-Dra past it, two left", GameRecord::CharacterCS, true, 2, true},
        {"beside Ul-Dra past it, the last one kept", GameRecord::CharacterCS, true, 1, false},
        {"beside Tor-Vin past it: three kept", GameRecord::CharacterArt, true, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Pair(c.partner);
        BotSight sight(1);
        BossWatch watch;
        BotTactics tactics(sight, watch);
        // Three chargers at its side while it is hurt: mobbed.
        Stage(*zub, sight, watch, c.past, {{-200.0f, 0.0f}, {-300.0f, 110.0f}, {-370.0f, -80.0f}});
        Arm(*zub, c.bombs, 0.4f);
        EXPECT_EQ(tactics.WantsBomb(*zub), c.shield);
    }
}

} // namespace
} // namespace GameFlowTest
