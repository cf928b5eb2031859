/*
 * Drives the whole game through the GameFlow fixture, frame by frame. It covers level construction
 * and switching, the splash, menu and character-selection input, and the main level's waves,
 * checkpoints, boss and win and lose screens. It also covers pause, contact filtering, the hidden
 * key sequence and the volume keys. Each test starts a level by factory index (0 level0, 1 Menu, 2
 * CharSelect, 3 Splash, as the lookup test confirms), steps it with Frame and feeds keys through
 * Tap and Hold. It reads results back from the game object, the main level's progress record and
 * objects found by name. Frame counts are exact: many expectations rest on which frame a fade,
 * wave or level switch lands on.
 */
#include "tests/game/KELMIR_GameFlowFixture.h"

#include "collision/Collision_CollisionActor.h"
#include "engine/Engine_Camera.h"
#include "framework/Quillworks_Camera.h"
#include "framework/Quillworks_CircleEmitter.h"
#include "framework/Quillworks_FindObject.h"
#include "framework/Quillworks_JukeBox.h"
#include "framework/Quillworks_Layer.h"
#include "framework/Quillworks_Level.h"
#include "framework/Quillworks_ParticleSystem.h"
#include "framework/Quillworks_Sprite.h"
#include "framework/Quillworks_Text.h"
#include "framework/Quillworks_Viewport.h"
#include "game/level/KELMIR_CameraFollowClass.h"
#include "game/screens/KELMIR_CharSelectClass.h"
#include "game/players/KELMIR_DozeroClass.h"
#include "game/KELMIR_GameRecord.h"
#include "game/KELMIR_Keys.h"
#include "game/level/KELMIR_Level0Class.h"
#include "game/level/KELMIR_LevelProgress.h"
#include "game/screens/KELMIR_MainMenuClass.h"
#include "game/content/KELMIR_MyGame.h"
#include "game/content/KELMIR_MyLevelFactory.h"
#include "game/KELMIR_SaveFile.h"
#include "renderer/Renderer_ITexture.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace GameFlowTest;

namespace {} // namespace

