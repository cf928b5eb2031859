// The control tree, focus, handlers and radio groups, without drawing: the
// HUD runs with no renderer and no input devices.
#include <gtest/gtest.h>

#include "gui/Gui_Button.h"
#include "gui/Gui_Control.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_GuiImage.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_Paths.h"
#include "gui/Gui_RadioButton.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using Core::Pointer;
using GUI::Control;

// Counts calls to two separate member handlers, so a test can tell which registrations ran and how
// often; it derives from Control so it can be a handler target.
struct Listener : Control {
    int calls = 0;
    int others = 0;
    void OnEvent(Control*) { ++calls; }
    void OnOther(Control*) { ++others; }
};

// Each test gets a new HUD in SetUp, made before any control in the test body, and deleted in
// TearDown.
class ControlTree : public ::testing::Test {
protected:
    void SetUp() override { hud.reset(new GUI::HUD()); }
    void TearDown() override { hud.reset(); }

    // Builds a bare control at (x, y) with size w by h; with no arguments it is 10 by 10 at the
    // origin.
    static Pointer<Control> Plain(float x = 0, float y = 0, float w = 10, float h = 10)
    {
        return Pointer<Control>(new Control(Math::Point2D(x, y), Math::Point2D(w, h)));
    }

    std::unique_ptr<GUI::HUD> hud;
};

TEST_F(ControlTree, NewChildrenSortDirectlyAfterTheFirstInTabOrder)
{
    Pointer<Control> root = Plain();
    Pointer<Control> a = Plain(), b = Plain(), c = Plain();
    root->AddControl(a);
    root->AddControl(b);
    root->AddControl(c);
    // Each child after the first goes in directly after the first, pushing the earlier ones back:
    // adding a, b, c gives a, c, b.
    const auto& order = root->GetTabOrder();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], a);
    EXPECT_EQ(order[1], c);
    EXPECT_EQ(order[2], b);
    // Tab indices are renumbered on each insertion, so each one equals its position in the order.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(order[static_cast<size_t>(i)]->GetTabIndex(), i);
}

TEST_F(ControlTree, AddControlRefusesLoopsAndSecondParents)
{
    Pointer<Control> root = Plain(), child = Plain(), grandchild = Plain(), other = Plain();
    ASSERT_TRUE(root->AddControl(child));
    ASSERT_TRUE(child->AddControl(grandchild));
    // A null pointer is refused.
    EXPECT_FALSE(root->AddControl(Pointer<Control>()));
    EXPECT_FALSE(root->AddControl(root));        // itself
    // Root is the grandchild's grandparent, so accepting it would close the loop root, child,
    // grandchild, root.
    EXPECT_FALSE(grandchild->AddControl(root));  // an ancestor
    // The child is the grandchild's parent, so this is an ancestor too.
    EXPECT_FALSE(grandchild->AddControl(child));
    EXPECT_FALSE(other->AddControl(child));      // already has a parent
    EXPECT_FALSE(root->AddControl(child));       // already listed
    EXPECT_EQ(root->GetChildCount(), 1);
    EXPECT_EQ(grandchild->GetChildCount(), 0);
    EXPECT_EQ(child->GetParent(), root.Get());
    // The layout pass walks the children recursively, so a loop in the tree would keep it from
    // returning.
    root->UpdateLayout();  // terminates: the tree stayed a tree

    // A form already in the HUD cannot become a child, nor be added twice.
    Pointer<Control> form = Plain();
    EXPECT_TRUE(hud->AddForm(form));
    EXPECT_FALSE(hud->AddForm(form));
    // The child already has root as its parent, so it cannot also be a top-level form.
    EXPECT_FALSE(hud->AddForm(child));
    // A control registered as a form is refused as a child.
    EXPECT_FALSE(root->AddControl(form));
    EXPECT_EQ(hud->GetFormCount(), 1u);
}

// A form added again after Clear brings its whole tree back into the HUD's
// registry, once each.
TEST_F(ControlTree, AFormAddedAfterClearRegistersItsWholeTree)
{
    Pointer<Control> form = Plain(), child = Plain(), grandchild = Plain();
    form->AddControl(child);
    child->AddControl(grandchild);
    // The second round adds the same unchanged tree after Clear, so registration must walk the
    // whole tree again rather than stop at the form.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(hud->AddForm(form)) << round;
        std::vector<Control*> registered = hud->GetRegisteredControls();
        // Sorted because only the set matters, not the order; equal sorted vectors of three
        // entries also prove that no control is listed twice.
        std::sort(registered.begin(), registered.end());
        std::vector<Control*> tree = {form.Get(), child.Get(), grandchild.Get()};
        std::sort(tree.begin(), tree.end());
        EXPECT_EQ(registered, tree) << round;
        hud->Clear();
    }
}

