#include "tests/game/KELMIR_GameFlowFixture.h"

#include "framework/Quillworks_FindObject.h"
#include "framework/Quillworks_Layer.h"
#include "framework/Quillworks_Level.h"
#include "game/sound/KELMIR_DozeroSoundClass.h"
#include "game/sound/KELMIR_EnemySoundClass.h"
#include "game/content/KELMIR_MyGame.h"
#include "game/sound/KELMIR_TrollSoundClass.h"
#include "game/sound/KELMIR_WarningSoundClass.h"

#include <memory>
#include <vector>

using namespace GameFlowTest;

namespace {

// A sound object of the main level made from one of the game's sound files,
// looping so that it is still playing however long the frames take.
template <class SoundClass>
SoundClass* AddLoopingSound(MyGame* game, const char* name)
{
    const Core::String path = game->GetDirectory() + "\\Resources\\Sounds\\mhealthpacksound.wav";
    SoundClass* sound = new SoundClass(path, 1, 400.0f, true, 0.0f, false);
    sound->SetName(name);
    game->GetCurrentLevel()->GetLayer(1)->AddGameObject(sound);
    return sound;
}

} // namespace

// A sound follows its requester only when the requester is of the class its
// sound class follows; otherwise it stays where it started and, after a
// pause, stays paused until the next request.
TEST_F(GameFlow, ASoundFollowsOnlyARequesterOfItsOwnClass)
{
    const struct {
        bool enemySound;
        const char* requester;
        bool follows;
    } cases[] = {{false, "dozero1", true}, {false, "geometrash", false}, {true, "geometrash", true},
                 {true, "dozero1", false}};
    Start(0);
    game->tutorial = false;
    Frame(3);
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.enemySound ? "enemy sound, " : "player sound, ") + c.requester);
        const std::string name = "testsound" + std::to_string(n++);
        MasterSoundClass* sound = c.enemySound
                                      ? static_cast<MasterSoundClass*>(AddLoopingSound<EnemySoundClass>(game.Get(), name.c_str()))
                                      : static_cast<MasterSoundClass*>(AddLoopingSound<DozeroSoundClass>(game.Get(), name.c_str()));
        Frame(); // the layer starts it
        Quillworks::GameObject* requester = FirstNamed(c.requester);
        ASSERT_NE(requester, nullptr);
        requester->SetPosition(250, 150);
        sound->PlayAt(requester->GetID(), true, 0, Math::Point2D(-400, -300));
        Frame();
        if (c.follows) {
            EXPECT_NEAR(sound->GetPositionX(), requester->GetPositionX(), 3.0f);
            EXPECT_NEAR(sound->GetPositionY(), requester->GetPositionY(), 3.0f);
        } else {
            EXPECT_FLOAT_EQ(sound->GetPositionX(), -400.0f);
            EXPECT_FLOAT_EQ(sound->GetPositionY(), -300.0f);
        }
        game->paused = true;
        Frame(2);
        EXPECT_FALSE(sound->IsPlaying()) << "paused with the game";
        game->paused = false;
        Frame();
        EXPECT_EQ(sound->IsPlaying(), c.follows) << "resumed only for its own requester";
        sound->Destroy();
    }
}

// Each run of a sound object's behaviour lowers its hold, and the framework
// runs it twice a frame: a hold of 10 refuses requests for five frames.
// A sound whose requester goes while it plays stays where the requester was
// last seen and plays out; once it has stopped it is free of that requester,
// so its mark no longer blocks the sounds that wait for it.
TEST_F(GameFlow, ASoundRefusesRequestsDuringItsHoldAndOutlivesItsRequester)
{
    Start(0);
    game->tutorial = false;
    Frame(3);
    DozeroSoundClass* sound = AddLoopingSound<DozeroSoundClass>(game.Get(), "testsound");
    EnemySoundClass* enemySound = AddLoopingSound<EnemySoundClass>(game.Get(), "testenemysound");
    Frame();
    Quillworks::GameObject* player = FirstNamed("dozero1");
    Quillworks::GameObject* minion = FirstNamed("geometrash");
    ASSERT_NE(player, nullptr);
    ASSERT_NE(minion, nullptr);
    sound->PlayAt(player->GetID(), true, 10, Math::Point2D(10, 20));
    sound->PlayAt(minion->GetID(), true, 10, Math::Point2D(-300, -200));
    EXPECT_EQ(sound->GetRequesterId(), player->GetID()) << "the second request in the hold is ignored";
    EXPECT_FLOAT_EQ(sound->GetPositionX(), 10.0f);
    Frame(4);
    sound->PlayAt(minion->GetID(), true, 10, Math::Point2D(-300, -200));
    EXPECT_EQ(sound->GetRequesterId(), player->GetID()) << "four frames into a hold of 10";
    Frame();
    sound->PlayAt(minion->GetID(), true, 10, Math::Point2D(-300, -200));
    EXPECT_EQ(sound->GetRequesterId(), minion->GetID()) << "free after five frames";
    EXPECT_FLOAT_EQ(sound->GetPositionX(), -300.0f);

    const int id = minion->GetID();
    minion->SetPosition(200, 120);
    enemySound->PlayAt(id, true, 0, Math::Point2D(-400, -300));
    Frame();
    EXPECT_NEAR(enemySound->GetPositionX(), minion->GetPositionX(), 3.0f);
    minion->Destroy();
    Frame();
    ASSERT_EQ(Quillworks::FindObjectById<Quillworks::GameObject>(id), nullptr);
    const Math::Point2D last = enemySound->GetPosition();
    EXPECT_NEAR(last.x, 200.0f, 20.0f);
    Frame(3);
    EXPECT_FLOAT_EQ(enemySound->GetPositionX(), last.x);
    EXPECT_FLOAT_EQ(enemySound->GetPositionY(), last.y);
    EXPECT_TRUE(enemySound->IsPlaying()) << "plays out";
    EXPECT_EQ(enemySound->GetRequesterId(), id);
    enemySound->Stop();
    Frame();
    EXPECT_EQ(enemySound->GetRequesterId(), -1);
    EXPECT_FALSE(enemySound->IsPlayingMarked());
}

