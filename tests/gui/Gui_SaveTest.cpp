// A HUD saved and read back, and saved GUIs that are damaged or lie about
// their tree.
#include "Gui_TestSupport.h"

#include "core/Core_MemoryFile.h"
#include "gui/Gui_Button.h"
#include "gui/Gui_Cursor.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_Mouse.h"
#include "gui/Gui_Paths.h"
#include "pal/PAL_Executable.h"
#include "gui/Gui_RadioButton.h"

#include "TempFolder.h"

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <map>

namespace {

using Core::Pointer;
using GUI::Control;
using GuiTest::GuiFixture;

// Each test gets a new HUD from SetUp, and Build, Save, Load and ExpectEmpty all work on that one
// hud.
class SavedGui : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // When the base fixture skipped the test for lack of a display, no HUD is made.
        if (!IsSkipped())
            MakeHUD();
    }

    // A form at (30, 10) of 200 x 150 with a button and three radio buttons.
    void Build()
    {
        Pointer<GUI::Form> form(new GUI::Form());
        form->SetName("options");
        form->SetText("Options");
        form->SetPosition(Math::Point2D(30, 10));
        form->SetControlSize(200, 150);
        Pointer<GUI::Button> button(new GUI::Button());
        button->SetName("ok");
        button->SetText("OK");
        button->SetPosition(Math::Point2D(5, 60));
        button->SetControlSize(80, 30);
        // The button is handed over as a Pointer<Control> made from the same object, so later
        // lookups by name find this button.
        form->AddControl(Pointer<Control>(button.Get()));
        for (int i = 0; i < 3; ++i) {
            Pointer<GUI::RadioButton> radio(new GUI::RadioButton());
            // Names come from '0' + i, giving choice0, choice1 and choice2; Build and the tests
            // look up "choice2" by that name.
            radio->SetName(std::string("choice") + char('0' + i));
            // The three radios sit at x = 5, 25 and 45, all at y = 10 inside the form.
            radio->SetPosition(Math::Point2D(5.0f + 20.0f * static_cast<float>(i), 10));
            form->AddControl(Pointer<Control>(radio.Get()));
        }
        hud->AddForm(Pointer<Control>(form.Get()));
        // The mouse is put at (300, 200) before the frames so that position is what Save records;
        // SaveThenLoadRestoresTheTree expects it back after loading.
        MouseAt(300, 200);
        Frame();
        // Only choice2 is checked. Frames run before and after, so the checked state is in place
        // when a test saves.
        static_cast<GUI::RadioButton*>(form->FindChild("choice2"))->SetChecked(true);
        Frame();
    }

    std::vector<uint8_t> Save()
    {
        // Save copies the memory file's whole buffer into a vector. Tests can then edit, cut or
        // reload the bytes after the file is gone.
        Core::MemoryFile file;
        hud->Save(&file);
        const Core::ByteBuffer& buffer = file.GetBuffer();
        return std::vector<uint8_t>(buffer.GetData(), buffer.GetData() + buffer.GetSize());
    }

    bool Load(const std::vector<uint8_t>& bytes)
    {
        // The HUD is cleared before every load, so whatever is left after a refused load came from
        // that load alone; ExpectEmpty depends on this.
        hud->Clear();
        Core::MemoryFile file(bytes.data(), bytes.size());
        return hud->Load(&file);
    }

    // After a refused load there must be no forms, no registered controls and no active form, and
    // the HUD must no longer report that it is loading.
    void ExpectEmpty(const char* what)
    {
        EXPECT_EQ(hud->GetFormCount(), 0u) << what;
        EXPECT_TRUE(hud->GetRegisteredControls().empty()) << what;
        EXPECT_EQ(hud->GetActiveForm(), nullptr) << what;
        EXPECT_FALSE(hud->IsLoading()) << what;
    }
};

