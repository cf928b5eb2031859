// The GUI's script tables driven by real Lua on a form, a button and a
// radio group in a HUD, drawn on the Xvfb display.
#include "gui/Gui_TestSupport.h"

#include "gui/Gui_Button.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_RadioButton.h"
#include "script/Lua_ScriptEngine.h"
#include "script/Lua_SharedState.h"

#include <lua.hpp>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

namespace {

using Core::Pointer;
using GUI::Control;
using GuiTest::GuiFixture;

// The method names of a registered class.
std::set<std::string> MethodNames(lua_State* L, const char* className)
{
    // Collects the names of the function entries in the __methods table of the metatable
    // registered under className. A class with no registered metatable yields an empty set.
    std::set<std::string> names;
    luaL_getmetatable(L, className);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return names;
    }
    // When __methods is missing, the getfield result is still on the stack and is popped with the
    // metatable at the end.
    lua_getfield(L, -1, "__methods");
    if (lua_istable(L, -1)) {
        // lua_next starts from a nil key and leaves a key and a value each time. Popping only the
        // value keeps the key for the next step.
        lua_pushnil(L);
        while (lua_next(L, -2)) {
            // Only function values count, so any other entries in __methods are left out.
            if (lua_isfunction(L, -1))
                names.insert(lua_tostring(L, -2));
            lua_pop(L, 1);
        }
    }
    // Pops __methods and the metatable, which returns the stack to the height it had on entry.
    lua_pop(L, 2);
    return names;
}

// These are the methods every Control-based table offers. The size check below catches any change
// to this list.
const std::set<std::string> kControlNames = {
    "SetPosition", "SetPositionX", "SetPositionY", "GetPosition", "GetPositionX", "GetPositionY", "SetWidth",
    "GetWidth", "SetHeight", "GetHeight", "SetControlSize", "GetControlSize", "SetSkin", "GetSkin", "SetText",
    "GetText", "SetVisible", "GetVisible", "SetFont", "GetFont", "SetModulationColor", "GetModulationColor",
    "SetTextModulationColor", "GetTextModulationColor", "SetOpacity", "GetOpacity", "SetEnabled", "GetEnabled",
    "SetName", "GetName", "SetTabStop", "GetTabStop", "SetTabIndex", "GetTabIndex", "Destroy", "GetRectangle",
    "GetClientRectangle", "GetFocused", "SetUserData", "GetUserData", "AddControl", "GetControl", "GetParent",
    "GetControlsCount", "UpdatePosition"};

TEST(GuiScriptTables, EachClassOffersExactlyItsMethods)
{
    // No GUI fixture is needed here: the method sets are read from metatables in the state that
    // Init creates.
    Lua::ScriptEngine::Init();
    lua_State* L = Lua::ScriptEngine::GetLuaState();
    ASSERT_NE(L, nullptr);

    std::set<std::string> radio = kControlNames;
    radio.insert({"SetChecked", "GetChecked"});
    std::set<std::string> form = kControlNames;
    // Form leaves out UpdatePosition and adds its window members. RadioButton only adds checking.
    form.erase("UpdatePosition");
    form.insert({"Close", "SetModal", "GetModal", "SetShowOnlyControls", "GetShowOnlyControls", "SetPicture",
                 "GetPicture", "SetInactiveModulationColor", "GetInactiveModulationColor", "SetCloseButtonVisible",
                 "GetCloseButtonVisible", "SetCaptionHeight", "GetCaptionHeight", "SetBottomBorderHeight",
                 "GetBottomBorderHeight", "SetLeftBorderWidth", "GetLeftBorderWidth", "SetRightBorderWidth",
                 "GetRightBorderWidth"});
    const struct {
        const char* className;
        std::set<std::string> names;
    } kClasses[] = {
        {"Control", kControlNames},
        {"Button", kControlNames},
        {"RadioButton", radio},
        {"Form", form},
        {"HUD", {"ShowCursor", "IsCursorVisible", "AddForm", "GetForm", "IsLoading"}},
        {"NRectangle",
         {"LuaZeroize", "SetPosition", "GetPosition", "SetSize", "GetSize", "SetLeft", "GetLeft", "SetBottom",
          "GetBottom", "SetWidth", "GetWidth", "SetHeight", "GetHeight", "GetRight", "GetTop", "IsInside",
          "IsValid", "Translate", "Intersect"}},
    };
    // Sets compare exactly, so an extra method in a class fails just as a missing one does.
    for (const auto& row : kClasses)
        EXPECT_EQ(MethodNames(L, row.className), row.names) << row.className;
    EXPECT_EQ(kControlNames.size(), 45u);
    EXPECT_TRUE(Lua::ScriptEngine::Shutdown());
}

