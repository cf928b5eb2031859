// Where programmed Zub-Arkwel points at a laser boss, against the game's own
// collisions: from the fifth level its four arrows fly in two pairs, and its
// aim must put a pair on the boss from wherever it fights it.
#include "tests/game/KELMIR_ActorsFixture.h"

#include "bench/playthrough/KELMIR_BotAim.h"
#include "bench/playthrough/KELMIR_BotGeometry.h"
#include "bench/playthrough/KELMIR_BotSight.h"
#include "framework/Quillworks_FindObject.h"
#include "game/bosses/KELMIR_Boss2Class.h"
#include "game/KELMIR_GameRecord.h"
#include "game/KELMIR_Keys.h"

#include <cmath>

namespace GameFlowTest {
namespace {

TEST_F(Actors, TheProgrammedZubArkwelLandsTwoArrowsOnTheSecondBossFromAnyFightingDistance)
{
    StartMain(GameRecord::CharacterMath);
    PlacePlayer(-450.0f, 300.0f);
    ASSERT_NE(SpawnTarget<Boss2Class>("mboss2", 100.0f, 0.0f, 100000.0f), nullptr);
    DozeroClass* player = Player();
    player->level = 10;
    const float arrow = 25.0f + 5.0f * 10.0f + 10.0f * 2.0f;
    BotSight sight(1);
    const BotAim aim(sight);
    // From the edge of its melee to its spiral's gaps, from every side.
    for (float degrees : {0.0f, 45.0f, 90.0f, 135.0f, 200.0f, 270.0f}) {
        for (float d : {150.0f, 260.0f, 350.0f}) {
            SCOPED_TRACE(testing::Message() << degrees << " degrees, " << d << " off");
            Boss2Class* boss = Quillworks::FindObject<Boss2Class>("boss2");
            ASSERT_NE(boss, nullptr);
            // No volley while the arrows are counted.
            boss->special1Cooldown = boss->special2Cooldown = 600;
            const float a = degrees * BotGeometry::kPi / 180.0f;
            PlacePlayer(100.0f - d * std::cos(a), -d * std::sin(a));
            const BotSeen seen{boss, boss->GetPosition(), Math::Vector2D(0, 0), 55.0f, BotKinds::LaserBoss};
            player->aimAngle = aim.AimFor(*player, seen);
            const float health = boss->health;
            Tap(Keys::K);
            Frame(50);
            EXPECT_NEAR(health - boss->health, 2.0f * arrow, 1.0f);
        }
    }
}

} // namespace
} // namespace GameFlowTest
