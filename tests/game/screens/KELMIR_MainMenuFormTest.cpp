// The GUI main menu made by the class registry, clicked through the game's
// HUD with the injected mouse, and saved and read back with the HUD.
#include "tests/game/KELMIR_GameFlowFixture.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_MemoryFile.h"
#include "game/content/KELMIR_MyGame.h"
#include "game/screens/KELMIR_mainmenu.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_Paths.h"
#include "pal/PAL_MessagePump.h"
#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_ImageDecoding.h"


#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace GameFlowTest;

namespace {

// Fixture for every test below: each test gets a fresh mainmenu made by the class registry and
// added to the game's HUD, and drives it only through the injected mouse and the frames the game
// runs.
class MainMenuForm : public GameFlow {
protected:
    // The splash level: no menu sprites under the form and nothing that a
    // click chooses. The form is raised above the bottom edge it starts at.
    void SetUp() override
    {
        GameFlow::SetUp();
        if (IsSkipped())
            return;
        // The form is built after Start, so it joins the HUD of the already running level 3.
        Start(3);
        hud = game->GetHUD();
        // The cast is null both when the registry knows no "mainmenu" and when it returns another
        // class, and the assert then ends SetUp before any use.
        form = dynamic_cast<mainmenu*>(Core::CreateObject("mainmenu"));
        ASSERT_NE(form.Get(), nullptr);
        form->SetPosition(Math::Point2D(0.0f, 400.0f));
        // The HUD gets its own Core::Pointer to the form, so the form is shared with the fixture's
        // pointer rather than handed over.
        ASSERT_TRUE(hud->AddForm(Core::Pointer<GUI::Control>(form.Get())));
        Frame(2);
    }

    // The centre of a button in window pixels (y down).
    void MouseOn(mainmenu::ButtonId id)
    {
        const GUI::NRectangle& r = form->GetButton(id)->GetScreenRectangle();
        mouse.x = static_cast<int>(r.left + r.width / 2);
        // GUI rectangles count y up from the bottom while the mouse counts down from the top of a
        // 768-row window, hence 767 minus y; a rectangle with bottom 400 and height 60 has its
        // centre at 430, giving mouse.y 337.
        mouse.y = 767 - static_cast<int>(r.bottom + r.height / 2);
    }

    // Two frames of hovering before the press, then one frame pressed and one released, so the HUD
    // sees the pointer on the button before the button goes down and up.
    void Click(mainmenu::ButtonId id)
    {
        MouseOn(id);
        Frame(2);
        mouse.buttons[0] = true;
        Frame();
        mouse.buttons[0] = false;
        Frame();
    }

    // Hidden choice buttons are also disabled, so both flags are checked to tell a live button
    // from one merely shown.
    bool Usable(mainmenu::ButtonId id) const
    {
        const GUI::Button* b = form->GetButton(id);
        return b->IsVisible() && b->IsEnabled();
    }