// The form of the GUI tests with a script engine beside it: the objects
// stand in the shared globals as hud, form, button, radio1..3 and loose (a
// control in no tree).
class GuiScript : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        Lua::ScriptEngine::Init();
        L = Lua::ScriptEngine::GetLuaState();
        ASSERT_NE(L, nullptr);
        // Plain-table constructors for point, colour and size records, defined before any object
        // is pushed to the script.
        Run("function CreatePoint() return {} end\n"
            "function CreateColor() return {} end\n"
            "function CreateSize() return {} end\n");
        MakeHUD();
        form = new GUI::Form();
        form->SetName("settings");
        form->SetPosition(Math::Point2D(20, 20));
        form->SetControlSize(280, 200);
        button = new GUI::Button();
        button->SetName("ok");
        button->SetPosition(Math::Point2D(10, 100));
        button->SetControlSize(100, 40);
        button->SetText("OK");
        // The form's close button is child 0. Then come the button (1) and the three radios (2 to
        // 4), which makes 5 children in all.
        form->AddControl(Pointer<Control>(button.Get()));
        for (int i = 0; i < 3; ++i) {
            radios[i] = new GUI::RadioButton();
            // The radios start at x 10, spaced 30 apart on the row at y 20.
            radios[i]->SetPosition(Math::Point2D(10.0f + 30.0f * static_cast<float>(i), 20));
            form->AddControl(Pointer<Control>(radios[i].Get()));
        }
        // loose is never added to a tree, which gives a control with no parent.
        loose = new Control();
        hud->AddForm(Pointer<Control>(form.Get()));
        MouseAt(kWidth - 5, 5);
        // Two frames run so that layout is done before the objects are pushed to the script.
        Frame();
        Frame();

        hud->PushToScript(L);
        lua_setglobal(L, "hud");
        Global("form", form.Get());
        Global("button", button.Get());
        Global("loose", loose.Get());
        for (int i = 0; i < 3; ++i)
            Global(("radio" + std::to_string(i + 1)).c_str(), radios[i].Get());
    }

    void TearDown() override
    {
        // L stays null when SetUp returned early for a skipped test, so Shutdown is only expected
        // to succeed after Init has run.
        if (L) {
            EXPECT_TRUE(Lua::ScriptEngine::Shutdown());
        }
        GuiFixture::TearDown();
    }

    void Global(const char* name, Core::Object* object)
    {
        object->PushToScript(L);
        lua_setglobal(L, name);
    }

    // Runs Lua text; returns "" or the error message.
    std::string Try(const std::string& text)
    {
        // Both load and call errors leave one message on the stack, which is read and popped. A
        // message that is not text becomes "error".
        if (luaL_loadstring(L, text.c_str()) != 0 || lua_pcall(L, 0, 0, 0) != 0) {
            const char* message = lua_tostring(L, -1);
            std::string out = message ? message : "error";
            lua_pop(L, 1);
            return out;
        }
        return "";
    }

    // ASSERT ends the test on any script error and reports the chunk that failed.
    void Run(const std::string& text) { ASSERT_EQ(Try(text), "") << text; }

    // The value of a Lua expression, as text ("nil" for none).
    std::string Value(const std::string& expression)
    {
        // The extra parentheses cut the expression to its first value, so a call that returns
        // nothing becomes nil and reads as "nil". Each call overwrites the global result.
        Run("result = tostring((" + expression + "))");
        lua_getglobal(L, "result");
        const std::string out = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
        lua_pop(L, 1);
        return out;
    }