// A second HUD made and deleted hands the globals back to the first, which
// still lives: controls released later leave its registry. The controls'
// host is the current HUD throughout, also when an older one goes first.
TEST_F(ControlTree, ASecondHUDGoingLeavesTheFirstOneItsGlobals)
{
    Pointer<Control> form = Plain(), child = Plain();
    form->AddControl(child);
    hud->AddForm(form);
    // Checks that the HUD global and the control host global both name the same HUD; the cast is
    // needed because the HUD is compared through its ControlHost base.
    auto current = [](GUI::HUD* expected, const char* state) {
        EXPECT_EQ(GUI::HUD::Instance(), expected) << state;
        EXPECT_EQ(GUI::ControlHost::Instance(), static_cast<GUI::ControlHost*>(expected)) << state;
    };
    current(hud.get(), "one HUD");
    std::unique_ptr<GUI::HUD> second(new GUI::HUD());
    current(second.get(), "a second one made");
    std::unique_ptr<GUI::HUD> third(new GUI::HUD());
    // The middle HUD goes while a newer one lives: the current HUD must stay the newest.
    second.reset();
    current(third.get(), "an older one gone before the newest");
    // With both later HUDs gone, the first one must be current again.
    third.reset();
    current(hud.get(), "back to the first");
    // The graphics and cursor manager globals must also point back at the first HUD's own objects.
    EXPECT_EQ(GUI::Graphics::Instance(), &hud->GetGraphics());
    EXPECT_EQ(GUI::CursorManager::Instance(), hud->GetCursorManager().Get());
    // Kept raw only to compare addresses after the control is released; it is never dereferenced
    // again.
    Control* gone = child.Get();
    child->DestroyNow();
    child.Reset();
    const std::vector<Control*>& registered = hud->GetRegisteredControls();
    EXPECT_EQ(std::find(registered.begin(), registered.end(), gone), registered.end());
}

TEST_F(ControlTree, OpacityIsClampedAndCombinesWithTheParents)
{
    Pointer<Control> root = Plain(), child = Plain();
    root->AddControl(child);
    // Own opacity is stored clamped to 0..1, and absolute opacity is the parent's times the
    // child's own, so 0.5 and 0.5 give 0.25.
    const struct {
        float parent, own, ownStored, absolute;
    } cases[] = {{1.0f, 1.4f, 1.0f, 1.0f}, {1.0f, -0.2f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f, 0.25f},
                 {1.0f, 0.5f, 0.5f, 0.5f}};
    for (const auto& c : cases) {
        root->SetOpacity(c.parent);
        child->SetOpacity(c.own);
        EXPECT_FLOAT_EQ(child->GetOpacity(), c.ownStored);
        EXPECT_FLOAT_EQ(child->GetAbsoluteOpacity(), c.absolute);
    }
}

TEST_F(ControlTree, HidingOrDisablingTheFocusedChildMovesTheFocusOn)
{
    Pointer<Control> root = Plain();
    Pointer<Control> a = Plain(), b = Plain();
    root->AddControl(a);
    root->AddControl(b);
    // a is first in tab order, so it takes the focus, and the HUD records it.
    root->FocusFirstControl();
    ASSERT_TRUE(a->IsFocused());
    ASSERT_EQ(hud->GetFocusedControl(), a.Get());

    b->SetEnabled(false);  // not focused: nothing moves
    EXPECT_TRUE(a->IsFocused());
    b->SetEnabled(true);

    // Hiding the focused control hands the focus to the next candidate, b, both on the control and
    // in the HUD.
    a->SetVisible(false);
    EXPECT_TRUE(b->IsFocused());
    EXPECT_FALSE(a->IsFocused());
    EXPECT_EQ(hud->GetFocusedControl(), b.Get());

    a->SetVisible(true);
    // Disabling the now focused b sends the focus back to a, the only visible and enabled sibling.
    b->SetEnabled(false);
    EXPECT_TRUE(a->IsFocused());

    // The only candidate: tabbing leaves the focus where it is.
    root->TabToNextControl();
    EXPECT_TRUE(a->IsFocused());
}

TEST_F(ControlTree, ClipModesDecideWhatClipsAndHitTests)
{
    Pointer<Control> root = Plain(0, 0, 50, 50);
    Pointer<Control> inside = Plain(10, 10, 10, 10), outside = Plain(100, 100, 10, 10),
                     unclipped = Plain(100, 100, 10, 10);
    // Clip mode 0 lets this child ignore its parent's bounds.
    unclipped->SetClipMode(0);
    root->AddControl(inside);
    root->AddControl(outside);
    root->AddControl(unclipped);
    // The layout pass computes the visible rectangles: inside lies wholly within the 50 by 50
    // root, outside at (100, 100) lies beyond it and gets an empty rectangle, and unclipped keeps
    // its own full rectangle.
    root->UpdateLayout();
    EXPECT_EQ(inside->GetVisibleRectangle(), GUI::NRectangle(10, 10, 10, 10));
    EXPECT_EQ(outside->GetVisibleRectangle(), GUI::NRectangle());
    EXPECT_EQ(unclipped->GetVisibleRectangle(), GUI::NRectangle(100, 100, 10, 10));
}