    // Not owned by the fixture: it is taken from the game.
    GUI::HUD* hud = nullptr;
    // Held so the tests can reach the form; the reload tests reset it so that only the form read
    // back remains.
    Core::Pointer<mainmenu> form;
};

TEST_F(MainMenuForm, TheRegisteredFormBuildsItsButtons)
{
    EXPECT_STREQ(form->GetClassName(), "mainmenu");
    // The row of four 150-wide choices starting at x 200 ends at 800, inside the 816 width; the
    // stacked column of three 60-high buttons reaches 180 of the 220 height.
    EXPECT_EQ(form->GetWidth(), 816.0f);
    EXPECT_EQ(form->GetHeight(), 220.0f);
    EXPECT_TRUE(form->GetShowOnlyControls());
    EXPECT_FALSE(form->GetCloseButton()->IsVisible());
    EXPECT_EQ(form->GetSkin().compare("DefaultFormSkin0"), 0);

    // Expected skin, position inside the form, width and whether the button is usable at start;
    // every button is 60 high, so height is checked outside the table.
    const struct {
        mainmenu::ButtonId id;
        const char* skin;
        float x, y, w;
        bool on;
    } buttons[] = {{mainmenu::NewGame, "newgamebutton0", 0, 120, 200, true},
                   {mainmenu::LoadGame, "loadgamebutton0", 0, 60, 200, true},
                   {mainmenu::Quit, "quitbutton", 0, 0, 200, true},
                   {mainmenu::OnePlayer, "1playerbutton0", 200, 120, 150, false},
                   {mainmenu::TwoPlayers, "2playerbutton0", 350, 120, 150, false},
                   {mainmenu::Tutorial, "tutbutton0", 500, 120, 150, false},
                   {mainmenu::NoTutorial, "notutbutton0", 650, 120, 150, false}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.skin);
        const GUI::Button* button = form->GetButton(b.id);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetParent(), form.Get());
        EXPECT_EQ(button->GetSkin().compare(b.skin), 0);
        EXPECT_EQ(button->GetPosition().x, b.x);
        EXPECT_EQ(button->GetPosition().y, b.y);
        EXPECT_EQ(button->GetWidth(), b.w);
        EXPECT_EQ(button->GetHeight(), 60.0f);
        EXPECT_EQ(Usable(b.id), b.on);
        // The skin was found: its five looks, drawn at the button's size.
        EXPECT_EQ(button->GetSkinImage()->GetElementCount(), 5u);
        // Exactly one click handler per button, the baseline that the second AttachHandlers call
        // below must leave unchanged.
        EXPECT_EQ(button->onClick.size(), 1u);
    }
    // Attaching again adds nothing.
    form->AttachHandlers();
    EXPECT_EQ(form->GetButton(mainmenu::NewGame)->onClick.size(), 1u);
}

TEST_F(MainMenuForm, TheButtonsAreDrawnFromTheirSkins)
{
    MouseOn(mainmenu::Quit);
    // Quit's centre lies at x 100 in the form; 300 further it sits under the hidden choice row, so
    // no visible button shows a hover look in the pixels read.
    mouse.x += 300;  // off every button, on the form
    Frame(2);
    std::vector<uint8_t> screen;
    Renderer::GetRenderer()->ReadPixels(screen);
    // Each row of 1024 RGB pixels is padded to a multiple of 4 bytes: (3072 + 3) / 4 * 4 stays
    // 3072, with 768 rows.
    const size_t row = (1024 * 3 + 3) / 4 * 4;
    ASSERT_EQ(screen.size(), row * 768);
    // New game holds the focus (its fourth element), load game is at rest
    // (its first); hidden buttons draw nothing of their skins.
    const struct {
        mainmenu::ButtonId id;
        const char* skin;
        int element;
    } shown[] = {{mainmenu::NewGame, "newgamebutton0", 3}, {mainmenu::LoadGame, "loadgamebutton0", 0}};
    for (const auto& b : shown) {
        SCOPED_TRACE(b.skin);
        Renderer::DecodedImage skin;
        const Core::String path = GUI::GetSkinPath(b.skin) + ".png";
        ASSERT_TRUE(Renderer::DecodeImageFile(path.c_str(), skin));
        const GUI::NRectangle& r = form->GetButton(b.id)->GetScreenRectangle();
        // The body left of the lettering, and the middle of the lettering.
        for (const int dx : {20, 100}) {
            for (const int dy : {10, 30}) {
                // sy is used directly as a row index, so the read rows run from the bottom up, in
                // the same y-up coordinates as the rectangle.
                const int sx = static_cast<int>(r.left) + dx, sy = static_cast<int>(r.bottom) + dy;
                const uint8_t* got = &screen[static_cast<size_t>(sy) * row + static_cast<size_t>(sx) * 3];
                // The skin holds its looks two per row, 200 wide and 60 high, with image rows from
                // the top: element 3 sits in column 1 and row 1, so dx 20 and dy 10 map to ix 220
                // and iy 60 + 59 - 10 = 109.
                const int ix = (b.element % 2) * 200 + dx, iy = (b.element / 2) * 60 + 59 - dy;
                // The decoded skin has 4 bytes per pixel against the screen's 3, and only the
                // three colour bytes are compared, each within 12.
                const uint8_t* want = &skin.pixels[(static_cast<size_t>(iy) * skin.width + ix) * 4];
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(got[c], want[c], 12) << dx << ", " << dy;
            }
        }
    }
}

