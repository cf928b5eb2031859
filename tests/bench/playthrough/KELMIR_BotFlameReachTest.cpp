// What programmed Ul-Dra reckons of its flame at each level, against the
// flames the game builds: how far a flame flies, which decides the distance
// it fights from, and the hottest burn it builds up on a boss, which decides
// when it leaves a burning boss for the minions.
#include "tests/game/KELMIR_ActorsFixture.h"

#include "bench/playthrough/KELMIR_BossWatch.h"
#include "bench/playthrough/KELMIR_BotSight.h"
#include "bench/playthrough/KELMIR_BotTactics.h"
#include "bench/playthrough/KELMIR_BotUlDra.h"
#include "bench/playthrough/KELMIR_PlayInput.h"
#include "bench/playthrough/KELMIR_PlayerBot.h"
#include "core/Core_Pointer.h"
#include "game/enemies/KELMIR_AndNotClass.h"
#include "game/players/KELMIR_BinaryFlameClass.h"
#include "game/KELMIR_GameRecord.h"
#include "game/enemies/KELMIR_QuadripectoralClass.h"
#include "game/bosses/KELMIR_TrollClass.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace GameFlowTest {
namespace {

TEST_F(Actors, ProgrammedUlDraReckonsItsFlamesReachAndBurnAsTheGameBuildsThem)
{
    StartMain(GameRecord::CharacterCS);
    DozeroClass* me = Player();
    ASSERT_NE(me, nullptr);
    BotSight sight(1);
    BossWatch watch;
    BotTactics tactics(sight, watch);
    for (int level : {1, 3, 4, 5, 9, 10, 15, 16, 29, 30, 60, 70}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        Core::Pointer<BinaryFlameClass> flame(::Actors::CloneMaster<BinaryFlameClass>("mbinaryflame"));
        ASSERT_TRUE(flame);
        flame->SetLevel(level);
        me->level = level;
        // A flame flies 50 a frame, scaled to 12.5 of the arena a frame.
        EXPECT_FLOAT_EQ(tactics.Range(*me), 12.5f * float(flame->frameCounter));
        EXPECT_FLOAT_EQ(BotUlDra::BurnCap(level), flame->burnCap);
    }
}

// Hurt, a player keeps further off its minions than its weapon's distance;
// Ul-Dra with nobody beside it then stood beyond its flame's reach of the
// last minion of a level, and the level never ended.
TEST_F(Actors, AProgrammedUlDraAloneAndHurtStillBurnsTheLastMinion)
{
    auto input = std::make_unique<PlayInput>();
    input->Install();
    StartMain(GameRecord::CharacterCS);
    DozeroClass* me = Player();
    ASSERT_NE(me, nullptr);
    me->level = 10;
    me->health = me->maxHealth * 0.3f;
    PlacePlayer(-300.0f, 0.0f);
    QuadripectoralClass* minion = SpawnTarget<QuadripectoralClass>("mquadripectoral", 100.0f, 0.0f, 100000.0f);
    ASSERT_NE(minion, nullptr);
    PlayerBot bot(1);
    for (int frame = 0; frame < 300; ++frame) {
        bot.Play(*input);
        Frame();
    }
    EXPECT_LT(minion->health, minion->maxHealth);
    input.reset();
    Input::SetKeyboardSource(&keyboard);
    Input::SetMouseSource(&mouse);
}

// A flame slows a partner it passes through, which a laser boss's volleys do
// not forgive: Ul-Dra holds it back while the partner stands in its way.
// Through the troll's volleys the two stand on one spot, where the flame
// touches the partner whatever the aim; held back there, the flame left the
// minions to strike them both.
TEST_F(Actors, ProgrammedUlDraFiresFromItsPartnersSpotOnlyAgainstTheTroll)
{
    StartMain(GameRecord::CharacterMath);
    DozeroClass* two = JoinPlayer2(GameRecord::CharacterCS, 0.0f, 0.0f);
    ASSERT_NE(two, nullptr);
    PlacePlayer(0.0f, 0.0f);
    AndNotClass* minion = SpawnTarget<AndNotClass>("mandnot", 150.0f, 0.0f, 100000.0f);
    ASSERT_NE(minion, nullptr);
    const struct {
        bool troll;
        float partnerX, partnerY;
        bool fires;
    } cases[] = {
        {true, 0.0f, 0.0f, true},     // on our spot, the troll about
        {false, 0.0f, 0.0f, false},   // on our spot, no troll
        {true, 100.0f, 0.0f, false},  // in the flame's way, off our spot
        {true, 0.0f, 200.0f, true},   // out of the flame's way
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "troll " << c.troll << ", partner at " << c.partnerX << "," << c.partnerY);
        std::vector<Quillworks::GameObject*> trolls;
        Quillworks::GetGameObjectsByName("troll", trolls);
        if (c.troll && trolls.empty()) {
            ASSERT_NE(SpawnTarget<TrollClass>("mtroll", -400.0f, 250.0f, 100000.0f), nullptr);
        }
        if (!c.troll)
            for (Quillworks::GameObject* t : trolls)
                t->Destroy();
        PlacePlayer(c.partnerX, c.partnerY);
        two->SetOldPosition(0.0f, 0.0f);
        Frame();
        // Aimed straight at the minion; player 2's aim follows its cursor
        // each frame, so set after the frame.
        two->aimAngle = 0.0f;
        BotSight sight(2);
        BossWatch watch;
        BotTactics tactics(sight, watch);
        sight.NextFrame();
        sight.Look(*two);
        watch.Watch(*two, sight);
        const BotSeen* target = nullptr;
        for (const BotSeen& e : sight.Enemies())
            if (e.object == minion)
                target = &e;
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(tactics.WantsFire(*two, *target, 0.0f), c.fires);
    }
}

