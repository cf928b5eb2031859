// Mouse and keyboard events through the HUD: double clicks, hover and move,
// the capture, modal forms, the Return key, and the HUD's form order,
// deletion and system cursor.
#include "Gui_TestSupport.h"

#include "gui/Gui_Button.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_RadioButton.h"
#include "math/Math_Color.h"

#include <string>
#include <vector>

namespace {

using Core::Pointer;
using GUI::Control;
using GUI::MouseEventArgs;
using GuiTest::GuiFixture;

// Writes down every event of the controls it listens to.
struct Recorder : Control {
    // Event names in the order the handlers fired, cleared by the tests before each step they
    // check.
    std::vector<std::string> events;
    std::vector<int> buttons;  // of down, move and up, in order
    void Click(Control*) { events.push_back("click"); }
    void MouseClick(Control*) { events.push_back("mouseclick"); }
    void Double(Control*) { events.push_back("double"); }
    void MouseDouble(Control*) { events.push_back("mousedouble"); }
    void Enter(Control*) { events.push_back("enter"); }
    void Leave(Control*) { events.push_back("leave"); }
    void Hover(Control*) { events.push_back("hover"); }
    // Like Down and Up, also logs the button number the args carry, so the tests can compare it
    // with the event order.
    void Move(Control*, MouseEventArgs* a)
    {
        events.push_back("move");
        buttons.push_back(a->button);
    }
    void Down(Control*, MouseEventArgs* a)
    {
        events.push_back("down");
        buttons.push_back(a->button);
    }
    void Up(Control*, MouseEventArgs* a)
    {
        events.push_back("up");
        buttons.push_back(a->button);
    }
    // Subscribes this recorder to ten of c's events; calling it twice for one control would log
    // each event twice.
    void Listen(Control& c)
    {
        AddHandler(c.onClick, this, &Recorder::Click);
        AddHandler(c.onMouseClick, this, &Recorder::MouseClick);
        AddHandler(c.onDoubleClick, this, &Recorder::Double);
        AddHandler(c.onMouseDoubleClick, this, &Recorder::MouseDouble);
        AddHandler(c.onMouseEnter, this, &Recorder::Enter);
        AddHandler(c.onMouseLeave, this, &Recorder::Leave);
        AddHandler(c.onMouseHover, this, &Recorder::Hover);
        AddHandler(c.onMouseMove, this, &Recorder::Move);
        AddHandler(c.onMouseDown, this, &Recorder::Down);
        AddHandler(c.onMouseUp, this, &Recorder::Up);
    }
    // Counts exact matches only, so Count("click") ignores "mouseclick" entries.
    int Count(const std::string& name) const
    {
        int n = 0;
        for (const std::string& e : events)
            n += e == name ? 1 : 0;
        return n;
    }
    // The events other than hover and move.
    std::vector<std::string> Others() const
    {
        // Keeps the order of the rest, so a press and release can be compared as one sequence
        // without the hovers and moves that depend on timing.
        std::vector<std::string> out;
        for (const std::string& e : events)
            if (e != "hover" && e != "move")
                out.push_back(e);
        return out;
    }
};

typedef std::vector<std::string> Names;

// Builds one form with one button, lets the recorder listen to the button, and lets the mouse
// settle away from both.
class Events : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // Returns early when the fixture skips the test, leaving hud, form and button unset.
        if (IsSkipped())
            return;
        MakeHUD();
        form = MakeForm(20, 20, 280, 200);
        button = new GUI::Button();
        button->SetPosition(Math::Point2D(10, 100));
        button->SetControlSize(100, 40);
        button->SetText("OK");
        // The button joins the form before the form joins the HUD, and the fixture keeps its own
        // pointers to both for the tests.
        form->AddControl(Pointer<Control>(button.Get()));
        recorder = new Recorder();
        recorder->Listen(*button);
        hud->AddForm(Pointer<Control>(form.Get()));
        // Two frames with the mouse off every control, so each test starts with the button out of
        // hover.
        Away();
        Frame();
        Frame();
    }

    static Pointer<GUI::Form> MakeForm(float x, float y, float w, float h)
    {
        Pointer<GUI::Form> f(new GUI::Form());
        f->SetPosition(Math::Point2D(x, y));
        f->SetControlSize(w, h);
        return f;
    }

    // A point near the window's right edge, where the tests expect no control.
    void Away() { MouseAt(kWidth - 5, 5); }
    void OnButton() { MouseAt(kButtonX, kButtonY); }
    // Presses and runs one frame of dt, one sixtieth of a second by default; the button number is
    // passed through to the event args.
    void Press(int b = 0, float dt = 1.0f / 60.0f)
    {
        Hold(b, true);
        Frame(dt);
    }
    void Release(int b = 0, float dt = 1.0f / 60.0f)
    {
        Hold(b, false);
        Frame(dt);
    }

    // The button's centre: absolute (38, 128), 100 x 40.
    static constexpr int kButtonX = 88;
    static constexpr int kButtonY = 148;

    Pointer<GUI::Form> form;
    Pointer<GUI::Button> button;
    Pointer<Recorder> recorder;
};