TEST_F(ControlTree, HandlersRunOncePerRegistrationAndNeverForAGoneTarget)
{
    Pointer<GUI::Button> button(new GUI::Button());
    Pointer<Listener> listener(new Listener());
    // The same target and method registered twice count once, while a different method on the same
    // target counts separately, so the list holds two entries.
    Control::AddHandler(button->onClick, listener.Get(), &Listener::OnEvent);
    Control::AddHandler(button->onClick, listener.Get(), &Listener::OnEvent);
    Control::AddHandler(button->onClick, listener.Get(), &Listener::OnOther);
    EXPECT_EQ(button->onClick.size(), 2u);
    button->OnClick();
    EXPECT_EQ(listener->calls, 1);
    EXPECT_EQ(listener->others, 1);

    // The target goes while the button keeps its handlers: clicking must
    // not reach the freed object.
    listener.Reset();
    button->OnClick();
    SUCCEED();
}

TEST_F(ControlTree, NeitherKindOfHandlerRunsOnceItsTargetsLifeHasEnded)
{
    // A target whose life token can end while its memory stays valid, so a
    // handler that still ran would be counted rather than touch freed memory.
    struct Expiring : Control {
        std::shared_ptr<int> token = std::make_shared<int>(0);
        int calls = 0;
        std::weak_ptr<int> GetLifeToken() const { return token; }
        void OnEvent(Control*) { ++calls; }
        void OnMouse(Control*, GUI::MouseEventArgs*) { ++calls; }
    };
    // One case per kind of handler: a plain event on onClick and a mouse event with arguments on
    // onMouseUp.
    const struct {
        const char* name;
        void (*add)(GUI::Button&, Expiring&);
        void (*fire)(GUI::Button&);
    } cases[] = {
        {"click", [](GUI::Button& b, Expiring& t) { Control::AddHandler(b.onClick, &t, &Expiring::OnEvent); },
         [](GUI::Button& b) { b.OnClick(); }},
        {"mouse up",
         [](GUI::Button& b, Expiring& t) { Control::AddHandler(b.onMouseUp, &t, &Expiring::OnMouse); },
         [](GUI::Button& b) {
             GUI::MouseEventArgs args{0, 0, 0, 1.0f, 1.0f};
             b.OnMouseUp(&args);
         }},
    };
    for (const auto& c : cases) {
        Pointer<GUI::Button> button(new GUI::Button());
        Pointer<Expiring> target(new Expiring());
        c.add(*button, *target);
        c.fire(*button);
        EXPECT_EQ(target->calls, 1) << c.name;
        // The object is still alive but its token has expired; firing again must leave the count
        // at 1.
        target->token.reset();
        c.fire(*button);
        EXPECT_EQ(target->calls, 1) << c.name;
    }
}

TEST_F(ControlTree, DisabledButtonsIgnoreClicks)
{
    Pointer<GUI::Button> button(new GUI::Button());
    Pointer<Listener> listener(new Listener());
    Control::AddHandler(button->onClick, listener.Get(), &Listener::OnEvent);
    // Disabling sets the Disabled state; the click and the mouse entry that follow must neither
    // reach the handler nor change that state.
    button->SetEnabled(false);
    EXPECT_EQ(button->GetState(), GUI::Button::Disabled);
    button->OnClick();
    button->OnMouseEnter();
    EXPECT_EQ(listener->calls, 0);
    EXPECT_EQ(button->GetState(), GUI::Button::Disabled);
}

TEST_F(ControlTree, TheFirstFrameChecksTheFirstEnabledRadioButtonOfEachGroup)
{
    Pointer<Control> root = Plain(0, 0, 100, 100);
    Pointer<Listener> listener(new Listener());
    Pointer<GUI::RadioButton> radios[3];
    for (auto& radio : radios) {
        radio = new GUI::RadioButton();
        Control::AddHandler(radio->onChecked, listener.Get(), &Listener::OnEvent);
        root->AddControl(radio);
    }
    // The first radio is disabled, so the first frame must pass over it.
    radios[0]->SetEnabled(false);
    hud->AddForm(root);
    // The first frame checks the first enabled radio of the group, radios[1], firing onChecked
    // once.
    hud->Update(0.0f);
    EXPECT_FALSE(radios[0]->GetChecked());
    EXPECT_TRUE(radios[1]->GetChecked());
    EXPECT_FALSE(radios[2]->GetChecked());
    EXPECT_EQ(listener->calls, 1);

    // Checking another unchecks the rest without events for them.
    radios[2]->SetChecked(true);
    EXPECT_FALSE(radios[1]->GetChecked());
    EXPECT_EQ(listener->calls, 2);
    // Checking the checked one again fires nothing.
    radios[2]->SetChecked(true);
    radios[2]->OnClick();
    EXPECT_EQ(listener->calls, 2);
}