TEST_F(GameFlow, EveryLevelIsBuiltWithItsLayersCameraAndActors)
{
    // Menu and CharSelect viewports clear to this gray; level0 and Splash clear to white.
    const float gray = 0.25098f;
    const struct {
        int index;
        const char* name;
        const char* hud;
        int hudObjects, playObjects;
        bool clearsBackBuffer;
        float viewportGray; // the viewport's clear colour: (g, g, g, 1)
        float layer2Depth;
        bool followCamera;
        float musicVolume; // < 0: no juke box
        // One row per layer (HUD, layer1, layer2), matched to the layer loop below.
        float grids[3][5];  // origin x, origin y, width, height, cell size
        bool pictureMipmaps; // the splash's pictures are drawn a texel to a pixel
    } cases[] = {
        {0, "level0", "level0_HUD", 68, 77, false, 1.0f, 724.264f, true, 0.2f,
         {{-3670, -3451, 4170, 3826, 100}, {-6699, -6700, 7700, 77699, 100}, {-1000, -1001, 11000, 2001, 100}}, true},
        {1, "Menu", "Menu_HUD", 19, 7, false, gray, 724.264f, false, 1.0f,
         {{-915, -448, 1506, 748, 100}, {-629, -442, 1349, 826, 100}, {-400, -300, 800, 600, 100}}, true},
        {2, "CharSelect", "CharSelect_HUD", 42, 1, false, gray, 772.548f, false, 1.0f,
         {{-512, -356, 1070, 676, 100}, {-512, -384, 1024, 768, 100}, {-512, -320, 1024, 640, 100}}, true},
        {3, "Splash", "Splash_HUD", 4, 0, true, 1.0f, 927.058f, false, -1.0f,
         {{-512, -384, 1024, 768, 100}, {-512, -384, 1024, 768, 100}, {-512, -384, 1024, 768, 100}}, false}};
    for (const auto& c : cases) {
        // The play layer counted as the level content built it: once started,
        // the masters add their health bars, speech bubbles and effects with
        // later ids.
        Start(c.index);
        // Taken right after Start, the id counter is the first id that construction did not hand
        // out. Objects with ids at or above it were made later by running masters and are left out
        // of the play count.
        const int built = Quillworks::GameObject::GetIdCounter();
        {
            // The set-up as built, before any object has started.
            SCOPED_TRACE(c.name);
            Quillworks::Level* level = Level();
            ASSERT_NE(level, nullptr);
            // Every level has exactly three layers: the HUD, the play layer and layer 2 with the
            // camera.
            ASSERT_EQ(level->GetLayersCount(), 3u);
            EXPECT_EQ(level->GetClearBackBuffer(), c.clearsBackBuffer);
            if (c.clearsBackBuffer) {
                const Math::Color& clear = level->GetClearColor();
                EXPECT_TRUE(clear.r == 1 && clear.g == 1 && clear.b == 1 && clear.a == 1);
            }
            ASSERT_EQ(level->GetViewportsCount(), 1u);
            Quillworks::Viewport* viewport = level->GetViewport(0);
            int x = -1, y = -1, width = 0, height = 0;
            viewport->Get(x, y, width, height);
            EXPECT_TRUE(x == 0 && y == 0 && width == 1024 && height == 768);
            const Math::Color& colour = viewport->GetClearColor();
            EXPECT_FLOAT_EQ(colour.r, c.viewportGray);
            EXPECT_FLOAT_EQ(colour.g, c.viewportGray);
            EXPECT_FLOAT_EQ(colour.b, c.viewportGray);
            EXPECT_FLOAT_EQ(colour.a, 1.0f);
            Quillworks::Camera* camera = viewport->GetCamera();
            ASSERT_NE(camera, nullptr);
            // The viewport's camera must be the same object as camera0 in layer 2, which is
            // checked again after the first frame.
            EXPECT_EQ(camera, level->GetLayer(2)->GetGameObject("camera0"));
            // Only level0 has a following camera; the menus and the splash use a plain one.
            EXPECT_EQ(dynamic_cast<CameraFollowClass*>(camera) != nullptr, c.followCamera);
            EXPECT_FLOAT_EQ(camera->GetEngineCamera()->GetFieldOfView(), 45.0f);
            EXPECT_FLOAT_EQ(camera->GetPositionX(), 0.0f);
            EXPECT_FLOAT_EQ(camera->GetPositionY(), 0.0f);
            // The cache hands back the texture the level loaded, as it was loaded.
            for (const std::string& file : MyLevelFactory::SpritePictures(c.index)) {
                Core::Pointer<Renderer::ITexture> texture =
                    Renderer::CreateTexture((game->GetDirectory() + file.c_str()).c_str(), true);
                ASSERT_TRUE(texture) << file;
                EXPECT_EQ(texture->HasMipmaps(), c.pictureMipmaps) << file;
            }
            // The HUD and play layers sit at depth 0; only layer 2 gets a depth that depends on
            // the level.
            const float depths[3] = {0.0f, 0.0f, c.layer2Depth};
            const char* names[3] = {c.hud, "layer1", "layer2"};
            for (int i = 0; i < 3; ++i) {
                Quillworks::Layer* layer = level->GetLayer(i);
                EXPECT_EQ(layer->GetName().compare(names[i]), 0) << i;
                EXPECT_FLOAT_EQ(layer->GetZOrder(), depths[i]) << i;
                const float* g = c.grids[i];
                EXPECT_FLOAT_EQ(layer->GetGridOrigin().x, g[0]) << i;
                EXPECT_FLOAT_EQ(layer->GetGridOrigin().y, g[1]) << i;
                // Grid sizes are kept as floats in the table and cast, so 4170 compares with the
                // layer's integer width.
                EXPECT_EQ(layer->GetGridWidth(), int(g[2])) << i;
                EXPECT_EQ(layer->GetGridHeight(), int(g[3])) << i;
                EXPECT_EQ(layer->GetCellSize(), int(g[4])) << i;
            }
        }
        Frame();
        // The music plays at its volume from the level's first update.
        Quillworks::JukeBox* music = Level()->GetJukeBox();
        // A negative expected volume marks the splash, the only level without a juke box.
        EXPECT_EQ(music != nullptr, c.musicVolume >= 0.0f) << c.name;
        if (music) {
            EXPECT_EQ(music->GetTrackCount(), 1u);
            EXPECT_TRUE(music->GetRepeat());
            EXPECT_FALSE(music->GetShuffle());
            EXPECT_FLOAT_EQ(music->GetMusicVolume(), c.musicVolume) << c.name;
        }
        ASSERT_NE(Level(), nullptr) << c.name;
        EXPECT_EQ(Level()->GetName().compare(c.name), 0);
        ASSERT_EQ(Level()->GetLayersCount(), 3u);
        EXPECT_EQ(Level()->GetLayer(0)->GetName().compare(c.hud), 0);
        EXPECT_EQ(Level()->GetLayer(0)->GetGameObjectsCount(), c.hudObjects) << c.name;
        int playObjects = 0;
        for (const auto& entry : Level()->GetLayer(1)->GetObjectsById())
            playObjects += entry.first < built ? 1 : 0;
        EXPECT_EQ(playObjects, c.playObjects) << c.name;
        EXPECT_NE(Level()->GetLayer(2)->GetGameObject("camera0"), nullptr) << "camera in layer2";
        // All 87 collision assets are present whichever level is running.
        EXPECT_EQ(game->GetCollisionAssets().size(), 87u);
        // Ends the game so that the next case's Start builds from nothing.
        EndGame();
    }
}

TEST_F(GameFlow, LevelSwitchesRebuildTheActors)
{
    Start(1);
    for (int i = 0; i < 3; ++i) {
        // Alternates CharSelect, Menu, CharSelect from the Menu. Each switch rebuilds the actors,
        // and the count must stay at 87 rather than grow.
        game->GoToLevel(Core::String(i % 2 ? "Menu" : "CharSelect"));
        Frame(2);
        EXPECT_EQ(game->GetCollisionAssets().size(), 87u);
    }
    unsigned int index = 7;
    // The lookup is case-sensitive: "menu" fails and leaves the out-value at its sentinel 7.
    EXPECT_FALSE(game->GetLevelFactory()->GetLevelIndex(Core::String("menu"), index));
    EXPECT_EQ(index, 7u);
    const char* names[4] = {"level0", "Menu", "CharSelect", "Splash"};
    for (unsigned int i = 0; i < 4; ++i) {
        EXPECT_TRUE(game->GetLevelFactory()->GetLevelIndex(Core::String(names[i]), index)) << names[i];
        EXPECT_EQ(index, i) << names[i];
    }
    EXPECT_EQ(game->GetLevelFactory()->GetLevelsCount(), 4u);
    // Index 4 is one past the four levels, so the factory builds nothing.
    EXPECT_EQ(game->GetLevelFactory()->CreateLevel(4), nullptr);
}