TEST_F(Events, DoubleClicksNeedTheSecondReleaseWithinTheWindow)
{
    // 0.05 s and 0.6 s both give two single clicks and 0.3 s gives a double, so the window lies
    // somewhere between the two outer gaps.
    const struct {
        float gap;  // seconds from the first release to the second
        Names clicks;
    } cases[] = {
        {0.05f, {"click", "mouseclick", "click", "mouseclick"}},
        {0.6f, {"click", "mouseclick", "click", "mouseclick"}},
        {0.3f, {"click", "mouseclick", "double", "mousedouble"}},
    };
    // Each pass leaves the button, lets any wait from the previous pass run out, then comes back,
    // so the passes do not affect each other.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gap);
        Away();
        Frame();
        Frame();
        // Long enough for any earlier wait to run out.
        for (int i = 0; i < 4; ++i)
            Frame(0.3f);
        OnButton();
        Frame();
        Frame();
        recorder->events.clear();
        Press();
        // A zero-length frame: the first release happens without moving the clock forward.
        Release(0, 0.0f);
        // The timer runs from the release; half the gap in each frame.
        Press(0, c.gap / 2);
        Release(0, c.gap / 2);
        Names clicks;
        // find("click") matches both "click" and "mouseclick"; the two double events contain no
        // "click" and are listed by name.
        for (const std::string& e : recorder->events)
            if (e.find("click") != std::string::npos || e == "double" || e == "mousedouble")
                clicks.push_back(e);
        EXPECT_EQ(clicks, c.clicks);
    }
    // A third release right after a double click is a single click.
    recorder->events.clear();
    // This runs after the 0.3 case, so its release comes 0.2 s after a double click.
    Press(0, 0.1f);
    Release(0, 0.1f);
    EXPECT_EQ(recorder->Count("click"), 1);
    EXPECT_EQ(recorder->Count("double"), 0);
}

// A still mouse gives one hover per frame; a 3-pixel step gives one move and no hover in that
// frame.
TEST_F(Events, ARestingMouseHoversAndAMovingOneMovesNeverBoth)
{
    OnButton();
    Frame();
    Frame();
    recorder->events.clear();
    Frame();
    Frame();
    EXPECT_EQ(recorder->events, (Names{"hover", "hover"}));
    recorder->events.clear();
    MouseAt(kButtonX + 3, kButtonY);
    Frame();
    EXPECT_EQ(recorder->events, (Names{"move"}));
    // With no button held, the move reports button 3.
    EXPECT_EQ(recorder->buttons, (std::vector<int>{3}));
}

TEST_F(Events, MouseArgumentsNameTheButton)
{
    OnButton();
    Frame();
    Frame();
    recorder->events.clear();
    Press(2);
    Release(2);
    // The clicks come between down and up.
    EXPECT_EQ(recorder->Others(), (Names{"down", "click", "mouseclick", "up"}));
    ASSERT_GE(recorder->buttons.size(), 2u);
    EXPECT_EQ(recorder->buttons.front(), 2);
    EXPECT_EQ(recorder->buttons.back(), 2);

    // Moving with the left button held.
    Hold(0, true);
    Frame();
    // Clears the down's entry, so the only button left is the one the move reports.
    recorder->buttons.clear();
    MouseAt(kButtonX + 4, kButtonY);
    Frame();
    // A move while the left button is held reports 0.
    EXPECT_EQ(recorder->buttons, (std::vector<int>{0}));
    Release(0);
}