TEST_F(ControlTree, AFormAndItsChildDestroyedInOneFrameAreFreedOnce)
{
    Pointer<GUI::Form> form(new GUI::Form());
    Pointer<Control> child = Plain();
    child->SetTabStop(false);  // held by nothing but the form's children
    form->AddControl(child);
    hud->AddForm(Pointer<Control>(form.Get()));
    Control* rawChild = child.Get();
    // After this reset, the form's child list holds the child's last reference.
    child.Reset();
    hud->Update(0.0f);
    // Form first, then its child: detaching the form releases the child,
    // which the queue must still hold when its own turn comes.
    form->Destroy();
    rawChild->Destroy();
    form.Reset();
    // This update works through the destroy queue: nothing may be left pending, which means both
    // the form and its child were handled there once each.
    hud->Update(0.0f);
    EXPECT_EQ(hud->GetPendingDeleteCount(), 0u);
    hud->Update(0.0f);
    EXPECT_EQ(hud->GetFormCount(), 0u);
    EXPECT_TRUE(hud->GetRegisteredControls().empty());
}

TEST_F(ControlTree, ClearLeavesNothingBehind)
{
    Pointer<GUI::Form> form(new GUI::Form());
    hud->AddForm(Pointer<Control>(form.Get()));
    // One update first, so Clear runs against a form the HUD has already processed; afterwards
    // every form, registry entry and active, focused, hovered or captured pointer must be gone.
    hud->Update(0.0f);
    hud->Clear();
    EXPECT_EQ(hud->GetFormCount(), 0u);
    EXPECT_TRUE(hud->GetRegisteredControls().empty());
    EXPECT_EQ(hud->GetActiveForm(), nullptr);
    EXPECT_EQ(hud->GetFocusedControl(), nullptr);
    EXPECT_EQ(hud->GetHoveredControl(), nullptr);
    EXPECT_EQ(hud->GetCapturedControl(), nullptr);
}

TEST_F(ControlTree, CloseButtonSizeFollowsTheCaptionHeightWithinItsClamp)
{
    Pointer<GUI::Form> form(new GUI::Form());
    const struct {
        float caption, side;
    } cases[] = {{40, 20}, {3, 2}, {12, 10}, {32, 20}};
    for (const auto& c : cases) {
        form->SetCaptionHeight(c.caption);
        EXPECT_EQ(form->GetCloseButton()->GetWidth(), c.side) << c.caption;
        EXPECT_EQ(form->GetCloseButton()->GetHeight(), c.side) << c.caption;
    }
}

TEST_F(ControlTree, ASecondModalFormTakesOverAndClearingAnotherChangesNothingElse)
{
    Pointer<GUI::Form> a(new GUI::Form()), b(new GUI::Form());
    hud->AddForm(Pointer<Control>(a.Get()));
    hud->AddForm(Pointer<Control>(b.Get()));
    a->SetModal(true);
    EXPECT_EQ(hud->GetModalForm(), a.Get());
    // Making b modal clears a's flag and makes b both the HUD's modal form and its active form.
    b->SetModal(true);
    EXPECT_FALSE(a->GetModal());
    EXPECT_EQ(hud->GetModalForm(), b.Get());
    EXPECT_EQ(hud->GetActiveForm(), b.Get());
    a->SetModal(true);
    b->SetModal(false);  // no longer the HUD's modal form: only its own flag
    EXPECT_EQ(hud->GetModalForm(), a.Get());
}

TEST_F(ControlTree, ASkinWithoutATextureSizeGetsFiniteTextureCoordinates)
{
    // No renderer here, so the texture cannot load and has no size.
    Pointer<GUI::GuiImage> image(
        new GUI::GuiImage(GUI::GetSkinPath("DefaultButtonSkin"), Math::Point2D(100, 40)));
    // Elements still come from the skin table although the texture has no size; the check catches
    // coordinates left infinite or NaN by that zero size.
    ASSERT_GT(image->GetElementCount(), 0u);
    for (const GUI::TRectangle& piece : image->pieces) {
        for (const Math::Point2D& uv : piece.texCoords) {
            EXPECT_TRUE(std::isfinite(uv.x));
            EXPECT_TRUE(std::isfinite(uv.y));
        }
    }
}

} // namespace