// Without its last picture the splash keeps its timing and its other fades.
TEST_F(GameFlow, SplashEndsInTheMenuOrAtAKey)
{
    Start(3);
    Frame();
    ASSERT_NE(Find("teamlogo"), nullptr);
    // Destroying teamlogo tests that the splash's timing does not depend on that picture.
    Find("teamlogo")->Destroy();
    Frame();
    ASSERT_EQ(Find("teamlogo"), nullptr);
    Frame(183); // the logo fade, half way
    const struct {
        const char* name;
        float opacity;
    } halfway[] = {{"whitescreen", 0.0f}, {"makerlogo", 0.5f}, {"blackscreen", 1.0f}};
    for (const auto& c : halfway) {
        ASSERT_NE(Find(c.name), nullptr) << c.name;
        EXPECT_FLOAT_EQ(Find(c.name)->GetOpacity(), c.opacity) << c.name;
    }
    Frame(32); // the black screen's fade
    EXPECT_FLOAT_EQ(Find("blackscreen")->GetOpacity(), 0.75f);
    EXPECT_FLOAT_EQ(Find("makerlogo")->GetOpacity(), 0.0f);
    // Counting from Start, 412 frames in the splash is still running; the switch to the Menu lands
    // within the next two.
    Frame(195);
    EXPECT_EQ(LevelIndex(), 3);
    Frame(2);
    EXPECT_EQ(LevelIndex(), 1);

    EndGame();
    // A fresh splash: any key held during its first fade goes straight to the Menu.
    Start(3);
    Frame(5);
    Hold(Keys::A, true);
    Frame(2);
    EXPECT_EQ(LevelIndex(), 1) << "a key during the first fade";
}

TEST_F(GameFlow, MenuByKeyboardIntoCharacterSelection)
{
    Start(1);
    Frame();
    Tap(Keys::Down); // onto New game
    Frame();
    Tap(Keys::Enter);
    EXPECT_TRUE(Shown("new1pbutton"));
    // Escape closes the New game submenu without moving the cursor.
    Tap(Keys::Escape);
    EXPECT_FALSE(Shown("new1pbutton"));
    Tap(Keys::Enter); // the cursor still rests on New game
    Frame();
    Tap(Keys::Enter); // one player
    EXPECT_TRUE(Shown("newnotutbutton"));
    Tap(Keys::Right); // no tutorial is right of tutorial
    Frame();
    Tap(Keys::Right);
    Frame();
    Tap(Keys::Enter);
    Frame();
    EXPECT_EQ(LevelIndex(), 2);
    // The path ends with one player and no tutorial.
    EXPECT_FALSE(game->twoPlayers);
    EXPECT_FALSE(game->tutorial);
}

TEST_F(GameFlow, CharacterSelectionForOnePlayer)
{
    Start(2);
    Frame();
    // K picks the character under player 1's cursor, which starts at 0.
    Tap(Keys::K);
    EXPECT_EQ(game->player1Character, 0);
    EXPECT_TRUE(Shown("p1stamp"));
    EXPECT_FLOAT_EQ(Find("p1stamp")->GetPositionX(), -330);
    // 61 frames of fade (two already run), the request, then the switch.
    Frame(60);
    EXPECT_EQ(LevelIndex(), 2);
    // The switch to level0 comes exactly one frame after the request.
    Frame();
    EXPECT_EQ(LevelIndex(), 0);
}

TEST_F(GameFlow, CharacterSelectionMoves)
{
    // Three characters 0 to 2. p2 is a position a move must skip, and -1 as a result means no
    // move. E.g. cursor 1 with p2 at 0: left would land on 0, so -1; right gives 2.
    const struct {
        int cursor, p2, left, right;
    } cases[] = {{0, -1, -1, 1}, {1, -1, 0, 2}, {2, -1, 1, -1}, {0, 1, -1, 2}, {2, 1, 0, -1}, {1, 0, -1, 2},
                 {1, 2, 0, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(CharSelectClass::MoveLeft(c.cursor, c.p2), c.left) << c.cursor << "/" << c.p2;
        EXPECT_EQ(CharSelectClass::MoveRight(c.cursor, c.p2), c.right) << c.cursor << "/" << c.p2;
    }
}

TEST_F(GameFlow, MainLevelAdvancesAndHoldsItsCheckpoint)
{
    Start(0);
    Frame();
    Level0Class* level = MainLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->progress.level, 1);
    // The first level ends at clock 1200.
    EXPECT_EQ(level->progress.endTime, 1200);
    // Numpad 2 ends the current level at once.
    Tap(Keys::Numpad2);
    Frame();
    EXPECT_EQ(MainLevel()->progress.level, 2);

    // Ids start again with the new level: one left in the no-contact table
    // would take the contacts of whatever object gets it next.
    ASSERT_NE(Find("dozero1"), nullptr);
    const int stale = Find("dozero1")->GetID();
    game->AddNoContactObject(stale);
    // Checkpoint 5 restarts at level 6, with the end time, spawn interval, quotas and boss checked
    // below.
    game->checkpoint = 5;
    game->RestartLevel();
    Frame(3);
    EXPECT_FALSE(game->IsNoContactObject(stale));
    level = MainLevel();
    EXPECT_EQ(level->progress.level, 6);
    EXPECT_EQ(level->progress.endTime, 1800);
    EXPECT_EQ(level->progress.spawnInterval, 75);
    EXPECT_TRUE(level->progress.bossSpawned == false);
    // Per-kind quotas for level 6 as the level sets them on restart.
    const int quota[LevelProgress::KindCount] = {20, 10, 5, 0, 0, 0};
    for (int k = 0; k < LevelProgress::KindCount; ++k)
        EXPECT_EQ(level->progress.quota[k], quota[k]) << LevelProgress::LiveName(k);
    // The boss is already counted as in the arena, although progress.bossSpawned reads false.
    EXPECT_EQ(CountNamed("boss"), 1) << "the first boss is already in the arena";
    EXPECT_EQ(game->checkpoint, 5);
}