TEST_F(SavedGui, SaveThenLoadRestoresTheTree)
{
    Build();
    const std::vector<uint8_t> bytes = Save();
    // The mouse is moved away before loading, so finding (300, 200) afterwards shows the position
    // was read from the saved bytes.
    MouseAt(10, 10);
    ASSERT_TRUE(Load(bytes));
    EXPECT_FALSE(hud->IsLoading());

    ASSERT_EQ(hud->GetFormCount(), 1u);
    GUI::Form* form = dynamic_cast<GUI::Form*>(hud->GetFormAt(0));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetName(), std::string("options"));
    EXPECT_EQ(form->GetPosition().x, 30.0f);
    EXPECT_EQ(form->GetWidth(), 200.0f);
    // Five children: the four Build added plus the close button the form has of its own.
    EXPECT_EQ(form->GetChildCount(), 5);  // close button, button, three radios
    EXPECT_EQ(hud->GetActiveForm(), form);
    // Six registered controls: the form and its five children.
    EXPECT_EQ(hud->GetRegisteredControls().size(), 6u);
    GUI::Button* ok = dynamic_cast<GUI::Button*>(form->FindChild("ok"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->GetParent(), form);
    EXPECT_EQ(ok->GetText(), std::string("OK"));
    // The button's (5, 60) added to the form's (30, 10) gives (35, 70); the expected (43, 78) adds
    // a further 8 on each axis from the form's own layout.
    EXPECT_EQ(ok->GetScreenRectangle(), GUI::NRectangle(43, 78, 80, 30));
    for (int i = 0; i < 3; ++i) {
        auto* radio = dynamic_cast<GUI::RadioButton*>(form->FindChild(std::string("choice") + char('0' + i)));
        ASSERT_NE(radio, nullptr);
        // Only index 2 should be checked, matching Build.
        EXPECT_EQ(radio->GetChecked(), i == 2);
    }
    // The mouse is back where it was saved.
    EXPECT_EQ(GUI::GetMousePosition().x, 300.0f);
    EXPECT_EQ(GUI::GetMousePosition().y, 200.0f);

    // The loaded form works: its close button closes it.
    const GUI::NRectangle close = form->GetCloseButton()->GetScreenRectangle();
    // This is the centre of the close button in GUI pixels (y up). For example, left 200 and width
    // 10 give cx = 205.
    const int cx = static_cast<int>(close.left + close.width / 2);
    const int cy = static_cast<int>(close.bottom + close.height / 2);
    MouseAt(cx, cy);
    // The mouse moves first, then the button is pressed and released on separate frames. Zero
    // forms afterwards shows the loaded close button still works.
    Frame();
    Frame();
    Hold(0, true);
    Frame();
    Hold(0, false);
    Frame();
    Frame();
    EXPECT_EQ(hud->GetFormCount(), 0u);
}

TEST_F(SavedGui, PathsSavedByTheProgramElsewhereLeadToThisProgramsResources)
{
    Build();
    std::vector<uint8_t> bytes = Save();
    // The same save written by the program in another folder of the same
    // length: every path in it starts there.
    const std::string here = PAL::GetExecutableDirectory();
    // The replacement folder has the same length, made of 'q', so byte offsets and any length
    // fields in the save stay valid.
    const std::string there(here.size(), 'q');
    size_t moved = 0;
    // Each search resumes at the spot just overwritten. That spot now holds 'q's, so the search
    // moves on to the next copy of the path.
    for (auto at = std::search(bytes.begin(), bytes.end(), here.begin(), here.end()); at != bytes.end();
         at = std::search(at, bytes.end(), here.begin(), here.end())) {
        std::copy(there.begin(), there.end(), at);
        ++moved;
    }
    // More than five paths must have been rewritten, which shows the save really stores full paths
    // under the executable's folder.
    ASSERT_GT(moved, 5u);
    ASSERT_TRUE(Load(bytes));

    GUI::Form* form = dynamic_cast<GUI::Form*>(hud->GetFormAt(0));
    ASSERT_NE(form, nullptr);
    GUI::Button* ok = dynamic_cast<GUI::Button*>(form->FindChild("ok"));
    ASSERT_NE(ok, nullptr);
    // A form's picture may lie anywhere: it is kept as written.
    EXPECT_EQ(form->GetPicture(), there + "\\Resources\\Skins\\Gray.png");
    EXPECT_EQ(ok->GetCursor()->GetFileName(), GUI::GetCursorPath("Arrow.png"));
    EXPECT_EQ(ok->GetSkinImage()->GetName(), GUI::GetSkinPath("DefaultButtonSkin"));
    EXPECT_EQ(hud->GetDefaultCursor()->GetFileName(), GUI::GetCursorPath("Arrow.png"));
    EXPECT_EQ(form->GetCaptionImage()->GetName(), GUI::GetSkinPath("DefaultFormSkin"));
}

