// Copies and loaded cameras start in play, whatever the state of the camera
// they came from: their own release must still run.
#include "Framework_TestGame.h"

#include "core/Core_MemoryFile.h"
#include "framework/Quillworks_Camera.h"

using namespace FrameworkTest;
using Quillworks::Camera;

namespace {

// Runs the base setup, then starts the game and builds its first level; a skipped base setup
// leaves the game unstarted.
class CameraCopies : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        if (IsSkipped())
            return;
        StartGame();
        FirstFrame();
    }
};

} // namespace

TEST_F(CameraCopies, CopiesAndLoadedCamerasOfAReleasedCameraReleaseAgain)
{
    Core::Pointer<Camera> source = new Camera(60.0f);
    // The source is released before it is saved and cloned, so the test sees whether a copy
    // inherits that released state.
    source->ReleaseObject();

    Core::MemoryFile file;
    file << source;
    Core::MemoryFile in(file.GetBuffer().GetData(), file.GetBuffer().GetSize());
    Core::Pointer<Camera> loaded;
    in >> loaded;
    ASSERT_TRUE(loaded);
    Core::Pointer<Camera> copy = static_cast<Camera*>(source->Clone());

    // Both copies are checked the same way: neither listens at first, and once made the listener,
    // its own release clears it.
    for (Camera* camera : {copy.Get(), loaded.Get()}) {
        EXPECT_EQ(camera->GetFOV(), 60.0f);
        EXPECT_FALSE(camera->IsActiveListener()) << "copying or loading does not make a listener";
        camera->MakeActiveListener();
        camera->ReleaseObject();
        EXPECT_EQ(Camera::GetActiveListener(), nullptr) << "its release ran: it stopped being the listener";
    }
}
