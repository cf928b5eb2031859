/*
 * Tests the framework camera and viewport inside a running test game. They cover which camera is
 * the sound listener, how cameras and viewports save and load, how a level's viewports set the
 * scene graph's view count, and how managed objects are released. They also cover the keyboard fly
 * camera. Most tests start a game with one empty layer and step frames before they check anything.
 * The fly camera keeps one state that every camera shares, so each fly case first holds the reset
 * key to start again from the identity.
 */
#include "Framework_TestGame.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_MemoryFile.h"
#include "framework/Quillworks_Camera.h"
#include "framework/Quillworks_Viewport.h"
#include "input/Input_KeyTable.h"
#include "math/Math_Vector3D.h"
#include "sound/Sound_SoundEngine.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

using namespace FrameworkTest;
using Quillworks::Camera;
using Quillworks::Layer;
using Quillworks::Viewport;

namespace {

class CamerasAndViewports : public GameFixture {
protected:
    // Replaces the first level's builder before the game starts, then runs the building frame and
    // one update so that LayerAt(0) exists.
    void StartOneLayer()
    {
        factory->builders[0] = [](TestLevel& level) { level.AddLayer(new Layer(0.0f)); };
        StartGame();
        FirstFrame();
        Frame();
    }
};

} // namespace

TEST_F(CamerasAndViewports, TheFirstCameraListensUntilItIsReleased)
{
    StartOneLayer();
    Core::Pointer<Camera> first(new Camera(45.0f));
    Core::Pointer<Camera> second(new Camera(30.0f));
    // GameFixture::SetUp cleared the listener, so the first camera made here takes it and the
    // later one does not.
    EXPECT_TRUE(first->IsActiveListener());
    EXPECT_FALSE(second->IsActiveListener());
    Core::Pointer<Camera> clone(static_cast<Camera*>(first->Clone()));
    EXPECT_FALSE(clone->IsActiveListener()) << "a copy never becomes the listener";
    EXPECT_FLOAT_EQ(45.0f, clone->GetFOV());
    second->ReleaseObject();
    EXPECT_EQ(first.Get(), Camera::GetActiveListener()) << "releasing another camera changes nothing";
    first->ReleaseObject();
    EXPECT_EQ(nullptr, Camera::GetActiveListener());
    // With no listener left, a clone can still become the listener when asked.
    clone->MakeActiveListener();
    EXPECT_TRUE(clone->IsActiveListener());
    // The registry's camera has a field of view of 45 degrees.
    Core::Pointer<Core::Object> made(Core::CreateObject("Quillworks::Camera"));
    ASSERT_NE(nullptr, made.Get());
    EXPECT_FLOAT_EQ(45.0f, static_cast<Camera*>(made.Get())->GetFOV());
}

TEST_F(CamerasAndViewports, TheListenerFollowsACameraInALayerAndStaysForOneInNone)
{
    StartOneLayer();
    // The listener position can only be checked against an initialized sound engine.
    if (!game->GetSoundEngine()->IsInitialized())
        GTEST_SKIP() << "no sound device";
    Camera* camera = new Camera(45.0f);
    camera->MakeActiveListener();
    camera->SetPosition(3.0f, 4.0f);
    // After a frame the camera's position gives the listener's x, and its layer's z order gives
    // the listener's z, here 3 and 7.
    LayerAt(0)->SetZOrder(7.0f);
    LayerAt(0)->AddGameObject(camera);
    Frame();
    EXPECT_FLOAT_EQ(3.0f, game->GetSoundEngine()->GetListenerPosition().x);
    EXPECT_FLOAT_EQ(7.0f, game->GetSoundEngine()->GetListenerPosition().z);
    // A listener camera in no layer has no depth: the update leaves the listener.
    Core::Pointer<Camera> loose(new Camera(45.0f));
    loose->MakeActiveListener();
    loose->SetPosition(100.0f, 100.0f);
    // The listener keeps x 3 from the previous frame, not the loose camera's 100.
    Frame();
    EXPECT_FLOAT_EQ(3.0f, game->GetSoundEngine()->GetListenerPosition().x);
}