// Every name a saved GUI holds, as the program may set it, loads and saves
// again to the same bytes: form pictures wherever they lie, written with
// either separator, cursors, fonts and skins. A loaded form draws the
// picture the form it was saved from drew: the file where it is readable,
// else the fallback pattern; a FIFO or a device there is never waited on.
TEST_F(SavedGui, SavedNamesLoadAndSaveAgainTheSame)
{
    const std::string here = PAL::GetExecutableDirectory();
    const TempFolder outside("quill_gui_saves");
    const std::string folder = outside.Path();
    // This is a 4 x 4 solid red RGBA image; the stride of 16 is 4 pixels times 4 bytes.
    const std::vector<uint8_t> red = RendererTest::Solid(4, 4, 255, 0, 0, 255);
    ASSERT_NE(stbi_write_png((folder + "/red.png").c_str(), 4, 4, 4, red.data(), 16), 0);
    // A FIFO and a folder both given .png names: paths that look like pictures but are not
    // readable files.
    ASSERT_EQ(mkfifo((folder + "/fifo.png").c_str(), 0600), 0);
    ASSERT_EQ(mkdir((folder + "/folder.png").c_str(), 0700), 0);
    // The same folder written with '\\' separators, used by the case that must load like the '/'
    // spelling.
    std::string backslashed = folder;
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    const struct {
        const char* what;
        std::function<void(GUI::Form&)> set;
    } cases[] = {
        {"picture in the forms folder",
         [](GUI::Form& f) { f.SetPicture(GUI::GetFormsDirectory() + "\\mainmenu\\mainmenu.png"); }},
        {"missing picture outside the GUI's folders",
         [&here](GUI::Form& f) { f.SetPicture((here + "\\Resources\\Backgrounds\\title.png").c_str()); }},
        {"picture written with '/'",
         [&here](GUI::Form& f) { f.SetPicture((here + "/Resources/Backgrounds/title.png").c_str()); }},
        {"no picture", [](GUI::Form& f) { f.SetPicture(""); }},
        {"relative picture", [](GUI::Form& f) { f.SetPicture("Pictures\\title.png"); }},
        {"picture outside any Resources folder",
         [&folder](GUI::Form& f) { f.SetPicture((folder + "/red.png").c_str()); }},
        {"the same written with '\\'",
         [&backslashed](GUI::Form& f) { f.SetPicture((backslashed + "\\red.png").c_str()); }},
        {"missing picture outside any Resources folder",
         [&folder](GUI::Form& f) { f.SetPicture((folder + "/missing.png").c_str()); }},
        {"FIFO", [&folder](GUI::Form& f) { f.SetPicture((folder + "/fifo.png").c_str()); }},
        {"folder", [&folder](GUI::Form& f) { f.SetPicture((folder + "/folder.png").c_str()); }},
        {"device", [](GUI::Form& f) { f.SetPicture("/dev/zero"); }},
        {"font", [](GUI::Form& f) { f.SetFont("STATUS_FONT"); }},
        {"cursor", [](GUI::Form& f) { f.SetCursor(Pointer<GUI::Cursor>(new GUI::Cursor(GUI::GetCursorPath("Arrow.png")))); }},
    };
    // Inside the form's client area, clear of its controls.
    const int x = 210, y = 120;
    // Each case starts from a fresh tree. It saves, loads and saves again and needs identical
    // bytes, then needs the pixel at (210, 120) to match the one drawn before saving.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hud->Clear();
        Build();
        GUI::Form* form = dynamic_cast<GUI::Form*>(hud->GetFormAt(0));
        ASSERT_NE(form, nullptr);
        c.set(*form);
        Frame();
        const std::vector<int> drawn = At(x, y);
        const std::vector<uint8_t> first = Save();
        ASSERT_TRUE(Load(first));
        const std::vector<uint8_t> second = Save();
        EXPECT_TRUE(first == second);
        Frame();
        EXPECT_EQ(At(x, y), drawn);
    }
    // The picture outside every Resources folder was read from there.
    hud->Clear();
    Build();
    dynamic_cast<GUI::Form*>(hud->GetFormAt(0))->SetPicture((folder + "/red.png").c_str());
    Frame();
    // The red channel must be more than twice the green, so red.png itself was drawn and not a
    // fallback.
    EXPECT_GT(At(x, y)[0], 2 * At(x, y)[1]);
}

