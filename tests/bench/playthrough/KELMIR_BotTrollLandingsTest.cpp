// Programmed Zub-Arkwel beside Ul-Dra through the troll's volleys: the troll
// teleports every 16 frames, 424 from whichever player stands nearer it, and
// the arrows aimed at where it stood flew 34 frames to find it gone. The
// volleys now go where it will land, told from its counters and the two
// players' spots.
#include "tests/game/KELMIR_ActorsFixture.h"

#include "bench/playthrough/KELMIR_BotTroll.h"
#include "game/KELMIR_GameRecord.h"
#include "game/bosses/KELMIR_TrollClass.h"

#include <cmath>
#include <map>

namespace GameFlowTest {
namespace {

TEST_F(Actors, ProgrammedZubArkwelForetellsWhereTheTrollLandsBesideUlDra)
{
    // Zub-Arkwel stands at (0, -300), the troll starts at (0, 100); either
    // way it lands around each of the two at times.
    const struct {
        const char* what;
        float ulDraX, ulDraY;
    } cases[] = {
        {"Ul-Dra off in a corner", -450.0f, 330.0f},
        {"Ul-Dra beside the troll", 250.0f, 150.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartMain(GameRecord::CharacterMath);
        DozeroClass* zub = Player();
        ASSERT_NE(zub, nullptr);
        DozeroClass* ulDra = JoinPlayer2(GameRecord::CharacterCS, c.ulDraX, c.ulDraY);
        ASSERT_NE(ulDra, nullptr);
        Harden(zub);
        Harden(ulDra);
        PlacePlayer(0.0f, -300.0f);
        PlacePlayer(c.ulDraX, c.ulDraY, "dozero2");
        TrollClass* troll = SpawnTarget<TrollClass>("mtroll", 0.0f, 100.0f, 100000.0f);
        ASSERT_NE(troll, nullptr);

        BotTroll bot;
        std::map<int, Math::Point2D> next, told; // frame of landing -> where
        int teleports = 0, aroundUlDra = 0, aroundZub = 0, toldFrom = -1;
        for (int frame = 1; frame <= 1150; ++frame) {
            const Math::Point2D partner = ulDra->GetPosition();
            // Without a partner weighed, nothing is told.
            EXPECT_EQ(bot.ForetellLeaps(troll, zub->GetPosition(), nullptr), 0);
            const int n = bot.ForetellLeaps(troll, zub->GetPosition(), &partner);
            if (n > 0)
                next[frame + bot.Landing(0).frame] = bot.Landing(0).at;
            if (n > 0 && toldFrom < 0) {
                // Told from the last frames of the vanish, all nineteen.
                toldFrom = frame;
                EXPECT_EQ(troll->aiMachine->GetCurrentStateIndex(), TrollClass::Vanishing);
                EXPECT_EQ(n, 19);
                for (int i = 0; i < n; ++i)
                    told[frame + bot.Landing(i).frame] = bot.Landing(i).at;
            }
            Frame();
            const Math::Point2D now = troll->GetPosition();
            // Its volley count is set afresh as it teleports, and counted down that frame.
            if (troll->aiMachine->GetCurrentStateIndex() == TrollClass::Teleporting && troll->volleyCounter == troll->volleyLength - 1) {
                ++teleports;
                aroundUlDra += std::fabs(now.Distance(ulDra->GetPosition()) - 424.26f) < 2.0f;
                aroundZub += std::fabs(now.Distance(zub->GetPosition()) - 424.26f) < 2.0f;
                ASSERT_EQ(next.count(frame), 1u) << frame;
                EXPECT_LT(now.Distance(next[frame]), 0.5f) << frame;
                ASSERT_EQ(told.count(frame), 1u) << frame;
                EXPECT_LT(now.Distance(told[frame]), 0.5f) << frame;
            }
        }
        EXPECT_EQ(teleports, 19);
        EXPECT_GT(aroundUlDra, 0);
        EXPECT_GT(aroundZub, 0);
        ASSERT_FALSE(told.empty());
        EXPECT_EQ(told.begin()->first - toldFrom, 40);
    }
}

} // namespace
} // namespace GameFlowTest