// A game resumed at a checkpoint shows the floor of the boss level behind
// it, as the run that reached the checkpoint did; a new game the first one.
TEST_F(GameFlow, ARestartAtACheckpointKeepsThatPartOfTheGamesFloor)
{
    const struct {
        int checkpoint, level, floor;
    } cases[] = {{0, 1, 0}, {5, 6, 1}, {10, 11, 2}};
    Start(0);
    // With the tutorial on, the main level starts at level 0 instead (see
    // TutorialEndClearsTheGameFlag), so it is turned off here.
    game->tutorial = false;
    for (const auto& c : cases) {
        game->checkpoint = c.checkpoint;
        game->RestartLevel();
        Frame(3);
        Level0Class* level = dynamic_cast<Level0Class*>(game->GetCurrentLevel());
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->progress.level, c.level);
        Quillworks::Sprite* floor = Quillworks::FindObject<Quillworks::Sprite>("background");
        ASSERT_NE(floor, nullptr);
        EXPECT_EQ(floor->GetCurrentFrameIndex(), c.floor) << "checkpoint " << c.checkpoint;
    }
}

TEST_F(GameFlow, LosingShowsTheEndMenuAndSavesOnce)
{
    Start(0);
    Frame();
    ASSERT_NE(Find("dozero1"), nullptr);
    // Destroying the only player loses the game within three frames.
    Find("dozero1")->Destroy();
    Frame(3);
    EXPECT_TRUE(game->endScreen);
    EXPECT_FALSE(game->paused) << "the waves go on behind the lose screen";
    EXPECT_TRUE(Shown("losescreen"));
    EXPECT_TRUE(Shown("restartbutton"));
    ASSERT_TRUE(SaveExists());
    // Asked again every frame: the file is only rewritten when it changes.
    {
        // The save is replaced with a marker; if the game rewrote an unchanged save every frame,
        // the marker would be gone.
        std::ofstream out(SavePath(), std::ios::binary | std::ios::trunc);
        out << "marker";
    }
    Frame(5);
    std::ifstream in(SavePath(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "marker");
    // Enter on the lose screen does not make a second player join.
    Tap(Keys::Enter);
    EXPECT_FALSE(game->twoPlayers);
}

TEST_F(GameFlow, WinningPausesAndShowsTheWinScreen)
{
    Start(0);
    Frame();
    // Level 16 with no live minions wins within two frames, and difficulty 4 comes back as 1.
    MainLevel()->progress.level = 16;
    MainLevel()->progress.liveTotal = 0;
    game->difficulty = 4;
    Frame(2);
    EXPECT_TRUE(game->paused);
    EXPECT_TRUE(game->endScreen);
    EXPECT_TRUE(Shown("winscreen"));
    EXPECT_EQ(game->difficulty, 1);
    EXPECT_TRUE(SaveExists());
}

TEST_F(GameFlow, EscapePausesAndContinues)
{
    Start(0);
    Frame();
    Tap(Keys::Escape);
    EXPECT_TRUE(game->paused);
    EXPECT_TRUE(Shown("pausemenu"));
    // F8 saves even while paused, and the game stays paused.
    Tap(Keys::F8);
    EXPECT_TRUE(SaveExists()) << "saving while paused";
    EXPECT_TRUE(game->paused);
    Tap(Keys::Escape);
    EXPECT_FALSE(game->paused);
    EXPECT_FALSE(Shown("pausemenu"));
}

// The players pass through each other: the game refuses their physical
// contact whichever comes first, lets a minion's through, and lets every
// contact through while paused; the values the physics passes in stay.
TEST_F(GameFlow, TheGameDecidesWhichPairsMakePhysicalContact)
{
    StartPair();
    DozeroClass* one = Quillworks::FindObject<DozeroClass>("dozero1");
    DozeroClass* two = Quillworks::FindObject<DozeroClass>("dozero2");
    Quillworks::GameObject* minion = FirstNamed("geometrash");
    ASSERT_TRUE(one && two && minion);
    const struct {
        Quillworks::GameObject *a, *b;
        bool contact;
    } cases[] = {{one, two, false}, {two, one, false}, {one, minion, true}, {minion, two, true}, {one, nullptr, true}};
    for (const auto& c : cases) {
        // Sentinel values: GetContactProperties must leave restitution and friction untouched in
        // every case.
        float restitution = 0.3f, friction = 0.5f;
        EXPECT_EQ(game->GetContactProperties(c.a, c.b, restitution, friction), c.contact)
            << (c.a ? c.a->GetName().c_str() : "none") << "/" << (c.b ? c.b->GetName().c_str() : "none");
        EXPECT_EQ(restitution, 0.3f);
        EXPECT_EQ(friction, 0.5f);
    }
    // Once its id is on the no-contact list, the minion's contact is refused too.
    game->AddNoContactObject(minion->GetID());
    float restitution = 0.3f, friction = 0.5f;
    EXPECT_FALSE(game->GetContactProperties(one, minion, restitution, friction)) << "the minion passes through";
    // While paused, every pair makes contact, the no-contact list included.
    game->paused = true;
    for (const auto& c : cases)
        EXPECT_TRUE(game->GetContactProperties(c.a, c.b, restitution, friction)) << "paused";
    EXPECT_TRUE(game->GetContactProperties(one, minion, restitution, friction)) << "paused";
    game->paused = false;
    // The list is restored so that the position check below runs with normal contacts.
    game->RemoveNoContactObject(minion->GetID());

    // Standing on one spot, the two players stay where they are.
    two->SetPosition(one->GetPosition());
    const Math::Point2D at = one->GetPosition();
    Frame(10);
    EXPECT_NEAR(one->GetPositionX(), at.x, 0.01f);
    EXPECT_NEAR(one->GetPositionY(), at.y, 0.01f);
    EXPECT_NEAR(two->GetPositionX(), at.x, 0.01f);
    EXPECT_NEAR(two->GetPositionY(), at.y, 0.01f);
}

// Nine inputs in a row switch both players to their next character (0, 1,
// 2, 0 ...), each keeping the experience of the character it leaves; inputs
// pressed in one frame count in their own order, and only the last nine
// inputs count.
TEST_F(GameFlow, TheHiddenKeySequenceCyclesBothPlayersCharacters)
{
    StartPair(); // player 1 Zub-Arkwel (1), player 2 Tor-Vin (2)
    DozeroClass* one = Quillworks::FindObject<DozeroClass>("dozero1");
    DozeroClass* two = Quillworks::FindObject<DozeroClass>("dozero2");
    ASSERT_TRUE(one && two);
    one->experience = 123;
    two->experience = 77;
    // One input wrong at the end: nothing happens.
    for (int key : {Keys::W, Keys::W, Keys::S, Keys::S, Keys::A, Keys::D, Keys::A, Keys::D, Keys::D})
        Tap(key);
    EXPECT_EQ(game->player1Character, GameRecord::CharacterMath);
    EXPECT_EQ(one->character, GameRecord::CharacterMath);
    for (int key : {Keys::W, Keys::W, Keys::S, Keys::S, Keys::A, Keys::D, Keys::A})
        Tap(key);
    EXPECT_EQ(one->character, GameRecord::CharacterMath);
    // The last two inputs in one frame.
    Hold(Keys::K, true);
    Hold(Keys::D, true);
    Frame();
    Hold(Keys::K, false);
    Hold(Keys::D, false);
    Frame();
    // Player 1 steps from CharacterMath to CharacterArt; player 2 wraps from CharacterArt to
    // CharacterCS.
    EXPECT_EQ(game->player1Character, GameRecord::CharacterArt);
    EXPECT_EQ(game->player2Character, GameRecord::CharacterCS);
    EXPECT_EQ(one->character, GameRecord::CharacterArt);
    EXPECT_EQ(two->character, GameRecord::CharacterCS);
    EXPECT_EQ(game->GetExperience(0, GameRecord::CharacterMath), 123);
    EXPECT_EQ(game->GetExperience(1, GameRecord::CharacterArt), 77);
    EXPECT_EQ(one->experience, 0) << "the new character's own experience";
    // After a match the history is cleared to zeros, so later inputs start a fresh sequence.
    for (int32_t input : game->cheatHistory)
        EXPECT_EQ(input, 0);
}

TEST_F(GameFlow, VolumeKeys)
{
    Start(0);
    Frame();
    game->SetMasterVolume(0.4f);
    // Zero mutes from 0.4 to 0, and a second Zero brings back 1.0, not 0.4.
    Tap(Keys::Zero);
    EXPECT_FLOAT_EQ(game->GetMasterVolume(), 0.0f);
    Tap(Keys::Zero);
    EXPECT_FLOAT_EQ(game->GetMasterVolume(), 1.0f);
    // Twelve Minus taps from 1.0 end at exactly 0.
    for (int i = 0; i < 12; ++i)
        Tap(Keys::Minus);
    EXPECT_FLOAT_EQ(game->GetMasterVolume(), 0.0f);
}

TEST_F(GameFlow, TutorialEndClearsTheGameFlag)
{
    Start(1);
    game->tutorial = true;
    game->GoToLevel(Core::String("level0"));
    Frame(2);
    Level0Class* level = MainLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->tutorial);
    EXPECT_EQ(level->progress.level, 0);
    // Every tutorial flag except Part3Done is set. One frame later the tutorial has ended on both
    // the level and the game, and level 1 has begun.
    for (bool& f : level->tutorialFlags)
        f = true;
    level->tutorialFlags[Level0Class::Part3Done] = false;
    Frame();
    EXPECT_FALSE(level->tutorial);
    EXPECT_FALSE(game->tutorial);
    EXPECT_EQ(level->progress.level, 1);
}

