// Engine saved games that once broke the game's loader: each is refused in
// bounded time and the running game goes on as it was.
#include "ProgramCopy.h"
#include "RegressFiles.h"
#include "TempFolder.h"

#include "Framework_TestGame.h"

#include "framework/Quillworks_FindObject.h"
#include "engine/Engine_ParticleSystem.h"
#include "framework/Quillworks_ParticleSystem.h"
#include "pal/PAL_Executable.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

using namespace FrameworkTest;
using Quillworks::ParticleSystem;

namespace {

class EngineSaveRegressFiles : public GameFixture {
protected:
    void SetUp() override
    {
        // The picture made here goes where the saved game's names lead.
        ProgramCopy::RestartInCopy({"ParticleSystems"});
        GameFixture::SetUp();
        if (IsSkipped())
            return;
        directory = saves.Path();
        ASSERT_EQ(0, mkdir((directory + "/Saves").c_str(), 0755));
        // A picture of the test's own, so that it can vanish from the disk.
        const std::string folder = std::string(PAL::GetExecutableDirectory()) + "/Resources/ParticleSystems/";
        picture = "held.png";
        std::ifstream source(folder + "test0.png", std::ios::binary);
        std::ofstream(folder + picture, std::ios::binary) << source.rdbuf();
        picturePath = folder + picture;
    }
    ParticleSystem* System() const
    {
        return CurrentLevel() ? Quillworks::FindObject<ParticleSystem>("sparks") : nullptr;
    }
    Renderer::ITexture* Texture() const
    {
        ParticleSystem* system = System();
        return system && system->GetEngineNode() ? system->GetEngineNode()->GetTexture().Get() : nullptr;
    }

    const TempFolder saves{"quill_regress_saves"};
    std::string directory;
    std::string picture;
    std::string picturePath;
};

TEST_F(EngineSaveRegressFiles, DamagedSavesAreRefusedAndTheGameKeepsItsTextures)
{
    const std::string texture =
        std::string(PAL::GetExecutableDirectory()) + "\\Resources\\ParticleSystems\\" + picture;
    factory->builders[0] = [texture](TestLevel& level) {
        Quillworks::Layer* layer = new Quillworks::Layer(0.0f);
        level.AddLayer(layer);
        ParticleSystem* sparks = new ParticleSystem(texture.c_str(), 8, 16, Math::Vector2D(0, 0));
        sparks->SetName("sparks");
        layer->AddGameObject(sparks);
    };
    StartGame();
    game->SetSaveDirectory(directory.c_str());
    FirstFrame();
    Frame();
    ASSERT_NE(nullptr, System());
    ASSERT_NE(nullptr, Texture());
    const int width = Texture()->GetWidth();
    const int height = Texture()->GetHeight();
    // Read again from the disk, the picture would now be the missing-file
    // pattern: only a texture that was kept keeps its size.
    std::remove(picturePath.c_str());

    const RegressFiles::Case cases[] = {
        {"engine_saves/timeout-empty-save-restore-reloads-all-textures.sav",
         [this](const std::vector<unsigned char>& bytes) {
             std::ofstream(directory + "/Saves/damaged", std::ios::binary)
                 .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
             game->LoadGame("damaged");
             Frame();
             // Refused: the running game is back, with its own objects.
             return !(System() && game->GetCurrentLevelIndex() == 0);
         },
         false},
    };
    for (int round = 0; round < 2; ++round)
        for (const RegressFiles::Case& c : cases)
            RegressFiles::RunCase(QUILL_REGRESS_DIR, c);
    ASSERT_NE(nullptr, System());
    ASSERT_NE(nullptr, Texture());
    EXPECT_EQ(width, Texture()->GetWidth());
    EXPECT_EQ(height, Texture()->GetHeight());
}

} // namespace