public:
    using GuiFixture::hud;
    lua_State* L = nullptr;
    Pointer<GUI::Form> form;
    Pointer<GUI::Button> button;
    Pointer<GUI::RadioButton> radios[3];
    Pointer<Control> loose;
};

TEST_F(GuiScript, OneSetterAndOneGetterPerClassReachTheEngineObject)
{
    // Each row gives a setter chunk, a C++ check that the engine object changed, and a getter with
    // its expected text. A tab index of 1e30 is clamped to 2147483647, the largest int. Checking
    // radio2 unchecks radio1. The rectangle returned by GetRectangle is a copy, so moving it by
    // 100 leaves the button where it was.
    const struct {
        const char* name;
        const char* setter;
        std::function<bool(GuiScript&)> changed;
        const char* getter;
        const char* expected;
    } kRows[] = {
        {"Control", "loose:SetName('panel')", [](GuiScript& t) { return t.loose->GetName().compare("panel") == 0; },
         "loose:GetWidth()", "64"},
        {"Control size", "loose:SetControlSize({Width = 30, Height = 12})",
         [](GuiScript& t) { return t.loose->GetWidth() == 30 && t.loose->GetHeight() == 12; },
         "loose:GetControlSize().Height", "12"},
        {"Control, an index out of range", "loose:SetTabIndex(1e30)",
         [](GuiScript& t) { return t.loose->GetTabIndex() == 2147483647; }, "loose:GetTabIndex()", "2147483647"},
        {"Control, no argument", "loose:SetWidth()", [](GuiScript& t) { return t.loose->GetWidth() == 30; },
         "loose:GetParent()", "nil"},
        {"Button", "button:SetPosition(15, 90)",
         [](GuiScript& t) { return t.button->GetPosition().x == 15 && t.button->GetPosition().y == 90; },
         "button:GetText()", "OK"},
        {"Button colour", "button:SetModulationColor({R = 1, G = 0.5, B = 0, A = 1})",
         [](GuiScript& t) { return t.button->GetModulationColor().g == 0.5f; }, "button:GetModulationColor().B",
         "0"},
        {"RadioButton", "radio1:SetChecked(true); radio2:SetChecked(true)",
         [](GuiScript& t) { return t.radios[1]->GetChecked() && !t.radios[0]->GetChecked(); },
         "radio1:GetChecked()", "false"},
        {"Form", "form:SetCaptionHeight(30)", [](GuiScript& t) { return t.form->GetCaptionHeight() == 30; },
         "form:GetControlsCount()", "5"},
        {"Form, a point only", "form:SetPosition({X = 5, Y = 6})",
         [](GuiScript& t) { return t.form->GetPosition().x == 5 && t.form->GetPosition().y == 6; },
         "form:GetPositionY()", "6"},
        {"HUD", "hud:ShowCursor(false)", [](GuiScript& t) { return !t.hud->IsCursorVisible(); },
         "hud:GetForm('settings'):GetName()", "settings"},
        {"NRectangle", "r = button:GetRectangle(); r:Translate(100, 0)",
         [](GuiScript& t) { return t.button->GetScreenRectangle().GetLeft() < 100; },
         "r:GetLeft() - button:GetRectangle():GetLeft()", "100"},
    };
    // All rows share one state and run in order. For example, the no-argument SetWidth row expects
    // the width of 30 left by the size row before it.
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.name);
        Run(row.setter);
        EXPECT_TRUE(row.changed(*this));
        EXPECT_EQ(Value(row.getter), row.expected);
    }
}