TEST_F(GameFlow, MainLevelParticleMastersAreBuiltAndEmitNothing)
{
    const struct {
        const char* name;
        const char* className;
        unsigned int pool, destinationBlend;
        bool circle, local;
    } cases[] = {{"mhomingpaintrocketparti", "HomingPaintRocketPartiClass", 100, 7, false, false},
                 {"mtrollevadeparti1", "TrollEvadeParti1Class", 256, 7, false, false},
                 {"mtrollevadeparti2", "TrollEvadeParti2Class", 256, 7, false, false},
                 {"mandnotevadeparti2", "AndNotEvadeParti2Class", 256, 7, false, false},
                 {"mandnotevadeparti1", "AndNotEvadeParti1Class", 256, 7, false, false},
                 {"mmathbombparti", "MathBombPartiClass", 500, 1, false, false},
                 {"mbinaryflamepartihit2", "BinaryFlamePartiHitClass", 30, 7, false, true},
                 {"mbinaryflamepartidot2", "BinaryFlamePartiDotClass", 30, 7, true, true},
                 {"mcsbombparti1", "CSBombPartiClass", 30, 7, false, true},
                 {"mcsbombparti2", "CSBombPartiClass", 30, 7, false, true},
                 {"mbinaryflamepartidot1", "BinaryFlamePartiDotClass", 30, 7, true, true},
                 {"mbinaryflamepartihit1", "BinaryFlamePartiHitClass", 30, 7, false, true}};
    Start(0);
    // Thirty frames in, the masters have run, yet each still has no live particles.
    Frame(30);
    Quillworks::Layer* layer = Level()->GetLayer(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* system = dynamic_cast<Quillworks::ParticleSystem*>(layer->GetGameObject(c.name));
        ASSERT_NE(system, nullptr);
        EXPECT_STREQ(system->GetClassName(), c.className);
        EXPECT_EQ(system->GetMaximumCount(), c.pool);
        // The source blend factor is the same for every master; the destination factor is 1 only
        // for the math bomb.
        EXPECT_EQ(system->GetSrcBlendFactor(), 6u);
        EXPECT_EQ(system->GetDstBlendFactor(), c.destinationBlend);
        EXPECT_EQ(system->GetUseLocalCoordinates(), c.local);
        ASSERT_NE(system->GetEmitter(), nullptr);
        EXPECT_EQ(dynamic_cast<Quillworks::CircleEmitter*>(system->GetEmitter()) != nullptr, c.circle);
        EXPECT_TRUE(system->GetVisible());
        // Sentinels of -1 show that GetEmissionRate wrote both bounds, and both must be 0.
        float low = -1, high = -1;
        system->GetEmissionRate(low, high);
        EXPECT_EQ(low, 0.0f);
        EXPECT_EQ(high, 0.0f);
        EXPECT_EQ(system->GetLiveCount(), 0u) << "a master shows nothing";
    }
}