TEST_F(CamerasAndViewports, SavedCameraKeepsItsFieldOfView)
{
    StartOneLayer();
    Core::Pointer<Camera> camera(new Camera(45.0f));
    // The field of view is changed after construction, so the test checks that the current value
    // is saved and that loading also passes it to the engine camera.
    camera->SetFOV(70.0f);
    Core::MemoryFile out;
    camera->Save(&out);
    Core::Pointer<Camera> loaded(new Camera());
    Core::MemoryFile in(out.GetBuffer().GetData(), out.GetBuffer().GetSize());
    loaded->Load(&in);
    EXPECT_FALSE(in.Failed());
    EXPECT_FLOAT_EQ(70.0f, loaded->GetFOV());
    EXPECT_FLOAT_EQ(70.0f, loaded->GetEngineCamera()->GetFieldOfView());
}

TEST_F(CamerasAndViewports, ViewportSizesAndPositions)
{
    StartOneLayer();
    // A negative width becomes 0, both in the constructor and in SetWidth.
    Core::Pointer<Viewport> viewport(new Viewport(0, 0, -3, 10));
    EXPECT_EQ(0, viewport->GetWidth());
    viewport->SetWidth(-5);
    EXPECT_EQ(0, viewport->GetWidth());
    viewport->SetHeight(20);
    EXPECT_EQ(20, viewport->GetHeight());
    // Positions are cut toward zero: 10.9 gives 10, and -3.7 gives -3, not -4.
    viewport->SetPosition(10.9f, -3.7f);
    EXPECT_EQ(10.0f, viewport->GetPositionX());
    EXPECT_EQ(-3.0f, viewport->GetPositionY());
    // A viewport made through the class registry starts at 800 by 600.
    Core::Pointer<Core::Object> made(Core::CreateObject("Quillworks::Viewport"));
    int x, y, w, h;
    static_cast<Viewport*>(made.Get())->Get(x, y, w, h);
    EXPECT_EQ(800, w);
    EXPECT_EQ(600, h);
}

TEST_F(CamerasAndViewports, ViewportBackgroundIsSavedByFileNameAndTheLevelName)
{
    StartOneLayer();
    CurrentLevel()->SetName("arena");
    Core::Pointer<Viewport> viewport(new Viewport(1, 2, 3, 4));
    // Only the file name sky.png counts; loading rebuilds the path under the resources folder with
    // the current level name, arena.
    viewport->SetBackground("C:\\somewhere\\else\\sky.png");
    Core::MemoryFile out;
    viewport->Save(&out);
    Core::Pointer<Viewport> loaded(new Viewport());
    Core::MemoryFile in(out.GetBuffer().GetData(), out.GetBuffer().GetSize());
    loaded->Load(&in);
    EXPECT_FALSE(in.Failed());
    const std::string path = loaded->GetBackground().c_str();
    EXPECT_NE(std::string::npos, path.find("\\Resources\\Viewports Backgrounds\\arena\\sky.png")) << path;

    // A viewport with no background loads with an empty name and no engine background texture.
    Core::Pointer<Viewport> plain(new Viewport(1, 2, 3, 4));
    Core::MemoryFile out2;
    plain->Save(&out2);
    Core::Pointer<Viewport> loaded2(new Viewport());
    Core::MemoryFile in2(out2.GetBuffer().GetData(), out2.GetBuffer().GetSize());
    loaded2->Load(&in2);
    EXPECT_TRUE(loaded2->GetBackground().empty());
    EXPECT_EQ(nullptr, loaded2->GetEngineViewport()->GetBackground().Get());
}

