#include "Framework_TestGame.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_MemoryFile.h"
#include "framework/Quillworks_Camera.h"
#include "framework/Quillworks_Viewport.h"
#include "math/Math_Vector3D.h"
#include "sound/Sound_Engine.h"

using namespace FrameworkTest;
using Quillworks::Camera;
using Quillworks::Layer;
using Quillworks::Viewport;

namespace {

class CamerasAndViewports : public GameFixture {
protected:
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
    EXPECT_TRUE(first->IsActiveListener());
    EXPECT_FALSE(second->IsActiveListener());
    Core::Pointer<Camera> clone(static_cast<Camera*>(first->Clone()));
    EXPECT_FALSE(clone->IsActiveListener()) << "a copy never becomes the listener";
    EXPECT_FLOAT_EQ(45.0f, clone->GetFOV());
    second->ReleaseObject();
    EXPECT_EQ(first.Get(), Camera::GetActiveListener()) << "releasing another camera changes nothing";
    first->ReleaseObject();
    EXPECT_EQ(nullptr, Camera::GetActiveListener());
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
    if (!game->GetSoundEngine()->IsInitialized())
        GTEST_SKIP() << "no sound device";
    Camera* camera = new Camera(45.0f);
    camera->MakeActiveListener();
    camera->SetPosition(3.0f, 4.0f);
    LayerAt(0)->SetZOrder(7.0f);
    LayerAt(0)->AddGameObject(camera);
    Frame();
    EXPECT_FLOAT_EQ(3.0f, game->GetSoundEngine()->GetListenerPosition().x);
    EXPECT_FLOAT_EQ(7.0f, game->GetSoundEngine()->GetListenerPosition().z);
    // A listener camera in no layer has no depth: the update leaves the listener.
    Core::Pointer<Camera> loose(new Camera(45.0f));
    loose->MakeActiveListener();
    loose->SetPosition(100.0f, 100.0f);
    Frame();
    EXPECT_FLOAT_EQ(3.0f, game->GetSoundEngine()->GetListenerPosition().x);
}

TEST_F(CamerasAndViewports, SavedCameraKeepsItsFieldOfView)
{
    StartOneLayer();
    Core::Pointer<Camera> camera(new Camera(45.0f));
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
    Core::Pointer<Viewport> viewport(new Viewport(0, 0, -3, 10));
    EXPECT_EQ(0, viewport->GetWidth());
    viewport->SetWidth(-5);
    EXPECT_EQ(0, viewport->GetWidth());
    viewport->SetHeight(20);
    EXPECT_EQ(20, viewport->GetHeight());
    viewport->SetPosition(10.9f, -3.7f);
    EXPECT_EQ(10.0f, viewport->GetPositionX());
    EXPECT_EQ(-3.0f, viewport->GetPositionY());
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
    viewport->SetBackground("C:\\somewhere\\else\\sky.png");
    Core::MemoryFile out;
    viewport->Save(&out);
    Core::Pointer<Viewport> loaded(new Viewport());
    Core::MemoryFile in(out.GetBuffer().GetData(), out.GetBuffer().GetSize());
    loaded->Load(&in);
    EXPECT_FALSE(in.Failed());
    const std::string path = loaded->GetBackground().c_str();
    EXPECT_NE(std::string::npos, path.find("\\Resources\\Viewports Backgrounds\\arena\\sky.png")) << path;

    Core::Pointer<Viewport> plain(new Viewport(1, 2, 3, 4));
    Core::MemoryFile out2;
    plain->Save(&out2);
    Core::Pointer<Viewport> loaded2(new Viewport());
    Core::MemoryFile in2(out2.GetBuffer().GetData(), out2.GetBuffer().GetSize());
    loaded2->Load(&in2);
    EXPECT_TRUE(loaded2->GetBackground().empty());
    EXPECT_EQ(nullptr, loaded2->GetEngineViewport()->GetBackground().Get());
}

TEST_F(CamerasAndViewports, LevelRendersEveryViewportAndSetsTheViewCount)
{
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
    camera->Destroy();
    Frame(2);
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
        Core::Pointer<Quillworks::GameObject> owner(new Quillworks::GameObject());
        owner->AddManagedObject(held.Get(), "held");
        EXPECT_EQ(2, held->GetRefCount());
        owner->ReleaseObject();
        EXPECT_EQ(0, owner->GetManagedObjectsCount());
    }
    EXPECT_EQ(1, held->GetRefCount());
    CurrentLevel()->AddManagedObject(heldByLevel.Get(), "level");
    game->RestartLevel();
    Frame();
    EXPECT_EQ(1, heldByLevel->GetRefCount());
}