TEST_F(GameFlow, ScriptedRunFromTheSplashToTheSecondLevel)
{
    Start(3);
    Frame(5);
    Tap(Keys::A); // any key ends the splash
    Frame();
    ASSERT_EQ(LevelIndex(), 1);
    // New game, one player, no tutorial.
    Tap(Keys::Down);
    Frame();
    Tap(Keys::Enter);
    Frame();
    Tap(Keys::Enter);
    // Enter picks one player and Right is tapped before any frame runs, as in the keyboard menu
    // test.
    Tap(Keys::Right);
    Frame();
    Tap(Keys::Right);
    Frame();
    Tap(Keys::Enter);
    Frame();
    ASSERT_EQ(LevelIndex(), 2);
    Frame();
    Tap(Keys::K);
    // Waits up to 80 frames for the selection fade and the switch to level0.
    for (int i = 0; i < 80 && LevelIndex() != 0; ++i)
        Frame();
    ASSERT_EQ(LevelIndex(), 0);
    EXPECT_EQ(game->player1Character, 0);
    Frame();
    Level0Class* level = MainLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->progress.level, 1);
    // The first wave of level 1 is ten geometrash.
    EXPECT_EQ(CountNamed("geometrash"), 10) << "the first wave";
    EXPECT_EQ(HudText("gameLevel_txt"), "1");
    EXPECT_EQ(HudText("gameTimer_txt"), "20");
    ASSERT_NE(Find("dozero1"), nullptr);
    // Let the first wave come, then clear it and end the level's time.
    Frame(120);
    // After 120 frames the clock has passed 100, so the first wave has been live for a while.
    EXPECT_GT(level->progress.clock, 100);
    ClearMinions();
    // Held for one frame, Numpad 2 ends level 1; the HUD then shows level 2 and a game timer of
    // 40.
    Hold(Keys::Numpad2, true);
    Frame();
    Hold(Keys::Numpad2, false);
    Frame();
    EXPECT_EQ(level->progress.level, 2);
    EXPECT_EQ(HudText("gameLevel_txt"), "2");
    EXPECT_EQ(HudText("gameTimer_txt"), "40");
    Frame(200);
    EXPECT_GT(CountNamed("quadripectoral"), 0) << "level 2 brings the first shooters";
}