TEST_F(GuiScript, ChildrenFormsAndRectanglesAreFoundOrGiveNothing)
{
    // Numbers are truncated and numeric strings are taken as indices, so "2" is radio1 and 3.7 is
    // index 3 (radio2); other strings are looked up by name. hud:GetForm truncates toward zero, so
    // both 0.9 and -0.5 reach form 0, while 1 and -1 miss. Intersect returns nil when given a
    // single rectangle, and SetSize with a single number leaves the width at 0.
    const struct {
        const char* expression;
        const char* expected;
    } kRows[] = {
        // Child 0 is the form's close button.
        {"form:GetControl(1):GetName()", "ok"},
        {"form:GetControl('2') == radio1", "true"},
        {"form:GetControl(3.7) == radio2", "true"},
        {"form:GetControl('ok') == button", "true"},
        {"form:GetControl(5)", "nil"},
        {"form:GetControl(-1)", "nil"},
        {"form:GetControl('none')", "nil"},
        {"form:GetControl(true)", "nil"},
        {"form:GetControl()", "nil"},
        {"button:GetParent() == form", "true"},
        {"hud:GetForm(0) == form", "true"},
        {"hud:GetForm(0.9) == form", "true"},
        {"hud:GetForm(1)", "nil"},
        {"hud:GetForm(-0.5) == form", "true"},
        {"hud:GetForm(-1)", "nil"},
        {"hud:GetForm({})", "nil"},
        {"hud:IsLoading()", "false"},
        // Rectangles: the edges count as inside, touching ones overlap by nothing.
        {"(function() local r = button:GetRectangle(); return r:IsInside(r:GetRight(), r:GetTop()) end)()",
         "true"},
        {"(function() local r = button:GetRectangle(); return r:IsInside(r:GetRight() + 0.5, r:GetTop()) end)()",
         "false"},
        {"button:GetRectangle():IsInside(1)", "nil"},
        {"button:GetClientRectangle():GetTop() == button:GetRectangle():GetTop()", "true"},
        {"button:GetRectangle():Intersect(form:GetRectangle(), button:GetRectangle()):GetWidth()", "100"},
        {"button:GetRectangle():Intersect(button:GetRectangle())", "nil"},
        {"(function() local r = button:GetRectangle(); r:SetLeft(r:GetRight()); "
         "return r:Intersect(r, button:GetRectangle()):IsValid() end)()",
         "false"},
        {"(function() local r = button:GetRectangle(); r:SetSize(7); return r:GetSize().Width end)()", "0"},
        {"(function() local r = button:GetRectangle(); r:LuaZeroize(); return r:GetTop() end)()", "0"},
    };
    for (const auto& row : kRows)
        EXPECT_EQ(Value(row.expression), row.expected) << row.expression;
}

TEST_F(GuiScript, AButtonCaptionSetFromAScriptIsDrawn)
{
    // The button's centre; six glyphs reach left of where the two of "OK" end.
    const int x = 88;
    const int y = 148;
    // Checks the 26 pixels from 40 to 15 left of centre and counts those differing by more than 30
    // from the pixel 45 left, which serves as the background.
    auto inked = [&] {
        int count = 0;
        for (int dx = -40; dx <= -15; ++dx)
            count += GuiTest::Near(At(x + dx, y), At(x - 45, y), 30) ? 0 : 1;
        return count;
    };
    // Two glyphs give two quads. Before the change, the short "OK" caption leaves the checked span
    // blank.
    ASSERT_EQ(button->GetTextContext()->GetQuadCount(), 2u);
    EXPECT_EQ(inked(), 0);
    Run("button:SetText('MMMMMM')");
    // A frame is run so the new caption is laid out and drawn before the quads and pixels are
    // read.
    Frame();
    EXPECT_STREQ(button->GetText().c_str(), "MMMMMM");
    EXPECT_EQ(button->GetTextContext()->GetQuadCount(), 6u);
    EXPECT_GT(inked(), 0);
}