TEST_F(MainMenuForm, NewGameThenPlayersThenTutorialOpensTheCharacterSelection)
{
    // Both flags start opposite to what the clicks set, so each later expectation shows a click
    // changed it.
    game->twoPlayers = true;
    game->tutorial = false;
    Click(mainmenu::NewGame);
    EXPECT_FALSE(form->GetButton(mainmenu::NewGame)->IsEnabled());
    EXPECT_TRUE(Usable(mainmenu::OnePlayer));
    EXPECT_TRUE(Usable(mainmenu::TwoPlayers));
    EXPECT_FALSE(Usable(mainmenu::Tutorial));

    // One player, then two: a choice of one, the tutorial row stays.
    Click(mainmenu::OnePlayer);
    EXPECT_FALSE(game->twoPlayers);
    EXPECT_FALSE(form->GetButton(mainmenu::OnePlayer)->IsEnabled());
    EXPECT_TRUE(Usable(mainmenu::Tutorial));
    EXPECT_TRUE(Usable(mainmenu::NoTutorial));
    Click(mainmenu::TwoPlayers);
    EXPECT_TRUE(game->twoPlayers);
    EXPECT_TRUE(form->GetButton(mainmenu::OnePlayer)->IsEnabled());
    EXPECT_FALSE(form->GetButton(mainmenu::TwoPlayers)->IsEnabled());
    EXPECT_TRUE(Usable(mainmenu::Tutorial));

    Click(mainmenu::Tutorial);
    EXPECT_TRUE(game->tutorial);
    // The level change shows only after further frames; level 2 is the character selection.
    Frame(2);
    EXPECT_EQ(LevelIndex(), 2) << "CharSelect";
    // The level change cleared the HUD.
    EXPECT_EQ(hud->GetFormCount(), 0u);
}

TEST_F(MainMenuForm, LoadGameClosesTheNewGameChoices)
{
    Click(mainmenu::NewGame);
    Click(mainmenu::OnePlayer);
    Click(mainmenu::LoadGame);
    EXPECT_TRUE(form->GetButton(mainmenu::NewGame)->IsEnabled());
    EXPECT_FALSE(form->GetButton(mainmenu::LoadGame)->IsEnabled());
    for (mainmenu::ButtonId id : {mainmenu::OnePlayer, mainmenu::TwoPlayers, mainmenu::Tutorial, mainmenu::NoTutorial})
        EXPECT_FALSE(form->GetButton(id)->IsVisible() || form->GetButton(id)->IsEnabled()) << id;

    // A hidden button takes no click: the level stays.
    MouseOn(mainmenu::Tutorial);
    Frame(2);
    mouse.buttons[0] = true;
    Frame();
    mouse.buttons[0] = false;
    // One frame more than the clicking tests wait for a level change, so a missing change is not
    // down to timing.
    Frame(3);
    EXPECT_EQ(LevelIndex(), 3);
}

TEST_F(MainMenuForm, NoTutorialClearsTheFlagAndOpensTheCharacterSelection)
{
    game->tutorial = true;
    Click(mainmenu::NewGame);
    Click(mainmenu::OnePlayer);
    Click(mainmenu::NoTutorial);
    EXPECT_FALSE(game->tutorial);
    EXPECT_FALSE(game->twoPlayers);
    EXPECT_TRUE(form->GetButton(mainmenu::Tutorial)->IsEnabled());
    EXPECT_FALSE(form->GetButton(mainmenu::NoTutorial)->IsEnabled());
    Frame(2);
    EXPECT_EQ(LevelIndex(), 2) << "CharSelect";
}

TEST_F(MainMenuForm, QuitEndsTheMainLoop)
{
    // Pumps until PumpMessages returns true, so the false expected after the click can only come
    // from the quit that Quit posts.
    while (!PAL::PumpMessages()) {
    }
    Click(mainmenu::Quit);
    EXPECT_FALSE(PAL::PumpMessages()) << "the quit message";
}