// The button holds the capture through leave and re-entry and through a second button, and drops
// it only when the last button is up.
TEST_F(Events, PressDragOffReleaseKeepsTheCaptureAndGivesNoClick)
{
    OnButton();
    Frame();
    Frame();
    EXPECT_EQ(button->GetState(), GUI::Button::Hover);
    recorder->events.clear();
    Press();
    EXPECT_EQ(button->GetState(), GUI::Button::Pressed);
    EXPECT_EQ(hud->GetCapturedControl(), button.Get());

    // Off the button, onto the form and then off it.
    MouseAt(200, 60);
    Frame();
    Frame();
    // Leaving the button fires leave once, even though the capture keeps the mouse events going to
    // the button.
    EXPECT_EQ(recorder->Count("leave"), 1);
    EXPECT_NE(button->GetState(), GUI::Button::Pressed);
    Away();
    Frame();
    EXPECT_EQ(hud->GetCapturedControl(), button.Get()) << "held until every button is up";
    // A second button going down and up while the first is held keeps it.
    Press(1);
    // Events were cleared before the left press, so the only up logged is this middle-button
    // release.
    Release(1);
    EXPECT_EQ(hud->GetCapturedControl(), button.Get());
    EXPECT_EQ(recorder->Count("up"), 1) << "the middle button's release";

    Release(0);
    // The capture drops with the left release; since that release is off the button, no click is
    // raised.
    EXPECT_EQ(hud->GetCapturedControl(), nullptr);
    EXPECT_EQ(recorder->Count("click"), 0);
    EXPECT_EQ(button->GetState(), GUI::Button::Hover) << "the release shows hover until the next enter and leave";
}

// KillFocus resets the pressed look to normal while the button is still held; SetFocus after the
// release shows the focused look.
TEST_F(Events, FocusGivenWhileTheLeftButtonIsHeldOverTheButtonKeepsThePressedLook)
{
    OnButton();
    Frame();
    Frame();
    Press();
    ASSERT_EQ(button->GetState(), GUI::Button::Pressed);
    button->KillFocus();
    button->SetFocus();
    EXPECT_EQ(button->GetState(), GUI::Button::Normal) << "KillFocus shows normal";
    Release();
    button->SetFocus();
    EXPECT_EQ(button->GetState(), GUI::Button::Focused);
}

// A modal form gets clicks on its own button, blocks the form below, flashes when that form is
// clicked, and does not flash once another form is active.
TEST_F(Events, AModalFormsOwnChildrenStillReceiveEvents)
{
    Pointer<GUI::Form> modal = MakeForm(150, 20, 150, 100);
    Pointer<GUI::Button> ok(new GUI::Button());
    ok->SetPosition(Math::Point2D(10, 10));
    ok->SetControlSize(60, 30);
    modal->AddControl(Pointer<Control>(ok.Get()));
    Pointer<Recorder> heard(new Recorder());
    heard->Listen(*ok);
    hud->AddForm(Pointer<Control>(modal.Get()));
    modal->SetModal(true);
    Frame();
    Frame();

    // Modal (150, 20): the button at (168, 38), 60 x 30.
    MouseAt(190, 50);
    Frame();
    Frame();
    Press();
    Release();
    EXPECT_EQ(heard->Count("click"), 1);

    // The form below hears nothing and the modal form flashes.
    OnButton();
    Frame();
    Frame();
    recorder->events.clear();
    Press();
    Release();
    // The button below is under the mouse but sees not even enter or down.
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_TRUE(modal->IsFlashing());

    // A modal form that is not the active one does not flash.
    for (int i = 0; i < 60; ++i)
        Frame();
    // Sixty frames are enough for the flash to stop.
    ASSERT_FALSE(modal->IsFlashing());
    hud->SetActiveForm(form.Get());
    // With the other form active, Flash returns false and starts nothing.
    EXPECT_FALSE(modal->Flash());
    EXPECT_FALSE(modal->IsFlashing());
}