// Writes records by hand in the saved GUI's layout.
class Writer {
public:
    // One control record to write: ids of its children, removals and tab order, its parent id (0
    // for none), its focus index and its class name.
    struct Body {
        std::vector<uint32_t> children;
        std::vector<uint32_t> removals;
        std::vector<uint32_t> tabOrder;
        uint32_t parent = 0;
        int focusIndex = -1;
        const char* className = "GUI::Control";
    };

    // Bodies are keyed by id. Ref looks them up with operator[], so an id that was never set up
    // still writes a plain GUI::Control with no children.
    std::map<uint32_t, Body> bodies;
    Core::MemoryFile file;

    // A null reference is a single 0 byte. Any other reference is a 1 byte, the class name and the
    // id, followed by the body the first time that id appears.
    void Ref(uint32_t id)
    {
        if (id == 0) {
            file << static_cast<unsigned char>(0);
            return;
        }
        Body& b = bodies[id];
        file << static_cast<unsigned char>(1) << std::string(b.className) << static_cast<unsigned int>(id);
        // Later references to an id write only the header. This is how one object can appear
        // twice, as the cycle and duplicate cases need.
        if (written.count(id))
            return;
        written[id] = true;
        // A cursor's body is two floats and a count.
        if (std::string(b.className) == "GUI::Cursor") {
            file << 0.0f << 0.0f << static_cast<unsigned int>(0);
            return;
        }
        if (std::string(b.className) != "GUI::Control")
            return;  // an unknown class has no body anyone could read
        for (int i = 0; i < 2 + 4 * 4; ++i)
            file << 0.0f;
        List(b.children);
        List(b.removals);
        // Writing the parent can also write the parent's whole body here, if it has not been
        // written yet.
        Ref(b.parent);
        Ref(0);
        Ref(0);
        file << static_cast<unsigned int>(0);
        Ref(0);  // cursor
        for (int i = 0; i < 8; ++i)
            file << 1.0f;
        file << 1.0f << true << true << true << false << false << 0;
        file << static_cast<unsigned int>(0) << static_cast<unsigned int>(0) << static_cast<unsigned int>(0);
        file << 0.0f << 2 << b.focusIndex << -1;
        Ref(0);  // user data
        List(b.tabOrder);
        file << 10.0f << 10.0f << 0.0f << 0.0f << false << false << false << false << 0.1f << 0.5f << 0.0f << true
             << false << 0.0f << 0.0f;
        Ref(0);  // child to front
    }

    // A list is a count followed by one reference per id.
    void List(const std::vector<uint32_t>& ids)
    {
        file << static_cast<unsigned int>(ids.size());
        for (uint32_t id : ids)
            Ref(id);
    }

    // The HUD record: forms, registered controls, one pointer (the active form).
    std::vector<uint8_t> Hud(const std::vector<uint32_t>& forms, const std::vector<uint32_t>& registered,
                             uint32_t activeForm = 0)
    {
        // The lists go in this order: forms, an empty list, registered controls, another empty
        // list, then a null reference and the active form.
        List(forms);
        List({});
        List(registered);
        List({});
        Ref(0);
        Ref(activeForm);
        for (int i = 0; i < 6; ++i)
            Ref(0);
        file << true << false << 0.0f;
        for (int i = 0; i < 10; ++i)
            file << 0.0f;
        file << 1;
        const uint16_t pattern = 43690;
        file.Write(&pattern, 2);
        file << static_cast<unsigned char>(0) << false << false << false << static_cast<unsigned int>(0);
        Ref(0);
        // The mouse position is the record's last field; (5, 5) lies inside the window.
        file << 5.0f << 5.0f;
        const Core::ByteBuffer& buffer = file.GetBuffer();
        return std::vector<uint8_t>(buffer.GetData(), buffer.GetData() + buffer.GetSize());
    }

private:
    // Ids whose body has already been written.
    std::map<uint32_t, bool> written;
};