TEST_F(MainMenuForm, SavedWithTheHUDItComesBackWorking)
{
    // Clicking first makes the saved state differ from a fresh form: New game disabled, player
    // choices shown.
    Click(mainmenu::NewGame);
    Core::MemoryFile file;
    hud->Save(&file);
    const Core::ByteBuffer& buffer = file.GetBuffer();
    // The bytes are copied out of the written file, and the reading MemoryFile is built on that
    // copy.
    const std::vector<uint8_t> bytes(buffer.GetData(), buffer.GetData() + buffer.GetSize());

    hud->Clear();
    // Dropping the fixture's pointer as well leaves Load's form as the only one, found at index 0.
    form.Reset();
    Core::MemoryFile in(bytes.data(), bytes.size());
    ASSERT_TRUE(hud->Load(&in));
    ASSERT_EQ(hud->GetFormCount(), 1u);
    form = dynamic_cast<mainmenu*>(hud->GetFormAt(0));
    ASSERT_NE(form.Get(), nullptr);
    // The buttons were found again, with one handler each and their state.
    for (int i = 0; i < mainmenu::ButtonCount; ++i) {
        ASSERT_NE(form->GetButton(static_cast<mainmenu::ButtonId>(i)), nullptr) << i;
        EXPECT_EQ(form->GetButton(static_cast<mainmenu::ButtonId>(i))->onClick.size(), 1u) << i;
    }
    EXPECT_FALSE(form->GetButton(mainmenu::NewGame)->IsEnabled());
    EXPECT_TRUE(Usable(mainmenu::TwoPlayers));

    // Set false first so the click after the reload is what makes it true.
    game->twoPlayers = false;
    Click(mainmenu::TwoPlayers);
    EXPECT_TRUE(game->twoPlayers);
    EXPECT_TRUE(Usable(mainmenu::Tutorial));
}

TEST_F(MainMenuForm, TheGamesOwnSaveCarriesTheForm)
{
    const TempFolder folder("kelmir_guisave");
    const std::string directory = folder.Path();
    // A Saves folder is made in the temporary folder before the game is pointed at it; mkdir
    // returns 0 only when it created the folder.
    ASSERT_EQ(mkdir((directory + "/Saves").c_str(), 0755), 0);
    game->SetSaveDirectory(directory.c_str());
    Click(mainmenu::NewGame);
    // The qualified name calls Quillworks::Game's own SaveGame, not any override further down; a
    // frame follows each save, clear and load before the HUD is checked.
    game->Quillworks::Game::SaveGame("gui");
    Frame();
    hud->Clear();
    form.Reset();
    Frame();
    ASSERT_EQ(hud->GetFormCount(), 0u);

    game->Quillworks::Game::LoadGame("gui");
    Frame();
    ASSERT_EQ(hud->GetFormCount(), 1u);
    form = dynamic_cast<mainmenu*>(hud->GetFormAt(0));
    ASSERT_NE(form.Get(), nullptr);
    EXPECT_TRUE(Usable(mainmenu::OnePlayer));
    Click(mainmenu::OnePlayer);
    EXPECT_TRUE(Usable(mainmenu::Tutorial));
}

TEST_F(MainMenuForm, AReadFormWithoutItsButtonsAttachesNothing)
{
    // One button gone before the save: the read form takes none of them.
    form->RemoveControl(Core::Pointer<GUI::Control>(form->GetButton(mainmenu::Quit)));
    Frame();
    Core::MemoryFile file;
    hud->Save(&file);
    const Core::ByteBuffer& buffer = file.GetBuffer();
    const std::vector<uint8_t> bytes(buffer.GetData(), buffer.GetData() + buffer.GetSize());

    hud->Clear();
    form.Reset();
    Core::MemoryFile in(bytes.data(), bytes.size());
    ASSERT_TRUE(hud->Load(&in));
    form = dynamic_cast<mainmenu*>(hud->GetFormAt(0));
    ASSERT_NE(form.Get(), nullptr);
    // Seven children are left: the close button plus the six menu buttons the save kept.
    EXPECT_EQ(form->GetChildCount(), 7) << "the close button and six menu buttons";
    for (int i = 0; i < mainmenu::ButtonCount; ++i)
        EXPECT_EQ(form->GetButton(static_cast<mainmenu::ButtonId>(i)), nullptr) << i;
    // Every child but the close button is checked, since the close button may carry handlers of
    // its own.
    for (int i = 0; i < form->GetChildCount(); ++i) {
        GUI::Control* child = form->GetChild(i);
        // Compared through Get() because GetCloseButton returns a pointer object while GetChild
        // returns a raw pointer.
        if (child != form->GetCloseButton().Get()) {
            EXPECT_TRUE(child->onClick.empty()) << i;
        }
    }
}

} // namespace