TEST_F(GuiScript, AddControlRefusesLoopsAndControlsThatHaveAParent)
{
    const struct {
        const char* script;
        int buttonChildren;
    } kRows[] = {
        {"button:AddControl(form)", 0},    // its ancestor
        {"button:AddControl(button)", 0},  // itself
        {"button:AddControl(radio1)", 0},  // already a child of the form
        {"loose:AddControl(form)", 0},      // a form of the HUD
        {"button:AddControl(loose)", 1},    // accepted
        {"loose:AddControl(button)", 1},    // now its child's parent
    };
    // The rows run in order. Once button owns loose, loose:AddControl(button) would make a loop,
    // so it is refused. Every row also checks that the form stays without a parent and that loose
    // gains no children.
    for (const auto& row : kRows) {
        Run(row.script);
        EXPECT_EQ(button->GetChildCount(), row.buttonChildren) << row.script;
        EXPECT_EQ(form->GetParent(), nullptr) << row.script;
        EXPECT_EQ(loose->GetChildCount(), 0) << row.script;
    }
    // The single accepted row is what left loose under button. The form still has its 5 children.
    EXPECT_EQ(loose->GetParent(), button.Get());
    EXPECT_EQ(form->GetChildCount(), 5);
    // Layout still ends.
    Frame();
}

TEST_F(GuiScript, BadArgumentsAndGoneObjectsRaiseScriptErrors)
{
    const struct {
        const char* script;
        const char* message;
    } kRows[] = {
        {"button:SetWidth('wide')", "number expected"},
        {"button:SetText({})", "string expected"},
        {"button:AddControl(5)", "engine object expected"},
        {"hud:AddForm('x')", "engine object expected"},
        {"button:GetRectangle():IsInside('a', 'b')", "number expected"},
        {"button:GetRectangle():Intersect(1, 2)", "NRectangle expected"},
        {"form.Close(button)", "engine object expected"},
        {"button.GetName(button:GetRectangle())", "engine object expected"},
        {"button.GetTop(button)", "attempt to call"},
    };
    // Each bad call must fail with an error containing the given text.
    for (const auto& row : kRows) {
        const std::string error = Try(row.script);
        EXPECT_NE(error.find(row.message), std::string::npos) << row.script << ": " << error;
    }
    // The refused SetWidth('wide') left the width at its starting value of 100.
    EXPECT_EQ(button->GetWidth(), 100);

    // A destroyed control and a HUD that has been replaced.
    Run("gone = radio3; gone:Destroy()");
    Frame();
    // Two frames let the destroy take effect. The global gone still holds the old handle.
    Frame();
    // The fixture's own Pointer to radio3 is cleared as well.
    radios[2] = nullptr;
    EXPECT_NE(Try("gone:GetName()").find("destroyed"), std::string::npos);
    // The old HUD is dropped and a new one made. The global hud still refers to the first HUD, so
    // calls through it report it as destroyed.
    hud.reset();
    MakeHUD();
    EXPECT_NE(Try("hud:IsLoading()").find("destroyed"), std::string::npos);
}

TEST_F(GuiScript, UserDataComesBackUntilItsObjectIsGone)
{
    Run("button:SetUserData(loose)");
    // User data set from the script is the same object on the C++ side.
    EXPECT_EQ(button->GetUserData(), loose.Get());
    EXPECT_EQ(Value("button:GetUserData() == loose"), "true");
    // Set by the engine: pushed with the object's own push.
    form->SetUserData(radios[0].Get());
    // User data set by the engine compares equal to the global pushed for the same object. A
    // control with no user data gives nil.
    EXPECT_EQ(Value("form:GetUserData() == radio1"), "true");
    EXPECT_EQ(Value("radio2:GetUserData()"), "nil");

    // Once the fixture's Pointer to loose is cleared, the script reads nil and C++ reads null for
    // button's user data.
    loose = nullptr;
    EXPECT_EQ(Value("button:GetUserData()"), "nil");
    EXPECT_EQ(button->GetUserData(), nullptr);
    // Setting nil after a control clears the user data again.
    Run("button:SetUserData(form); button:SetUserData(nil)");
    EXPECT_EQ(button->GetUserData(), nullptr);
}

} // namespace