// The troll steps out of the way of every flame that comes at it near its
// middle, always the same way and deaf to shots for a while after: a stream
// aimed at it, or past its side, mostly sent it off untouched. Beside
// Zub-Arkwel, Ul-Dra plays each aim's stream forward against those steps and
// turns to the one that touches it most.
TEST_F(Actors, ProgrammedUlDraBesideAPartnerKeepsItsFlamesOnTheSteppingTroll)
{
    auto input = std::make_unique<PlayInput>();
    input->Install();
    StartMain(GameRecord::CharacterMath);
    Harden(Player());
    PlacePlayer(-400.0f, -250.0f);
    DozeroClass* two = JoinPlayer2(GameRecord::CharacterCS, 0.0f, -180.0f);
    ASSERT_NE(two, nullptr);
    Harden(two);
    two->level = 15;
    TrollClass* troll = SpawnTarget<TrollClass>("mtroll", 0.0f, 0.0f, 100000.0f);
    ASSERT_NE(troll, nullptr);
    PlayerBot bot(2);
    float built = 0.0f, burn = troll->burnDamage;
    // Through its chase, before it vanishes.
    for (int frame = 0; frame < 590; ++frame) {
        bot.Play(*input);
        Frame();
        built += std::max(0.0f, troll->burnDamage - burn);
        burn = troll->burnDamage;
    }
    Core::Pointer<BinaryFlameClass> flame(::Actors::CloneMaster<BinaryFlameClass>("mbinaryflame"));
    ASSERT_TRUE(flame);
    flame->SetLevel(two->level);
    // A touch adds half a flame's burn to a boss's.
    const float perTouch = flame->burnPerHit * 0.5f;
    // Past its side the flames touched it about 70 times, played forward
    // about 140.
    EXPECT_GT(built / perTouch, 110.0f);
    input.reset();
    Input::SetKeyboardSource(&keyboard);
    Input::SetMouseSource(&mouse);
}

} // namespace
} // namespace GameFlowTest
