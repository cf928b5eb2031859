// Where programmed Ul-Dra reckons Zub-Arkwel's arrows would slow it, against
// a volley the game fires: a partner standing on one of its four lines
// walks at half pace for a second, when the chargers' rush is twice its
// walk and their strikes took most of its lives.
#include "tests/game/KELMIR_ActorsFixture.h"

#include "bench/playthrough/KELMIR_BossWatch.h"
#include "bench/playthrough/KELMIR_BotGeometry.h"
#include "bench/playthrough/KELMIR_BotSight.h"
#include "bench/playthrough/KELMIR_BotUlDra.h"
#include "game/KELMIR_GameRecord.h"
#include "game/KELMIR_Keys.h"

#include <cmath>

namespace GameFlowTest {
namespace {

TEST_F(Actors, ProgrammedUlDraWeighsTheLinesOnWhichZubArkwelsArrowsSlowIt)
{
    StartMain(GameRecord::CharacterMath);
    const Math::Point2D zubAt(-350.0f, -50.0f);
    PlacePlayer(zubAt.x, zubAt.y);
    DozeroClass* zub = Player();
    ASSERT_NE(zub, nullptr);
    zub->level = 10;
    DozeroClass* ulDra = JoinPlayer2(GameRecord::CharacterCS, 300.0f, 300.0f);
    ASSERT_NE(ulDra, nullptr);
    const struct {
        float degrees, distance;
        bool slowed;
    } cases[] = {
        // On the lines, near and far.
        {20.0f, 150.0f, true},
        {-20.0f, 420.0f, true},
        {40.0f, 250.0f, true},
        {-40.0f, 150.0f, true},
        // Between them, behind, aside and beyond their flight.
        {0.0f, 250.0f, false},
        {90.0f, 200.0f, false},
        {180.0f, 200.0f, false},
        {20.0f, 650.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " degrees, " << c.distance << " off");
        const float a = c.degrees * BotGeometry::kPi / 180.0f;
        PlacePlayer(zubAt.x, zubAt.y);
        PlacePlayer(zubAt.x + c.distance * std::cos(a), zubAt.y + c.distance * std::sin(a), "dozero2");
        ulDra->speedFactor = 1.0f;
        ulDra->slowTimer = 0;
        zub->aimAngle = 0.0f;

        BotSight sight(2);
        BossWatch watch;
        BotUlDra bot(sight, watch);
        sight.NextFrame();
        sight.Look(*ulDra);
        bot.Look(*ulDra);
        const bool weighed = bot.PlaceCost(*ulDra, ulDra->GetPosition()) > 0.0f;

        Tap(Keys::K);
        bool slowed = false;
        for (int f = 0; f < 45 && !slowed; ++f) {
            Frame();
            slowed = ulDra->speedFactor < 1.0f;
        }
        EXPECT_EQ(slowed, c.slowed);
        EXPECT_EQ(weighed, c.slowed);
        Frame(30);
    }
}

} // namespace
} // namespace GameFlowTest
