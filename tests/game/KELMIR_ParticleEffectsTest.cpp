// The particle effects that follow actors, in the real main level: each
// lights up on its event, keeps to what it follows while that moves, and
// is gone once its effect is over or its actor has died.
#include "KELMIR_ActorsFixture.h"

#include "framework/Quillworks_ParticleSystem.h"
#include "game/enemies/KELMIR_AndNotClass.h"
#include "game/enemies/KELMIR_AndNotEvadeParti2Class.h"
#include "game/enemies/KELMIR_BinaryFlamePartiDotClass.h"
#include "game/bombs/KELMIR_CSBombPartiClass.h"
#include "game/enemies/KELMIR_GeometrashClass.h"
#include "game/bombs/KELMIR_HomingPaintRocketClass.h"
#include "game/bombs/KELMIR_HomingPaintRocketPartiClass.h"
#include "game/KELMIR_Keys.h"
#include "game/bombs/KELMIR_MathBombClass.h"
#include "game/bombs/KELMIR_MathBombPartiClass.h"
#include "game/bosses/KELMIR_TrollClass.h"
#include "game/bosses/KELMIR_TrollEvadeParti2Class.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace GameFlowTest {
namespace {

using Quillworks::FindObject;
using Quillworks::FindObjectById;
using Quillworks::GameObject;

// Character indices handed to StartMain; the characters table below and the shield test pick who
// is played by these values.
enum { CS = 0, Math = 1, Art = 2 };

// Fixture helpers for finding the live particle systems of a case, reading how strongly they emit,
// and finding the object each one follows.
class Effects : public Actors {
protected:
    // Collects, name by name, every object of that name that is a ParticleSystem; other objects
    // sharing the name are skipped by the cast. A name given twice is counted twice.
    std::vector<Quillworks::ParticleSystem*> Systems(const std::vector<const char*>& names)
    {
        std::vector<Quillworks::ParticleSystem*> found;
        for (const char* name : names) {
            std::vector<GameObject*> list;
            Quillworks::GetGameObjectsByName(name, list);
            // Systems already asked to be destroyed are left out, so the final emptiness check
            // holds on the frame they are marked, not only once they are removed.
            for (GameObject* object : list)
                if (auto* system = dynamic_cast<Quillworks::ParticleSystem*>(object))
                    if (!system->IsDestroyRequested())
                        found.push_back(system);
        }
        return found;
    }

    // Uses only the upper bound of each system's emission range. An empty list gives 0, so a case
    // whose systems do not exist yet also passes the dark check.
    static float MaxRate(const std::vector<Quillworks::ParticleSystem*>& systems)
    {
        float most = 0.0f;
        for (Quillworks::ParticleSystem* system : systems) {
            float low = 0.0f, high = 0.0f;
            system->GetEmissionRate(low, high);
            most = std::max(most, high);
        }
        return most;
    }