TEST_F(GameFlow, LevelFiveBringsTheBossWithItsWarning)
{
    StartWithoutTutorial();
    Level0Class* level = MainLevel();
    ASSERT_NE(level, nullptr);
    level->progress.level = 4;
    // The clock is set to the end time, so level 4 ends at its next census that finds no minions.
    level->progress.clock = level->progress.endTime;
    // The level moves on at the next wave's census that finds no minion.
    for (int i = 0; i < 200 && level->progress.level == 4; ++i) {
        ClearMinions();
        Frame();
    }
    ASSERT_EQ(level->progress.level, 5);
    Frame();
    std::vector<Quillworks::GameObject*> bosses;
    Quillworks::GetGameObjectsByName("boss", bosses);
    ASSERT_EQ(bosses.size(), 1u);
    // The boss appears above the centre, near (0, 700).
    EXPECT_NEAR(bosses[0]->GetPositionX(), 0.0f, 5.0f);
    EXPECT_NEAR(bosses[0]->GetPositionY(), 700.0f, 5.0f);
    const int clock = level->progress.clock;
    int showings = 0;
    bool shown = Shown("warning");
    showings += shown ? 1 : 0;
    // Over 310 frames, each switch of the warning from hidden to shown is counted: ten showings,
    // ending hidden.
    for (int i = 0; i < 310; ++i) {
        Frame();
        if (Shown("warning") && !shown)
            ++showings;
        shown = Shown("warning");
    }
    EXPECT_EQ(showings, 10);
    EXPECT_FALSE(Shown("warning")) << "the warning ends hidden";
    EXPECT_EQ(level->progress.clock, clock) << "the clock stands still while the boss lives";
    EXPECT_EQ(level->progress.level, 5);
    // The boss gone, the level moves on once its minions are gone too.
    Quillworks::GetGameObjectsByName("boss", bosses);
    // Once the boss is destroyed, level 5 can end at a census with no minions, which sets
    // checkpoint 5.
    for (Quillworks::GameObject* boss : bosses)
        boss->Destroy();
    Frame();
    for (int i = 0; i < 200 && level->progress.level == 5; ++i) {
        ClearMinions();
        Frame();
    }
    EXPECT_EQ(level->progress.level, 6);
    EXPECT_EQ(game->checkpoint, 5);
}

// The waves of a timed level in the running game: the first one on ten
// neighbouring points of the ring, then one every 80 frames; a level whose
// time is up moves on only at the census of its next wave; the HUD clock
// shows the level time of the whole run.
TEST_F(GameFlow, WavesComeOnTheRingEveryIntervalAndTheLevelEndsAtACensus)
{
    // The first wave comes on frame 1, so the next waves fall on frames 81 and 161.
    StartWithoutTutorial(); // frame 1: the first wave
    Level0Class* level = MainLevel();
    ASSERT_NE(level, nullptr);
    std::vector<Quillworks::GameObject*> wave;
    Quillworks::GetGameObjectsByName("geometrash", wave);
    ASSERT_EQ(wave.size(), 10u);
    // Point k of the ring lies at 45 + 30k degrees, radius 600 * sqrt(2).
    bool taken[12] = {};
    for (Quillworks::GameObject* minion : wave) {
        const double x = minion->GetPositionX(), y = minion->GetPositionY();
        EXPECT_NEAR(std::sqrt(x * x + y * y), 848.5, 5.0);
        // The angle is shifted by 45° and wrapped into 0 to 360, then divided by 30 to find the
        // ring point. E.g. (600, 600) has radius 848.5 and angle 45°, which becomes 0° and point
        // 0.
        double degrees = std::atan2(y, x) * 180.0 / 3.14159265358979323846 - 45.0;
        degrees += degrees < 0.0 ? 360.0 : 0.0;
        // The modulo folds a rounded 12 (an angle near 360°) back to point 0.
        const int k = int(std::lround(degrees / 30.0)) % 12;
        EXPECT_NEAR(degrees, std::lround(degrees / 30.0) * 30.0, 0.5) << "between two points";
        EXPECT_FALSE(taken[k]) << "two minions on point " << k;
        taken[k] = true;
    }
    // Exactly one step from taken to free means the free points form one run, so with 10 of 12
    // taken the two free points are neighbours.
    int gapsAfterAPoint = 0; // a taken point followed by a free one
    for (int k = 0; k < 12; ++k)
        gapsAfterAPoint += taken[k] && !taken[(k + 1) % 12] ? 1 : 0;
    EXPECT_EQ(gapsAfterAPoint, 1) << "the two free points are neighbours: the last two of the wave";

    ClearMinions();
    Frame(79);
    EXPECT_EQ(CountNamed("geometrash"), 0) << "no wave before 80 frames";
    Frame(); // frame 81
    EXPECT_EQ(CountNamed("geometrash"), 10);

    // The time is up; the minions fall at once, but the level waits for the
    // census of the next wave (frame 161).
    level->progress.clock = level->progress.endTime;
    ClearMinions();
    Frame(79);
    EXPECT_EQ(level->progress.level, 1);
    EXPECT_EQ(CountNamed("geometrash"), 0) << "no spawn once the time is up";
    Frame();
    EXPECT_EQ(level->progress.level, 2);
    EXPECT_EQ(HudText("gameLevel_txt"), "2");
    EXPECT_EQ(HudText("levelTimer_txt"), "20") << "the run's level time, not the new level's";
    EXPECT_EQ(HudText("gameTimer_txt"), "40");
    Frame(60);
    // The level timer goes from 20 to 21 over 60 frames, so the HUD shows one second per 60
    // frames.
    EXPECT_EQ(HudText("levelTimer_txt"), "21");
}

