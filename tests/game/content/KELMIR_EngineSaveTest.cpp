// The engine's own save of the running game (the whole level, its objects,
// the collision actors and the physics world), as the framework writes and
// reads it.
#include "tests/game/KELMIR_GameFlowFixture.h"
#include "RegressFiles.h"

#include "core/Core_MemoryFile.h"
#include "game/content/KELMIR_MyGame.h"
#include "game/content/KELMIR_MyLevelFactory.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_HUD.h"
#include "sound/Sound_SoundEngine.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>

using namespace GameFlowTest;

namespace {

std::string EngineSave(Quillworks::Game& game)
{
    Core::MemoryFile file;
    game.Save(&file);
    const Core::ByteBuffer& bytes = file.GetBuffer();
    return std::string(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize());
}

// Notes where the save's parts begin and end: each object written at the
// top (the level, the HUD's, the physics engine) and so each run of plain
// fields between two of them.
class PartsFile : public Core::MemoryFile {
public:
    void WriteObject(Core::Object* object) override
    {
        if (m_depth++ == 0)
            bounds.push_back(GetBuffer().GetSize());
        Core::MemoryFile::WriteObject(object);
        if (--m_depth == 0)
            bounds.push_back(GetBuffer().GetSize());
    }

    std::vector<std::size_t> bounds{0};

private:
    int m_depth = 0;
};

} // namespace

// A save of the running main menu loads back whole; its prefixes are
// refused, each twice in a row, and the game that comes back is the same
// game: it saves the very bytes it saved before.
TEST_F(GameFlow, RefusedEngineLoadsLeaveTheSameGame)
{
    Start(MyLevelFactory::Menu);
    Frame(30);
    // A sound's saved state follows its voice, which the null device ends
    // by the wall clock: with every voice stopped, two saves of the same
    // moment are alike.
    game->GetSoundEngine()->StopAll();
    Frame();
    const std::string saves = SavePath().substr(0, SavePath().rfind('/'));
    game->SetSaveDirectory(saves.substr(0, saves.rfind('/')).c_str());
    const std::string before = EngineSave(*game);
    ASSERT_GT(before.size(), 1000u);
    ASSERT_FALSE(game->GetCollisionAssets().empty());
    // The game makes its Saves folder only when it first saves there.
    mkdir(saves.c_str(), 0755);
    const std::string damaged = saves + "/damaged";
    // The whole save loads, and the game it brings saves the same bytes.
    std::ofstream(damaged, std::ios::binary) << before;
    ASSERT_TRUE(game->LoadSavedGame("damaged"));
    ASSERT_TRUE(EngineSave(*game) == before);
    // Each refused load reads the running game back. The prefixes end where
    // each part of the save begins, in its middle and before its last byte,
    // and make a spread over the whole save, an odd step apart so each
    // field's bytes are cut at different places; under the sanitizers, where
    // a load costs several times as much, the spread is ten times as wide.
    PartsFile parts;
    game->Save(&parts);
    ASSERT_EQ(parts.GetBuffer().GetSize(), before.size());
    parts.bounds.push_back(before.size());
    std::set<std::size_t> lengths;
    for (std::size_t i = 1; i < parts.bounds.size(); ++i) {
        const std::size_t begin = parts.bounds[i - 1], end = parts.bounds[i];
        if (end > begin)
            lengths.insert({begin, begin + (end - begin) / 2, end - 1});
    }
#ifdef QUILL_TEST_UNDER_ASAN
    const std::size_t prefixes = 100;
#else
    const std::size_t prefixes = 1000;
#endif
    for (std::size_t length = 0; length < before.size(); length += before.size() / prefixes | 1)
        lengths.insert(length);
    for (const std::size_t length : lengths) {
        std::ofstream(damaged, std::ios::binary) << before.substr(0, length);
        EXPECT_FALSE(game->LoadSavedGame("damaged")) << length;
        EXPECT_FALSE(game->LoadSavedGame("damaged")) << length;
        const std::string after = EngineSave(*game);
        std::size_t differs = 0;
        while (differs < after.size() && differs < before.size() && after[differs] == before[differs])
            ++differs;
        ASSERT_TRUE(after == before) << "prefix of " << length << " bytes: the game saves " << after.size()
                                     << " bytes instead of " << before.size() << ", first unlike at " << differs;
    }
    std::remove(damaged.c_str());
    Frame(5);
}

// Saved GUIs that hold game objects mounted on one another in ways the
// file does not agree on, read by the HUD of the running main menu: each is
// refused cleanly, what it made is released safely, the HUD keeps its form
// and saves what it did before, and the game runs on.
TEST_F(GameFlow, DamagedSavedGuisAreRefusedAndReleasedSafely)
{
    Start(MyLevelFactory::Menu);
    Frame(3);
    GUI::HUD* hud = game->GetHUD();
    ASSERT_NE(hud, nullptr);
    // Content for the refusals to keep: a form with its close button, active.
    Core::Pointer<GUI::Control> form(new GUI::Form());
    ASSERT_TRUE(hud->AddForm(form));
    Frame();
    const auto loadHud = [hud](const std::vector<unsigned char>& bytes) {
        Core::MemoryFile file(bytes.data(), bytes.size());
        return hud->Load(&file);
    };
    const auto hudSave = [hud]() {
        Core::MemoryFile file;
        hud->Save(&file);
        return std::string(reinterpret_cast<const char*>(file.GetBuffer().GetData()), file.GetBuffer().GetSize());
    };
    const RegressFiles::Case cases[] = {
        {"gui_form/ubsan-vptr-freed-mount-support-release.bin", loadHud, false},
        {"gui_form/ubsan-vptr-freed-mounted-object-release.bin", loadHud, false},
    };
    for (const RegressFiles::Case& c : cases) {
        ASSERT_GT(hud->GetFormCount(), 0u);
        const std::string before = hudSave();
        RegressFiles::RunCase(QUILL_REGRESS_DIR, c);
        EXPECT_TRUE(hudSave() == before) << c.file;
        Frame(2);
        EXPECT_GT(EngineSave(*game).size(), 1000u) << c.file;
    }
}