    // What a working system follows, by the id it was handed.
    static GameObject* Followed(GameObject* system)
    {
        // Each effect class keeps the followed id under its own field, so the casts are tried in
        // turn; a type not listed leaves the id at -1.
        int id = -1;
        if (auto* s = dynamic_cast<HomingPaintRocketPartiClass*>(system))
            id = s->rocketId;
        else if (auto* s = dynamic_cast<MathBombPartiClass*>(system))
            id = s->bombId;
        else if (auto* s = dynamic_cast<CSBombPartiClass*>(system))
            id = s->ownerId;
        else if (auto* s = dynamic_cast<BinaryFlamePartiDotClass*>(system))
            id = s->enemyId;
        else if (auto* s = dynamic_cast<AndNotEvadeParti1Class*>(system))
            id = s->followedId;
        else if (auto* s = dynamic_cast<AndNotEvadeParti2Class*>(system))
            id = s->followedId;
        else if (auto* s = dynamic_cast<TrollEvadeParti1Class*>(system))
            id = s->followedId;
        else if (auto* s = dynamic_cast<TrollEvadeParti2Class*>(system))
            id = s->followedId;
        // Looking up by id rather than keeping a pointer lets the caller see a removed actor as
        // null, which its ASSERT_NE then reports.
        return FindObjectById<GameObject>(id);
    }
};

// Each case starts a fresh main level and checks four things in turn: the number of systems and
// that they are dark, that they emit after the event, that they keep to their followed object for
// six frames, and that they are gone once over holds.
TEST_F(Effects, EachEffectLightsOnItsEventFollowsItsActorAndGoesWithIt)
{
    // The actors of the current case.
    GeometrashClass* minion = nullptr;
    Enemy* figure = nullptr;
    int figureId = -1;
    // True only once no object has the id, i.e. the actor has been removed, not merely brought to
    // zero health.
    auto gone = [&](int id) { return FindObjectById<GameObject>(id) == nullptr; };

    // setup, event and over are always called and must be set; moving and finish are skipped when
    // null.
    struct Case {
        const char* what;
        std::vector<const char*> names;
        // How many systems must exist after the event; with madeBefore they must already exist
        // after setup.
        size_t count;
        bool madeBefore;  // made with their actor, dark until the event
        float radius;     // distance kept from what it follows
        std::function<void()> setup;
        std::function<void()> event;
        std::function<void()> moving; // run before each following frame
        std::function<void()> finish; // ends the effect or kills the actor
        std::function<bool()> over;
        // Frame budget for over to become true.
        int limit;
    } cases[] = {
        {"rocket trails", {"homingpaintrocketparti"}, 3, false, 0.0f,
         [&] {
             PlacePlayer(-200.0f, 0.0f);
             // A minion away from the player gives the homing rockets something to fly towards, so
             // their trails move.
             minion = SpawnTarget<GeometrashClass>("mgeometrash", 200.0f, 150.0f, 100000.0f);
         },
         [&] {
             Tap(Keys::N);
             Frame(15); // the three are out and done spinning on the spot
         },
         nullptr, nullptr,
         [&] {
             // Over once every rocket found has detonate set; with no rockets left it is true at
             // once.
             std::vector<GameObject*> rockets;
             Quillworks::GetGameObjectsByName("homingpaintrocket", rockets);
             for (GameObject* rocket : rockets)
                 if (!static_cast<HomingPaintRocketClass*>(rocket)->detonate)
                     return false;
             return true;
         },
         1500},
        {"Math shield sparks", {"mathbombparti"}, 4, false, 120.0f,
         [&] { PlacePlayer(0.0f, 0.0f); }, [&] { Tap(Keys::N); }, nullptr, nullptr,
         [&] { return FindObject<MathBombClass>("mathbomb") == nullptr; }, 320},
        {"CS field glow", {"csbombparti"}, 2, true, 0.0f,
         [&] { PlacePlayer(0.0f, 0.0f); },
         [&] {
             Tap(Keys::N);
             Frame(2);
             // Holding D keeps the player walking during the following frames, so the glow has a
             // moving owner to keep to.
             Hold(Keys::D, true);
         },
         nullptr,
         [&] {
             Hold(Keys::D, false);
             // Zero health makes the player die, which must take the glow with it within the
             // 5-frame limit.
             Player()->health = 0.0f;
         },
         [&] { return Player() == nullptr; }, 5},
        {"flame dots on a burning minion", {"binaryflamepartidot"}, 2, false, 0.0f,
         [&] {
             PlacePlayer(-200.0f, 0.0f);
             minion = SpawnTarget<GeometrashClass>("mgeometrash", -100.0f, 0.0f, 100000.0f);
         },
         [&] {
             Tap(Keys::K);
             // Waits up to 30 frames for the burn to land before the flame dots are counted.
             FramesUntil([&] { return minion->burnDamage > 0.0f; }, 30);
             Frame(2);
             minion->baseSpeed = 0.5f; // walks on toward the player
             minion->attackRange = 0;
         },
         nullptr, nullptr, [&] { return minion->burnDamage == 0.0f; }, 300},
        {"and-not after-images", {"andnotevadeparti1", "andnotevadeparti2"}, 2, true, 0.0f,
         [&] {
             PlacePlayer(-200.0f, 0.0f);
             Harden(Player());
             figure = SpawnTarget<AndNotClass>("mandnot", -100.0f, 0.0f, 100000.0f);
             figureId = figure->GetID();
         },
         [&] { Tap(Keys::K); },
         nullptr, [&] { figure->health = 0.0f; }, [&] { return gone(figureId); }, 130},
        {"troll after-images", {"trollevadeparti1", "trollevadeparti2"}, 2, true, 0.0f,
         [&] {
             PlacePlayer(-150.0f, 0.0f);
             Harden(Player());
             figure = SpawnTarget<TrollClass>("mtroll", 0.0f, 0.0f, 100000.0f);
             figureId = figure->GetID();
         },
         [&] { Tap(Keys::K); },
         nullptr, [&] { figure->health = 0.0f; }, [&] { return gone(figureId); }, 130},
    };
    // One character per case, in the order of cases; a case added without a matching entry here
    // reads past the end of this array.
    const int characters[] = {Art, Math, CS, CS, Art, CS};
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartMain(characters[index++]);
        // Cleared so no lambda can reach an actor from the previous case's level.
        minion = nullptr;
        figure = nullptr;
        // A known starting place before setup moves the player where the case needs it.
        PlacePlayer(-400.0f, -300.0f);
        c.setup();
        const size_t before = Systems(c.names).size();
        EXPECT_EQ(before, c.madeBefore ? c.count : 0u);
        EXPECT_EQ(MaxRate(Systems(c.names)), 0.0f) << "dark before its event";

        c.event();
        std::vector<Quillworks::ParticleSystem*> systems = Systems(c.names);
        // ASSERT rather than EXPECT, since the loops below index systems and first by this count.
        ASSERT_EQ(systems.size(), c.count);
        EXPECT_GT(MaxRate(systems), 0.0f) << "emits on its event";

        // Each system stays by what it follows, which moves; the system
        // takes the place its actor had either before or after this
        // frame's physics step, depending on who runs first.
        std::vector<Math::Point2D> first;
        for (Quillworks::ParticleSystem* system : systems)
            first.push_back(system->GetPosition());
        // The system may sit where its actor was before or after the step, so both distances are
        // measured and the closer one must match the radius. Example: radius 120, a spark 120.3
        // from the shield now gives 0.3, under 0.5.
        for (int frame = 0; frame < 6; ++frame) {
            std::vector<Math::Point2D> earlier;
            for (Quillworks::ParticleSystem* system : systems) {
                GameObject* followed = Followed(system);
                ASSERT_NE(followed, nullptr);
                earlier.push_back(followed->GetPosition());
            }
            if (c.moving)
                c.moving();
            Frame();
            for (size_t i = 0; i < systems.size(); ++i) {
                GameObject* followed = Followed(systems[i]);
                ASSERT_NE(followed, nullptr);
                const Math::Point2D at = systems[i]->GetPosition();
                const float now = std::fabs(at.Distance(followed->GetPosition()) - c.radius);
                const float then = std::fabs(at.Distance(earlier[i]) - c.radius);
                EXPECT_LT(std::min(now, then), 0.5f) << "system " << i << " frame " << frame;
            }
        }
        // More than 3 units from the start after six frames, so a followed object that stood still
        // cannot pass the following check.
        for (size_t i = 0; i < systems.size(); ++i)
            EXPECT_GT(systems[i]->GetPosition().Distance(first[i]), 3.0f) << "system " << i << " moved along";

        if (c.finish)
            c.finish();
        // The test reads a positive result as over holding within limit frames.
        ASSERT_GT(FramesUntil(c.over, c.limit), 0) << "the effect ends";
        // Two more frames for the ended systems to be marked for removal.
        Frame(2);
        EXPECT_TRUE(Systems(c.names).empty()) << "gone with it";
        // Released after every case; only the CS case holds D, and the next level must not start
        // with it held.
        Hold(Keys::D, false);
    }
}