// The test keys of the main level: Numpad 2 ends a boss level although its
// boss lives on, Numpad 3 brings a troll to the centre, Numpad 4 steps the
// floor through its three frames.
TEST_F(GameFlow, TheMainLevelsTestKeys)
{
    StartWithoutTutorial();
    Level0Class* level = MainLevel();
    ASSERT_NE(level, nullptr);
    // Level 5 is a boss level, so the boss appears on the next frame.
    level->progress.level = 5;
    Frame();
    ASSERT_EQ(CountNamed("boss"), 1);
    const int endTime = level->progress.endTime;
    ClearMinions();
    Frame();
    Hold(Keys::Numpad2, true);
    Frame();
    Hold(Keys::Numpad2, false);
    // Numpad 2 only marks the level as done; the move on still waits for a census with no minions,
    // within 80 frames.
    for (int i = 0; i < 80 && level->progress.level == 5; ++i) {
        ClearMinions();
        Frame();
    }
    EXPECT_EQ(level->progress.level, 6);
    // Level 6 adds 1800 to the end time, and bossSpawned resets even though the old boss lives.
    EXPECT_EQ(level->progress.endTime, endTime + 1800);
    EXPECT_FALSE(level->progress.bossSpawned);
    EXPECT_EQ(CountNamed("boss"), 1) << "the boss stays in the arena";
    FirstNamed("boss")->Destroy();

    Tap(Keys::Numpad3);
    ASSERT_EQ(CountNamed("troll"), 1);
    EXPECT_NEAR(FirstNamed("troll")->GetPositionX(), 0.0f, 10.0f);
    EXPECT_NEAR(FirstNamed("troll")->GetPositionY(), 0.0f, 10.0f);
    FirstNamed("troll")->Destroy();

    Quillworks::Sprite* floor = Quillworks::FindObject<Quillworks::Sprite>("background");
    ASSERT_NE(floor, nullptr);
    // Starting from frame 0, Numpad 4 steps through 1, 2 and back to 0.
    floor->SetCurrentFrameIndex(0, false);
    for (int expected : {1, 2, 0}) {
        Tap(Keys::Numpad4);
        EXPECT_EQ(floor->GetCurrentFrameIndex(), expected);
    }
    // Frame 3 is outside the cycle, and Numpad 4 sends it to frame 0.
    floor->SetCurrentFrameIndex(3, false);
    Tap(Keys::Numpad4);
    EXPECT_EQ(floor->GetCurrentFrameIndex(), 0) << "any other frame goes back to the first";
}

TEST_F(GameFlow, PauseFreezesTheWorld)
{
    Start(0);
    game->tutorial = false;
    // Ninety frames let the first wave walk in, so the frozen positions are away from their spawn
    // points.
    Frame(90); // the first wave walks in
    std::vector<Quillworks::GameObject*> minions;
    Quillworks::GetGameObjectsByName("geometrash", minions);
    ASSERT_FALSE(minions.empty());
    Quillworks::GameObject* player = Find("dozero1");
    ASSERT_NE(player, nullptr);
    Tap(Keys::Escape);
    ASSERT_TRUE(game->paused);
    std::vector<Math::Point2D> before;
    for (Quillworks::GameObject* minion : minions)
        before.push_back(minion->GetPosition());
    const Math::Point2D playerBefore = player->GetPosition();
    const int clock = MainLevel()->progress.clock;
    // D moves and K shoots; while paused, neither may move the player or make a binaryflame.
    Hold(Keys::D, true);
    Hold(Keys::K, true);
    Frame(60);
    Hold(Keys::D, false);
    Hold(Keys::K, false);
    for (std::size_t i = 0; i < minions.size(); ++i) {
        EXPECT_FLOAT_EQ(minions[i]->GetPositionX(), before[i].x) << i;
        EXPECT_FLOAT_EQ(minions[i]->GetPositionY(), before[i].y) << i;
    }
    EXPECT_FLOAT_EQ(player->GetPositionX(), playerBefore.x);
    EXPECT_FLOAT_EQ(player->GetPositionY(), playerBefore.y);
    EXPECT_EQ(MainLevel()->progress.clock, clock);
    EXPECT_EQ(CountNamed("binaryflame"), 0) << "no shots while paused";
    Tap(Keys::Escape);
    ASSERT_FALSE(game->paused);
    Hold(Keys::D, true);
    Frame(30);
    Hold(Keys::D, false);
    // After unpausing, 30 frames of D must move the player more than 10 units to the right.
    EXPECT_GT(player->GetPositionX(), playerBefore.x + 10.0f);
    EXPECT_GT(MainLevel()->progress.clock, clock);
}