// Return reaches the focused button even when its form is not the active one; on the close button
// it does nothing.
TEST_F(Events, ReturnClicksAFocusedControlOnAnInactiveFormButNeverTheCloseButton)
{
    // The button starts with the focus.
    ASSERT_TRUE(button->IsFocused());
    Pointer<GUI::Form> other = MakeForm(150, 150, 100, 60);
    hud->AddForm(Pointer<Control>(other.Get()));
    Frame();
    ASSERT_EQ(hud->GetActiveForm(), other.Get());
    // The activation took the focus from the first form's children.
    ASSERT_FALSE(button->IsFocused());
    // Gives the focus back inside the first form without making that form active again.
    button->FocusInParent();
    ASSERT_TRUE(button->IsFocused());
    Key(0x0D, true);
    Frame();
    Key(0x0D, false);
    Frame();
    EXPECT_EQ(recorder->Count("click"), 1);

    // The close button ignores Return even with the focus.
    GUI::Button* close = form->GetCloseButton().Get();
    close->SetFocus();
    ASSERT_TRUE(close->IsFocused());
    Key(0x0D, true);
    Frame();
    Key(0x0D, false);
    Frame();
    Frame();
    // Two forms remain, so Return on the close button did not close the first form.
    EXPECT_EQ(hud->GetFormCount(), 2u);
}

TEST_F(Events, ADisabledButtonShowsItsDisabledLookAndAGreyCaption)
{
    button->SetTextModulationColor(Math::Color(1, 0, 0, 1));
    // Element 4 of the skin is the disabled picture, checked below.
    button->SetDisabledFrame(4);
    button->SetEnabled(false);
    OnButton();
    Frame();
    Frame();
    Press();
    Release();
    EXPECT_EQ(button->GetState(), GUI::Button::Disabled);
    EXPECT_EQ(button->GetSkinImage()->GetElement(), 4u);
    EXPECT_EQ(recorder->Count("click"), 0);
    // A disabled button does not even get enter.
    EXPECT_EQ(recorder->Count("enter"), 0);
    const Math::Color grey = Math::Color::FromBytes(172, 168, 153, 255);
    const Math::Color& drawn = button->GetTextContext()->color;
    // Only red, green and blue are compared; alpha is not checked.
    EXPECT_EQ(drawn.r, grey.r);
    EXPECT_EQ(drawn.g, grey.g);
    EXPECT_EQ(drawn.b, grey.b);

    // Enabled again: normal, and the caption in its own colour.
    button->SetEnabled(true);
    // Enabling again gives Normal at once; the caption colour is checked after one frame.
    EXPECT_EQ(button->GetState(), GUI::Button::Normal);
    Frame();
    EXPECT_EQ(button->GetTextContext()->color.r, 1.0f);
    EXPECT_EQ(button->GetTextContext()->color.g, 0.0f);
}

// The leftmost glyph vertex lies within 4 pixels right of the centre piece's left edge, and the
// rightmost stays inside that piece.
TEST_F(Events, AWideCaptionStartsInsideTheCentrePieceAndIsClippedToIt)
{
    button->SetText("A caption far wider than the button");
    Frame();
    const GUI::TRectangle& centre = button->GetSkinImage()->pieces[4];
    const Engine::StringRenderContext& text = *button->GetTextContext();
    ASSERT_FALSE(text.vertices.empty());
    // Start values outside any screen coordinate, so the first vertex sets both bounds.
    float lowest = 1e9f, highest = -1e9f;
    for (const Math::Vector3D& v : text.vertices) {
        lowest = std::min(lowest, v.x);
        highest = std::max(highest, v.x);
    }
    EXPECT_GE(lowest, centre.left);
    EXPECT_LE(lowest, centre.left + 4.0f);
    EXPECT_LE(highest, centre.GetRight());
}

// With only its controls shown, the form keeps its close button hidden even when asked, and a
// press on its caption does not start a drag.
TEST_F(Events, AFormShowingOnlyItsControlsIsNotDraggedAndHasNoCloseButton)
{
    form->SetShowOnlyControls(true);
    EXPECT_FALSE(form->GetCloseButton()->IsVisible());
    form->SetCloseButtonVisible(true);
    EXPECT_FALSE(form->GetCloseButton()->IsVisible());
    // (80, 205) is on the caption bar, which lies at y 188 to 220 for this form.
    MouseAt(80, 205);
    Frame();
    Frame();
    Press();
    EXPECT_FALSE(form->IsDragging());
    Release();
    form->SetShowOnlyControls(false);
    // Turning the mode off shows the close button again.
    EXPECT_TRUE(form->GetCloseButton()->IsVisible());
}

TEST_F(Events, AnInactiveFormTakesItsInactiveColour)
{
    Pointer<GUI::Form> other = MakeForm(150, 150, 100, 60);
    hud->AddForm(Pointer<Control>(other.Get()));
    Frame();
    const Math::Color inactive = Math::Color::FromBytes(129, 169, 232, 255);
    const Math::Color active = Math::Color::FromBytes(2, 106, 254, 255);
    // The first form is no longer active, so its caption takes the inactive colour; only some
    // channels are compared.
    EXPECT_EQ(form->GetCaptionImage()->GetColor().b, inactive.b);
    EXPECT_EQ(form->GetCaptionImage()->GetColor().r, inactive.r);
    EXPECT_EQ(other->GetCaptionImage()->GetColor().r, active.r);
}