TEST_F(SavedGui, RecordsThatLieAboutTheTreeAreRefused)
{
    struct Case {
        const char* name;
        bool loads;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    auto add = [&cases](const char* name, bool loads, Writer& w, const std::vector<uint32_t>& forms,
                        const std::vector<uint32_t>& registered, uint32_t active = 0) {
        cases.push_back({name, loads, w.Hud(forms, registered, active)});
    };
    {
        Writer w;
        w.bodies[1].children = {2};
        w.bodies[1].tabOrder = {2};
        w.bodies[2].parent = 1;
        // This is the one consistent record. The child names its parent, is in the tab order, and
        // every control is registered.
        add("a form with a child", true, w, {1}, {1, 2}, 1);
    }
    {
        Writer w;
        w.bodies[1].children = {1};
        add("its own child", false, w, {1}, {1});
    }
    {
        Writer w;
        w.bodies[1].children = {2};
        w.bodies[2].parent = 1;
        w.bodies[2].children = {3};
        w.bodies[3].parent = 2;
        // Control 3 lists 2 as a child while 2 is 3's parent, making a loop below the form.
        w.bodies[3].children = {2};
        add("a loop below the form", false, w, {1}, {1});
    }
    {
        Writer w;
        w.bodies[1].children = {2};
        w.bodies[2].parent = 1;
        w.bodies[3].children = {2};
        add("a child of two forms", false, w, {1, 3}, {1, 3});
    }
    {
        Writer w;
        w.bodies[1].children = {2};
        // Control 2 is listed under form 1 but names form 3 as its parent.
        w.bodies[2].parent = 3;
        add("a child naming another parent", false, w, {1, 3}, {1});
    }
    {
        Writer w;
        w.bodies[1].parent = 2;
        add("a form with a parent", false, w, {1}, {1});
    }
    {
        Writer w;
        // Control 4 is registered but no form reaches it; Ref writes it as a plain control.
        add("a registered control outside the tree", false, w, {1}, {1, 4});
    }
    {
        Writer w;
        w.bodies[1].tabOrder = {2};
        add("a tab order entry that is no child", false, w, {1}, {1});
    }
    {
        Writer w;
        // The focus index is 7 while the tab order is empty.
        w.bodies[1].focusIndex = 7;
        add("a focus index past the tab order", false, w, {1}, {1});
    }
    {
        Writer w;
        add("an active form outside the tree", false, w, {1}, {1}, 5);
    }
    {
        Writer w;
        // The second reference to form 1 writes only its header.
        add("the same form twice", false, w, {1, 1}, {1});
    }
    {
        Writer w;
        w.bodies[1].className = "GUI::Cursor";
        add("a cursor listed as a form", false, w, {1}, {});
    }
    {
        Writer w;
        w.bodies[1].className = "NoSuchClass";
        add("an unknown class", false, w, {1}, {});
    }
    {
        Writer w;
        // The huge count is written first, so the forms count Hud writes comes after it. This
        // oversized count is the first thing the reader meets.
        w.file << static_cast<unsigned int>(0xFFFFFFFFu);
        cases.push_back({"a count larger than the file", false, w.Hud({}, {})});
    }

    for (const Case& c : cases) {
        EXPECT_EQ(Load(c.bytes), c.loads) << c.name;
        if (!c.loads)
            ExpectEmpty(c.name);
        // A frame after every load, refused or not, shows the HUD still updates and renders.
        Frame();  // the HUD still runs
    }
}

TEST_F(SavedGui, CutOrScrambledRecordsFailCleanly)
{
    Build();
    const std::vector<uint8_t> bytes = Save();
    // Cut anywhere: refused, and the HUD is left empty.
    for (size_t length = 0; length < bytes.size(); length += length < 64 ? 1 : 61) {
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(length));
        EXPECT_FALSE(Load(cut)) << length;
        ExpectEmpty("cut");
    }
    // A byte flipped anywhere: either refused or a GUI that runs.
    for (size_t at = 0; at < bytes.size(); at += 53) {
        std::vector<uint8_t> flipped = bytes;
        // XOR with 0xA5 changes the byte at every 53rd offset, one offset per load.
        flipped[at] ^= 0xA5;
        if (!Load(flipped))
            ExpectEmpty("flipped");
        Frame();
    }
    // After all the damaged loads, the original bytes still load into one form.
    hud->Clear();
    ASSERT_TRUE(Load(bytes));
    EXPECT_EQ(hud->GetFormCount(), 1u);
}

} // namespace