// The troll's evade sounds never overlap one another; its vanish sound plays
// over them once its own hold is over, and within it only when no evade
// sound plays.
TEST_F(GameFlow, TheTrollsEvadeSoundsNeverOverlap)
{
    Start(0);
    Frame(2);
    TrollSoundClass* evade1 = Quillworks::FindObject<TrollSoundClass>("mtrollevadesound1");
    TrollSoundClass* evade2 = Quillworks::FindObject<TrollSoundClass>("mtrollevadesound2");
    TrollSoundClass* vanish = Quillworks::FindObject<TrollSoundClass>("mtrollvanishsound");
    ASSERT_NE(evade1, nullptr);
    ASSERT_NE(evade2, nullptr);
    ASSERT_NE(vanish, nullptr);
    const Math::Point2D at(5, 5);
    evade1->Play(77, false, 0, at);
    EXPECT_TRUE(evade1->IsPlayingMarked());
    evade2->Play(77, false, 0, at);
    EXPECT_FALSE(evade2->IsPlayingMarked()) << "an evade sound is already playing";
    vanish->Play(77, true, 30, at);
    EXPECT_TRUE(vanish->IsPlayingMarked()) << "the vanish sound with its hold at 0 plays over an evade sound";
    EXPECT_EQ(vanish->GetHoldCounter(), 30);
    vanish->Play(78, true, 30, at);
    EXPECT_EQ(vanish->GetRequesterId(), 77) << "within its hold, refused while an evade sound plays";
    evade1->Stop();
    Frame();
    EXPECT_FALSE(evade1->IsPlayingMarked()) << "the stopped evade sound lets go";
    ASSERT_GT(vanish->GetHoldCounter(), 0);
    vanish->Play(78, true, 30, at);
    EXPECT_EQ(vanish->GetRequesterId(), 78) << "within its hold, plays once no evade sound plays";
    evade2->Play(79, false, 0, at);
    EXPECT_TRUE(evade2->IsPlayingMarked()) << "the vanish sound does not hold the evade sounds back";
}

// The warning sound refuses requests during its hold, stays "sounding"
// while its voice plays, resumes a warning paused in mid-sound once the
// pause is over, and goes idle when the voice has ended.
TEST_F(GameFlow, TheWarningSoundResumesAfterAPauseAndRefusesDuringItsHold)
{
    Start(0);
    Frame(2);
    WarningSoundClass* warning = AddLoopingSound<WarningSoundClass>(game.Get(), "testwarning");
    Frame();
    EXPECT_EQ(warning->GetState(), 0);
    warning->PlayWarning(true, 10);
    EXPECT_EQ(warning->GetState(), 1);
    Frame(3);
    EXPECT_EQ(warning->GetState(), 1) << "still sounding";
    EXPECT_EQ(warning->GetHoldCounter(), 4);
    warning->PlayWarning(true, 10);
    EXPECT_EQ(warning->GetHoldCounter(), 4) << "ignored while the hold runs";
    game->paused = true;
    Frame();
    EXPECT_EQ(warning->GetState(), 2) << "paused while sounding";
    EXPECT_FALSE(warning->IsPlaying());
    Frame(3);
    EXPECT_EQ(warning->GetState(), 2);
    EXPECT_EQ(warning->GetHoldCounter(), 4) << "the hold waits for the pause";
    game->paused = false;
    Frame();
    EXPECT_EQ(warning->GetState(), 1);
    EXPECT_TRUE(warning->IsPlaying()) << "resumed";
    warning->Stop();
    Frame();
    EXPECT_EQ(warning->GetState(), 0) << "idle once the voice has ended";
    warning->PlayWarning(true, 10);
    EXPECT_EQ(warning->GetState(), 1) << "free again after the hold";
}
