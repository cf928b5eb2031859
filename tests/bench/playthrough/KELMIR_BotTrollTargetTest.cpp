// Programmed Zub-Arkwel against the troll beside a partner: its arrows make
// nearly all the troll's wounds. Beside Ul-Dra it turned them to every
// zapper within reach, those shooting at Ul-Dra too, and the troll kept its
// health; now a minion after Ul-Dra is left to the flame while Zub-Arkwel is
// well and the minion not yet at its side. Through the troll's volleys a
// zapper not at its side is left too. Beside Tor-Vin nothing changes.
#include "tests/game/KELMIR_ActorsFixture.h"

#include "bench/playthrough/KELMIR_BotAim.h"
#include "bench/playthrough/KELMIR_BotSight.h"
#include "game/enemies/KELMIR_AndNotClass.h"
#include "game/KELMIR_GameRecord.h"
#include "game/bosses/KELMIR_TrollClass.h"

namespace GameFlowTest {
namespace {

TEST_F(Actors, ProgrammedZubArkwelAtTheTrollLeavesUlDrasZappersToItsFlameWhileWell)
{
    const struct {
        const char* what;
        int partner;
        bool afterPartner; // the zapper shoots at the partner, else at Zub-Arkwel
        float zapperX;     // the zapper stands at (x, 0), Zub-Arkwel at (-300, 0)
        float health;      // Zub-Arkwel's share of its health
        bool volleys;      // the troll teleports with its volleys and the partner
                           // stands at Zub-Arkwel's side, else it chases and the
                           // partner stands at (200, 0)
        bool troll;        // the arrows go to the troll, else to the zapper
    } cases[] = {
        {"beside Ul-Dra, after Ul-Dra, well", GameRecord::CharacterCS, true, -100.0f, 1.0f, false, true},
        {"beside Ul-Dra, after Ul-Dra, hurt", GameRecord::CharacterCS, true, -100.0f, 0.4f, false, false},
        {"beside Ul-Dra, after Ul-Dra, at our side", GameRecord::CharacterCS, true, -240.0f, 1.0f, false, false},
        {"beside Ul-Dra, after us, well", GameRecord::CharacterCS, false, -100.0f, 1.0f, false, false},
        {"beside Tor-Vin, after Tor-Vin, well", GameRecord::CharacterArt, true, -100.0f, 1.0f, false, false},
        // Through the volleys the two stand still for the lasers anyway: a
        // zapper's hold costs little, the arrows that meet the troll more.
        {"beside Ul-Dra, volleys, zapper 200 off", GameRecord::CharacterCS, false, -100.0f, 1.0f, true, true},
        {"beside Ul-Dra, volleys, zapper at our side", GameRecord::CharacterCS, false, -240.0f, 1.0f, true, false},
        {"beside Tor-Vin, volleys, zapper 200 off", GameRecord::CharacterArt, false, -100.0f, 1.0f, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartMain(GameRecord::CharacterMath);
        DozeroClass* zub = Player();
        ASSERT_NE(zub, nullptr);
        DozeroClass* two = JoinPlayer2(c.partner, 200.0f, 0.0f);
        ASSERT_NE(two, nullptr);
        Harden(zub);
        Harden(two);
        TrollClass* troll = SpawnTarget<TrollClass>("mtroll", 400.0f, 300.0f, 100000.0f);
        ASSERT_NE(troll, nullptr);
        if (c.volleys) {
            // Its chase and its vanish cut short.
            troll->attackPhaseTimer = 1;
            for (int f = 0; f < 10 && troll->aiMachine->GetCurrentStateIndex() != TrollClass::Vanishing; ++f)
                Frame();
            troll->phaseTimer = 1;
            for (int f = 0; f < 10 && troll->aiMachine->GetCurrentStateIndex() != TrollClass::Teleporting; ++f)
                Frame();
            ASSERT_EQ(troll->aiMachine->GetCurrentStateIndex(), TrollClass::Teleporting);
        }
        AndNotClass* zapper = SpawnTarget<AndNotClass>("mandnot", c.zapperX, 0.0f, 1000.0f);
        ASSERT_NE(zapper, nullptr);
        PlacePlayer(-300.0f, 0.0f);
        if (c.volleys)
            PlacePlayer(-300.0f, 10.0f, "dozero2");
        else
            PlacePlayer(200.0f, 0.0f, "dozero2");
        zapper->targetId = (c.afterPartner ? two : zub)->GetID();
        zub->health = zub->maxHealth * c.health;
        BotSight sight(1);
        BotAim aim(sight);
        sight.NextFrame();
        sight.Look(*zub);
        const BotSeen* target = aim.ChooseTarget(*zub);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->kind == BotKinds::Troll, c.troll);
        EXPECT_EQ(target->object == zapper, !c.troll);
    }
}

} // namespace
} // namespace GameFlowTest