// Whatever level and background names a viewport saves, it loads, and saves
// again to the same bytes.
TEST_F(CamerasAndViewports, SavedViewportNamesLoadAndSaveAgainTheSame)
{
    StartOneLayer();
    // The level name is set before each save; names with spaces, colons, either separator and
    // empty strings must all load and save again to the same bytes.
    const struct {
        const char* level;
        const char* background;
    } cases[] = {
        {"arena", "sky.png"},
        {"Level 1: the arena", "sky.png"},
        {"arena", "C:\\somewhere\\sky.png"},
        {"arena", "/home/player/Resources/Viewports Backgrounds/arena/sky.png"},
        {"arena", "Resources\\Viewports Backgrounds/arena/night sky.png"},
        {"", "sky.png"},
        {"arena", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " | " + c.background);
        CurrentLevel()->SetName(c.level);
        Core::Pointer<Viewport> viewport(new Viewport(1, 2, 3, 4));
        viewport->SetBackground(c.background);
        Core::MemoryFile first;
        viewport->Save(&first);
        Core::Pointer<Viewport> loaded(new Viewport());
        Core::MemoryFile in(first.GetBuffer().GetData(), first.GetBuffer().GetSize());
        loaded->Load(&in);
        EXPECT_FALSE(in.Failed());
        Core::MemoryFile second;
        loaded->Save(&second);
        // The sizes are compared first, so std::equal never reads past the end of the shorter
        // buffer.
        EXPECT_EQ(first.GetBuffer().GetSize(), second.GetBuffer().GetSize());
        EXPECT_TRUE(first.GetBuffer().GetSize() == second.GetBuffer().GetSize() &&
                    std::equal(first.GetBuffer().GetData(), first.GetBuffer().GetData() + first.GetBuffer().GetSize(),
                               second.GetBuffer().GetData()));
    }
}

// The level name and the background name of a saved viewport are joined
// into a path when it loads: a name that is not a plain one fails the load,
// so the background never comes from outside its folder.
TEST_F(CamerasAndViewports, LoadedViewportBackgroundStaysInItsFolder)
{
    StartOneLayer();
    const struct {
        const char* level;
        const char* background;
        const char* path; // the loaded background's ending; null: the load fails
    } cases[] = {
        {"arena", "sky.png", "\\Resources\\Viewports Backgrounds\\arena\\sky.png"},
        {"", "sky.png", "\\Resources\\Viewports Backgrounds\\\\sky.png"},
        {"..", "sky.png", nullptr},
        {"up/../..", "sky.png", nullptr},
        // ':' names no drive below the folder; a background is saved by its
        // file name after either separator.
        {"c:", "sky.png", "\\Resources\\Viewports Backgrounds\\c:\\sky.png"},
        {"arena", "../../secret.png", "\\Resources\\Viewports Backgrounds\\arena\\secret.png"},
        {"arena", "..", nullptr},
        {"arena", "d:sky.png", "\\Resources\\Viewports Backgrounds\\arena\\d:sky.png"},
    };
    for (const auto& c : cases) {
        CurrentLevel()->SetName(c.level);
        Core::Pointer<Viewport> viewport(new Viewport(1, 2, 3, 4));
        viewport->SetBackground(c.background);
        Core::MemoryFile out;
        viewport->Save(&out);
        Core::Pointer<Viewport> loaded(new Viewport());
        Core::MemoryFile in(out.GetBuffer().GetData(), out.GetBuffer().GetSize());
        loaded->Load(&in);
        // The load must fail exactly for the cases with a null ending.
        EXPECT_EQ(c.path == nullptr, in.Failed()) << c.level << " " << c.background;
        if (!c.path)
            continue;
        const std::string path = loaded->GetBackground().c_str();
        const std::string ending = c.path;
        EXPECT_EQ(ending.empty(), path.empty()) << c.level << " " << c.background << ": " << path;
        // The path must end with the expected ending, and no .. may remain anywhere in it.
        EXPECT_TRUE(path.size() >= ending.size() && path.compare(path.size() - ending.size(), ending.size(), ending) == 0)
            << c.level << " " << c.background << ": " << path;
        EXPECT_EQ(std::string::npos, path.find("..")) << path;
    }
}

