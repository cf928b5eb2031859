// Programmed Ul-Dra beside Zub-Arkwel against the troll: between touches it
// stood among the minions far from the troll, and the burn ran out in the
// chase before it could build up. With the burn about to run out, the troll
// is the target unless a minion is at one of the two, and Ul-Dra walks back
// within the flame's reach of it whatever the target.
#include "tests/game/KELMIR_ActorsFixture.h"

#include "KELMIR_UlDraTrollBots.h"
#include "game/enemies/KELMIR_AndClass.h"
#include "game/KELMIR_GameRecord.h"
#include "game/bosses/KELMIR_TrollClass.h"

namespace GameFlowTest {
namespace {

TEST_F(Actors, ProgrammedUlDraTouchesTheTrollAgainBeforeItsBurnRunsOut)
{
    StartMain(GameRecord::CharacterMath);
    ASSERT_NE(Player(), nullptr);
    DozeroClass* two = JoinPlayer2(GameRecord::CharacterCS, 200.0f, 0.0f);
    ASSERT_NE(two, nullptr);
    const struct {
        const char* what;
        int burnLeft; // frames of burn left on the troll
        float zapperY; // the zapper stands at (200, y), Ul-Dra at (200, 0)
        bool burnsTroll, pulledToTroll;
    } cases[] = {
        {"burn about to run out, a zapper 150 off", 30, -150.0f, true, true},
        {"burn with time left, a zapper 150 off", 100, -150.0f, false, false},
        {"burn about to run out, a zapper at Ul-Dra", 30, -80.0f, false, true},
        {"no burn, a zapper 150 off", 0, -150.0f, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearEnemies();
        TrollClass* trollObject = SpawnTarget<TrollClass>("mtroll", 400.0f, 300.0f, 100000.0f);
        ASSERT_NE(trollObject, nullptr);
        AndClass* zapper = SpawnTarget<AndClass>("mand", 200.0f, c.zapperY, 1000.0f);
        ASSERT_NE(zapper, nullptr);
        PlacePlayer(-300.0f, 0.0f);
        PlacePlayer(200.0f, 0.0f, "dozero2");
        trollObject->burnTimer = c.burnLeft;
        trollObject->burnDamage = c.burnLeft > 0 ? 1.0f : 0.0f;
        UlDraTrollBots bots(*two);
        BotUlDraTroll& troll = bots.troll;
        ASSERT_TRUE(troll.Active());
        const BotSeen* target = troll.ChooseTarget(*two);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->object == trollObject, c.burnsTroll);
        // A spot about 160 from the troll against one about 540 off it.
        const float nearer = bots.ulDra.PlaceCost(*two, Math::Point2D(250.0f, 150.0f));
        const float farther = bots.ulDra.PlaceCost(*two, Math::Point2D(-100.0f, 100.0f));
        EXPECT_EQ(farther - nearer > 40000.0f, c.pulledToTroll) << farther << " against " << nearer;
    }
}

} // namespace
} // namespace GameFlowTest