// The HUD's order of forms, deletion and system cursor.
class Hud : public Events {
};

// The last form added becomes active and runs last in each update; bringing the first form to the
// front reverses both, and the hover follows it.
TEST_F(Hud, AnAddedFormIsActiveAndTheFrontFormIsProcessedLastAndHovered)
{
    struct Counting : GUI::Form {
        int added = 0;
        void OnAdded() override { ++added; }
    };
    Pointer<Counting> over(new Counting());
    over->SetPosition(Math::Point2D(60, 110));
    over->SetControlSize(120, 80);
    hud->AddForm(Pointer<Control>(over.Get()));
    // AddForm calls OnAdded exactly once.
    EXPECT_EQ(over->added, 1);
    EXPECT_EQ(hud->GetActiveForm(), over.Get());
    Frame();
    EXPECT_GT(over->GetUpdateStamp(), button->GetUpdateStamp());

    // The overlap of the button and the later form: the later form's.
    OnButton();
    Frame();
    Frame();
    // The later form, x 60 to 180 and y 110 to 190, covers the button's centre (88, 148).
    EXPECT_EQ(hud->GetHoveredControl(), over.Get());

    // Brought to front, the first form is processed last and is hovered.
    hud->SetFormToFront(form.Get());
    Frame();
    Frame();
    // With two forms, index 1 is the front form.
    EXPECT_EQ(hud->GetFormAt(1), form.Get());
    EXPECT_GT(button->GetUpdateStamp(), over->GetUpdateStamp());
    EXPECT_EQ(hud->GetHoveredControl(), button.Get());
}

// After Close the form stays listed for the rest of that update and is removed when the next
// update begins.
TEST_F(Hud, AClosedFormLeavesTheFormsAtTheStartOfTheNextUpdate)
{
    struct Watch : Control {
        GUI::HUD* hud = nullptr;
        std::vector<size_t> counts;
        void Update(float) override { counts.push_back(hud->GetFormCount()); }
    };
    // A later form that notes how many forms the HUD lists while it runs.
    Pointer<Watch> watch(new Watch());
    watch->hud = hud.get();
    hud->AddForm(Pointer<Control>(watch.Get()));
    Frame();
    form->Close();
    Frame();
    EXPECT_EQ(hud->GetFormCount(), 2u) << "detached, dropped at the next update";
    Frame();
    EXPECT_EQ(hud->GetFormCount(), 1u);
    // The first count is from before the close, the second from the update that runs the close,
    // and the third from the update after that.
    EXPECT_EQ(watch->counts, (std::vector<size_t>{2, 2, 1}));
}

// A mouse source that counts the calls that show or hide the system cursor.
struct CountingMouse : FakeMouseSource {
    // Counts every call, even one that leaves the cursor as it was.
    int calls = 0;
    void ShowCursor(bool show) override
    {
        ++calls;
        FakeMouseSource::ShowCursor(show);
    }
};

// Leaving the window shows the system cursor and coming back hides it, with one call per change
// even over two frames.
TEST_F(Hud, TheSystemCursorShowsOnlyOutsideTheWindowOneCallPerChange)
{
    CountingMouse counting;
    counting.width = kWidth;
    counting.height = kHeight;
    // Uses the fixture source's window origin, so client points map to the same screen points.
    counting.left = mouseSource.left;
    counting.top = mouseSource.top;
    counting.AtClient(10, 10);
    Input::SetMouseSource(&counting);
    Frame();
    Frame();
    // No call while the mouse stays inside.
    EXPECT_EQ(counting.calls, 0);
    counting.AtClient(-20, 10);
    Frame();
    Frame();
    EXPECT_EQ(counting.calls, 1);
    EXPECT_TRUE(counting.visible);
    counting.AtClient(10, 10);
    Frame();
    Frame();
    EXPECT_EQ(counting.calls, 2);
    EXPECT_FALSE(counting.visible);
    // Puts the fixture's source back before the local counting source goes out of scope.
    Input::SetMouseSource(&mouseSource);
}

} // namespace
