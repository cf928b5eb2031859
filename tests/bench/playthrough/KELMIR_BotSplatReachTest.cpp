// How near a laser boss's middle programmed Tor-Vin bursts its pellet, against
// the game's own collisions: the splat must still cover the boss from there,
// whichever side the pellet comes from.
#include "tests/game/KELMIR_ActorsFixture.h"

#include "bench/playthrough/KELMIR_BotGeometry.h"
#include "bench/playthrough/KELMIR_BotTactics.h"
#include "core/Core_Pointer.h"
#include "game/bosses/KELMIR_Boss2Class.h"
#include "game/KELMIR_GameRecord.h"
#include "game/players/KELMIR_PaintRocketClass.h"

#include <cmath>

namespace GameFlowTest {
namespace {

TEST_F(Actors, APelletBurstAtTheProgrammedPlayersSplatDistanceHurtsTheSecondBoss)
{
    StartMain(GameRecord::CharacterArt);
    PlacePlayer(-450.0f, 300.0f);
    Boss2Class* boss = SpawnTarget<Boss2Class>("mboss2", 100.0f, 0.0f, 100000.0f);
    ASSERT_NE(boss, nullptr);
    // The splat grows every fifth level; the programmed player reckons with it.
    for (int level : {4, 10, 15, 20}) {
        // Along the axes the square reaches least far.
        for (float degrees : {0.0f, 90.0f, 180.0f, 270.0f}) {
            SCOPED_TRACE(testing::Message() << "level " << level << ", " << degrees << " degrees");
            const float a = degrees * BotGeometry::kPi / 180.0f;
            Core::Pointer<PaintRocketClass> pellet(::Actors::CloneMaster<PaintRocketClass>("mpaintrocket"));
            ASSERT_TRUE(pellet);
            pellet->SetOwnerId(Player()->GetID());
            pellet->SetLevel(level);
            const float burst = BotTactics::SplatBurst(level);
            pellet->SetOldPosition(boss->GetPositionX() + burst * std::cos(a),
                                   boss->GetPositionY() + burst * std::sin(a));
            // Heading away: whatever it flies before bursting only takes it
            // further off.
            pellet->SetAngle(degrees);
            pellet->frameCounter = 0;
            ::Actors::AddToPlayLayer(pellet.Get());
            const float health = boss->health;
            Frame(4);
            EXPECT_EQ(pellet->GetCurrentFrameIndex(), 1) << "burst";
            EXPECT_LT(boss->health, health);
            pellet->Destroy();
            Frame();
        }
    }
}

} // namespace
} // namespace GameFlowTest