TEST_F(CamerasAndViewports, LevelRendersEveryViewportAndSetsTheViewCount)
{
    // The builder adds one layer with a camera and two different viewports; the duplicate and the
    // null one are not added, so the level has 2 viewports and the scene graph 2 views.
    factory->builders[0] = [](TestLevel& level) {
        Layer* layer = new Layer(0.0f);
        level.AddLayer(layer);
        Camera* camera = new Camera(45.0f);
        camera->SetPosition(0.0f, 0.0f);
        layer->AddGameObject(camera);
        Viewport* withCamera = new Viewport(0, 0, 32, 48);
        withCamera->SetCamera(camera);
        level.AddViewport(withCamera);
        level.AddViewport(withCamera); // a duplicate is ignored
        level.AddViewport(nullptr);
        level.AddViewport(new Viewport(32, 0, 32, 48)); // no camera: draws nothing
    };
    StartGame();
    FirstFrame();
    Frame(2);
    EXPECT_EQ(2u, CurrentLevel()->GetViewportsCount());
    EXPECT_EQ(2, game->GetSceneGraph()->GetViewCount());
    // A camera dropped from its layer while a viewport renders through it.
    Camera* camera = CurrentLevel()->GetViewport(0)->GetCamera();
    // Destroying the camera while viewport 0 still renders through it must not break the next two
    // frames.
    camera->Destroy();
    Frame(2);
    // Removing viewport 1 leaves 1, removing null changes nothing, and the next frame brings the
    // view count down to 1.
    CurrentLevel()->RemoveViewport(CurrentLevel()->GetViewport(1));
    EXPECT_EQ(1u, CurrentLevel()->GetViewportsCount());
    CurrentLevel()->RemoveViewport(nullptr);
    Frame();
    EXPECT_EQ(1, game->GetSceneGraph()->GetViewCount());
}

TEST_F(CamerasAndViewports, ManagedObjectsAreReleasedNotDeleted)
{
    StartOneLayer();
    Core::Pointer<Probe> held(new Probe("held"));
    Core::Pointer<Probe> heldByLevel(new Probe("level"));
    {
        // The owner holds a reference to each managed object, so held's count goes from 1 to 2;
        // the owner's release drops that reference and empties its list.
        Core::Pointer<Quillworks::GameObject> owner(new Quillworks::GameObject());
        owner->AddManagedObject(held.Get(), "held");
        EXPECT_EQ(2, held->GetRefCount());
        owner->ReleaseObject();
        EXPECT_EQ(0, owner->GetManagedObjectsCount());
    }
    EXPECT_EQ(1, held->GetRefCount());
    // Restarting the level must release the level's reference, so after one frame only the test's
    // own pointer holds the probe.
    CurrentLevel()->AddManagedObject(heldByLevel.Get(), "level");
    game->RestartLevel();
    Frame();
    EXPECT_EQ(1, heldByLevel->GetRefCount());
}

namespace {

// Engine key codes of the fly camera.
enum : int { kLeft = 32, kUp = 33, kRight = 34, kDown = 35, kA = 53, kC = 55, kQ = 69, kR = 70, kS = 71, kV = 74,
             kW = 75, kX = 76, kZ = 78 };

// Adds a fresh camera to the one-layer game and resets the fly state, so each test starts from the
// identity.
class FlyCamera : public CamerasAndViewports {
protected:
    void SetUp() override
    {
        CamerasAndViewports::SetUp();
        if (IsSkipped())
            return;
        StartOneLayer();
        camera = new Camera(45.0f);
        Step({kR}); // the fly state is shared by the whole run
    }

    // Holds exactly these keys for one frame, then steps the fly camera.
    void Step(std::initializer_list<int> held, Camera* which = nullptr)
    {
        // Clears every key first, so only the listed keys are held this frame.
        for (unsigned char& key : keyboard.keys)
            key = 0;
        for (int code : held)
            keyboard.keys[Input::KeyCodeToVirtualKey(code)] = 1;
        // The game runs one frame with these keys held before the camera reads them and steps.
        Frame();
        (which ? which : camera.Get())->UpdateFromKeyboard();
    }

    // Entries 12, 13 and 14 of this array are the translation x, y and z, as the tests read them.
    const float* Matrix(Camera* which = nullptr) const
    {
        return (which ? which : camera.Get())->GetNode()->GetLocalMatrix().m;
    }

    Core::Pointer<Camera> camera;
};

} // namespace

