// Programmed Ul-Dra beside Zub-Arkwel against the troll: the chargers wore
// Zub-Arkwel down after its shields were spent, and its fall ended the
// fight while Ul-Dra still held its field and kept up the troll's burn.
// Once Zub-Arkwel is hurt with a minion at it, Ul-Dra burns that minion
// first, and walks up and sets the field off around both.
#include "tests/game/KELMIR_ActorsFixture.h"

#include "KELMIR_UlDraTrollBots.h"
#include "game/enemies/KELMIR_ExYourClass.h"
#include "game/KELMIR_GameRecord.h"
#include "game/bosses/KELMIR_TrollClass.h"

namespace GameFlowTest {
namespace {

TEST_F(Actors, ProgrammedUlDraSetsOffItsFieldAroundAHurtPartnerBesetAtTheTroll)
{
    StartMain(GameRecord::CharacterMath);
    DozeroClass* zub = Player();
    ASSERT_NE(zub, nullptr);
    DozeroClass* two = JoinPlayer2(GameRecord::CharacterCS, 200.0f, 0.0f);
    ASSERT_NE(two, nullptr);
    const struct {
        const char* what;
        float partnerHealth;
        float chargerY; // the charger stands at (-300, y), Zub-Arkwel at (-300, 0)
        float ulDraX, ulDraY;
        int bombs;
        bool field, rescues, burnsCharger;
    } cases[] = {
        {"hurt, a charger at it, Ul-Dra beside", 0.3f, -120.0f, -300.0f, 100.0f, 2, true, false, true},
        {"hurt, a charger at it, Ul-Dra far off", 0.3f, -120.0f, 200.0f, 0.0f, 2, false, true, true},
        {"hurt, Ul-Dra far off with no field left", 0.3f, -120.0f, 200.0f, 0.0f, 0, false, false, true},
        {"unhurt, a charger at it", 1.0f, -120.0f, -300.0f, 100.0f, 2, false, false, false},
        {"hurt, the charger still afar", 0.3f, -400.0f, -300.0f, 100.0f, 2, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearEnemies();
        ASSERT_NE(SpawnTarget<TrollClass>("mtroll", 400.0f, 300.0f, 100000.0f), nullptr);
        ExYourClass* charger = SpawnTarget<ExYourClass>("mexyour", -300.0f, c.chargerY, 1000.0f);
        ASSERT_NE(charger, nullptr);
        PlacePlayer(-300.0f, 0.0f);
        PlacePlayer(c.ulDraX, c.ulDraY, "dozero2");
        zub->health = zub->maxHealth * c.partnerHealth;
        two->bombs = c.bombs;
        two->bombCooldown = 0;
        UlDraTrollBots bots(*two);
        BotUlDraTroll& troll = bots.troll;
        ASSERT_TRUE(troll.Active());
        EXPECT_EQ(troll.WantsBomb(*two), c.field);
        EXPECT_EQ(troll.Rescues(*two), c.rescues);
        // The troll's burn is not built yet: without the partner's need
        // the troll comes first.
        const BotSeen* target = troll.ChooseTarget(*two);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->object == charger, c.burnsCharger);
    }
}

} // namespace
} // namespace GameFlowTest