// The shield's four sparks start on its four axes and circle it together,
// a quarter turn apart, three degrees a frame counter-clockwise.
TEST_F(Effects, TheShieldSparksCircleAQuarterTurnApart)
{
    // Playing Math, N raises the shield with its four sparks.
    StartMain(Math);
    PlacePlayer(0.0f, 0.0f);
    Tap(Keys::N);
    MathBombClass* shield = FindObject<MathBombClass>("mathbomb");
    ASSERT_NE(shield, nullptr);
    std::vector<Quillworks::ParticleSystem*> sparks = Systems({"mathbombparti"});
    ASSERT_EQ(sparks.size(), 4u);
    // Each spark's place on its orbit, in degrees from the shield's +x.
    auto angles = [&] {
        std::vector<float> out;
        for (Quillworks::ParticleSystem* spark : sparks) {
            const float dx = spark->GetPositionX() - shield->GetPositionX();
            const float dy = spark->GetPositionY() - shield->GetPositionY();
            // Degrees mapped from atan2's (-180, 180] to [0, 360); sorting lets the checks ignore
            // which spark is which.
            float a = static_cast<float>(std::atan2(dy, dx) * 180.0 / 3.14159265358979323846);
            out.push_back(a < 0.0f ? a + 360.0f : a);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    std::vector<float> before = angles();
    for (int frame = 0; frame < 40; ++frame) {
        SCOPED_TRACE(frame);
        Frame();
        const std::vector<float> now = angles();
        for (size_t i = 1; i < now.size(); ++i)
            EXPECT_NEAR(now[i] - now[i - 1], 90.0f, 0.05f) << "a quarter turn apart";
        // The lowest angle may belong to another spark after one passes 360.
        EXPECT_NEAR(std::fmod(now[0] - before[0] + 360.0f, 90.0f), 3.0f, 0.05f) << "three degrees a frame";
        before = now;
    }
    // Started on the axes, they are a whole number of steps off them.
    const float steps = before[0] / 3.0f;
    EXPECT_NEAR(steps, std::round(steps), 0.02f);
}

} // namespace
} // namespace GameFlowTest