TEST_F(FlyCamera, EachMoveKeyStepsFourUnitsAlongItsAxis)
{
    struct Case {
        int key;
        float x, y, z;
    } cases[] = {{kUp, 0, 0, -4}, {kDown, 0, 0, 4}, {kQ, 0, 4, 0}, {kA, 0, -4, 0}, {kZ, -4, 0, 0}, {kX, 4, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A reset before each case brings the translation back to zero, so a second press gives 8,
        // twice the first.
        Step({kR});
        Step({c.key});
        EXPECT_NEAR(Matrix()[12], c.x, 1e-5f);
        EXPECT_NEAR(Matrix()[13], c.y, 1e-5f);
        EXPECT_NEAR(Matrix()[14], c.z, 1e-5f);
        Step({c.key});
        EXPECT_NEAR(Matrix()[12], 2 * c.x, 1e-5f) << "steps add up";
        EXPECT_NEAR(Matrix()[13], 2 * c.y, 1e-5f);
        EXPECT_NEAR(Matrix()[14], 2 * c.z, 1e-5f);
    }
}

TEST_F(FlyCamera, TurnKeysTurnFourDegreesAboutTheirAxisAndPairsTurnOppositeWays)
{
    // A turn about one axis leaves that axis' diagonal entry at 1 and puts
    // cos on the other two; `offDiagonal` holds the sine of the turn.
    struct Case {
        int key, opposite;
        // The fields are indices into the matrix array. For example W turns about x: entry 0 stays
        // 1, entries 5 and 10 hold the cosine, and entry 6 holds the sine.
        int fixed, cosA, cosB, offDiagonal;
    } cases[] = {{kW, kS, 0, 5, 10, 6}, {kRight, kLeft, 5, 0, 10, 8}, {kV, kC, 10, 0, 5, 1}};
    // After two four-degree steps: cos 8° is about 0.990 and sin 8° about 0.139.
    const float c8 = std::cos(8.0f * 3.14159265f / 180.0f), s8 = std::sin(8.0f * 3.14159265f / 180.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        float sign[2];
        for (int pass = 0; pass < 2; ++pass) {
            const int key = pass == 0 ? c.key : c.opposite;
            Step({kR});
            Step({key});
            EXPECT_FLOAT_EQ(Matrix()[c.cosA], 1.0f) << "a turn shows from the next step";
            // A second press, then a step with no keys, lets both four-degree turns show, eight
            // degrees in all.
            Step({key});
            Step({});
            EXPECT_NEAR(Matrix()[c.fixed], 1.0f, 1e-5f);
            EXPECT_NEAR(Matrix()[c.cosA], c8, 1e-5f) << "two steps turn eight degrees";
            EXPECT_NEAR(Matrix()[c.cosB], c8, 1e-5f);
            EXPECT_NEAR(std::fabs(Matrix()[c.offDiagonal]), s8, 1e-5f);
            sign[pass] = Matrix()[c.offDiagonal];
        }
        // The sine entry has opposite signs for the two keys of a pair, so they turn opposite
        // ways.
        EXPECT_LT(sign[0] * sign[1], 0.0f) << "the pair turns opposite ways";
    }
}

TEST_F(FlyCamera, MovesFollowTheTurnOfThePreviousStep)
{
    // W and up together: the move still uses the orientation from before this step's turn, so z
    // goes to -4 and y stays 0.
    Step({kW, kUp});
    EXPECT_NEAR(Matrix()[13], 0.0f, 1e-5f) << "this step's move uses the old orientation";
    EXPECT_NEAR(Matrix()[14], -4.0f, 1e-5f);
    Step({kUp});
    // The next forward move of 4 follows the turned axis: y changes by 4·sin 4°, about 0.279, and
    // z by 4·cos 4°, about 3.990, reaching about -7.990.
    const float s4 = std::sin(4.0f * 3.14159265f / 180.0f), c4 = std::cos(4.0f * 3.14159265f / 180.0f);
    EXPECT_NEAR(std::fabs(Matrix()[13]), 4.0f * s4, 1e-4f) << "the next move climbs or dives";
    EXPECT_NEAR(Matrix()[14], -4.0f - 4.0f * c4, 1e-4f);
}

TEST_F(FlyCamera, EveryCameraSharesTheFlyStateUntilReset)
{
    Core::Pointer<Camera> other(new Camera(30.0f));
    // The first camera moves to x 4; the other camera then steps with no keys held and lands at x
    // 4 too.
    Step({kX});
    Step({}, other.Get());
    EXPECT_NEAR(Matrix(other.Get())[12], 4.0f, 1e-5f) << "the other camera starts where the first stopped";
    // A reset through the other camera also resets the first: its translation returns to 0 and
    // entry 0 to 1.
    Step({kR}, other.Get());
    Step({});
    for (int i : {12, 13, 14})
        EXPECT_EQ(Matrix()[i], 0.0f);
    EXPECT_FLOAT_EQ(Matrix()[0], 1.0f);
}
