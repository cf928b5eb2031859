// A form with a button and a radio group, drawn from the generated skins
// and driven by an injected mouse and keyboard through the HUD.
#include "Gui_TestSupport.h"

#include "gui/Gui_Button.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_Paths.h"
#include "gui/Gui_RadioButton.h"
#include "renderer/Renderer_ImageDecoding.h"

namespace {

using Core::Pointer;
using GUI::Control;
using GuiTest::GuiFixture;
using GuiTest::Near;

struct Listener : Control {
    int clicks = 0;
    void OnClicked(Control*) { ++clicks; }
};

// Colour at the centre of a skin element, read from the generated texture.
std::vector<int> ElementCentre(const char* skin, int element)
{
    Renderer::DecodedImage image;
    const Core::String path = GUI::GetSkinPath(skin) + ".png";
    if (!Renderer::DecodeImageFile(path.c_str(), image))
        return {-1, -1, -1};
    // The button skin is a grid of 64 x 32 elements, two to a row, from the top.
    const int x = (element % 2) * 64 + 32;
    const int y = (element / 2) * 32 + 16;
    const uint8_t* p = &image.pixels[static_cast<size_t>(y * image.width + x) * 4];
    return {p[0], p[1], p[2]};
}

class FormUse : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        MakeHUD();
        form = new GUI::Form();
        form->SetPosition(Math::Point2D(20, 20));
        form->SetControlSize(280, 200);
        form->SetText("Settings");
        button = new GUI::Button();
        button->SetPosition(Math::Point2D(10, 100));
        button->SetControlSize(100, 40);
        button->SetText("OK");
        form->AddControl(Pointer<Control>(button.Get()));
        for (int i = 0; i < 3; ++i) {
            radios[i] = new GUI::RadioButton();
            radios[i]->SetPosition(Math::Point2D(10.0f + 30.0f * static_cast<float>(i), 20));
            form->AddControl(Pointer<Control>(radios[i].Get()));
        }
        listener = new Listener();
        Control::AddHandler(button->onClick, listener.Get(), &Listener::OnClicked);
        hud->AddForm(Pointer<Control>(form.Get()));
        Away();
        Frame();
        Frame();
    }

    // The mouse where no control lies.
    void Away() { MouseAt(kWidth - 5, 5); }

    void Click(int x, int y)
    {
        MouseAt(x, y);
        Frame();
        Frame();
        Hold(0, true);
        Frame();
        Hold(0, false);
        Frame();
    }

    // Button: absolute (38, 128) size 100 x 40, its centre (88, 148).
    static constexpr int kButtonX = 88;
    static constexpr int kButtonY = 148;

    Pointer<GUI::Form> form;
    Pointer<GUI::Button> button;
    Pointer<GUI::RadioButton> radios[3];
    Pointer<Listener> listener;
};

TEST_F(FormUse, TheButtonShowsItsIdleHoverAndPressedElements)
{
    // Left of the caption, in the centre piece (which is one colour across).
    // At rest the button holds the focus: its focused element.
    const int x = kButtonX - 30;
    EXPECT_EQ(button->GetState(), GUI::Button::Focused);
    EXPECT_TRUE(Near(At(x, kButtonY), ElementCentre("DefaultButtonSkin", 3))) << "idle";

    // Over the button, with the cursor picture off the sampled pixel.
    MouseAt(kButtonX + 30, kButtonY + 2);
    Frame();
    Frame();
    EXPECT_EQ(button->GetState(), GUI::Button::Hover);
    EXPECT_TRUE(Near(At(x, kButtonY), ElementCentre("DefaultButtonSkin", 2))) << "hover";

    Hold(0, true);
    Frame();
    EXPECT_EQ(button->GetState(), GUI::Button::Pressed);
    EXPECT_TRUE(Near(At(x, kButtonY), ElementCentre("DefaultButtonSkin", 1))) << "pressed";

    Hold(0, false);
    Frame();
    EXPECT_EQ(button->GetState(), GUI::Button::Hover);
    EXPECT_EQ(listener->clicks, 1);

    // The caption is drawn over the picture, in the button's centre.
    EXPECT_FALSE(Near(At(kButtonX, kButtonY), ElementCentre("DefaultButtonSkin", 2), 40));
}

TEST_F(FormUse, AClickInsideRaisesTheHandlerOnceAndOneOutsideDoesNot)
{
    Click(kButtonX, kButtonY);
    EXPECT_EQ(listener->clicks, 1);
    Frame();
    Frame();
    EXPECT_EQ(listener->clicks, 1);

    Click(200, 60);  // on the form, off the button
    Click(kWidth - 5, 5);  // off the form
    EXPECT_EQ(listener->clicks, 1);

    // Pressed on the button, dragged off and released: no click.
    MouseAt(kButtonX, kButtonY);
    Frame();
    Frame();
    Hold(0, true);
    Frame();
    MouseAt(200, 60);
    Frame();
    Frame();
    Hold(0, false);
    Frame();
    EXPECT_EQ(listener->clicks, 1);
}

TEST_F(FormUse, RadioGroupKeepsOneChecked)
{
    EXPECT_TRUE(radios[0]->GetChecked());
    const std::vector<int> checkedLook = At(44, 54);
    const std::vector<int> uncheckedLook = At(74, 54);
    EXPECT_FALSE(Near(checkedLook, uncheckedLook, 40)) << "the dot shows";

    Click(74, 54);
    EXPECT_FALSE(radios[0]->GetChecked());
    EXPECT_TRUE(radios[1]->GetChecked());
    EXPECT_FALSE(radios[2]->GetChecked());
    Away();
    Frame();
    Frame();
    EXPECT_TRUE(Near(At(74, 54), checkedLook, 12));
    EXPECT_TRUE(Near(At(44, 54), uncheckedLook, 12));
}

TEST_F(FormUse, DraggingTheCaptionMovesTheForm)
{
    // The caption bar spans y 188 to 220; the close button sits at its right.
    MouseAt(80, 205);
    Frame();
    Frame();
    Hold(0, true);
    Frame();
    ASSERT_TRUE(form->IsDragging());
    MouseAt(95, 195);
    Frame();
    MouseAt(100, 190);
    Frame();
    EXPECT_EQ(form->GetPosition().x, 40.0f);
    EXPECT_EQ(form->GetPosition().y, 5.0f);
    Hold(0, false);
    Frame();
    EXPECT_FALSE(form->IsDragging());
    // The button went with it.
    EXPECT_EQ(button->GetScreenRectangle().left, 58.0f);

    // A press on the client area drags nothing.
    MouseAt(200, 60);
    Frame();
    Frame();
    Hold(0, true);
    Frame();
    EXPECT_FALSE(form->IsDragging());
    Hold(0, false);
    Frame();
}

TEST_F(FormUse, AModalFormBlocksTheOneBelow)
{
    Pointer<GUI::Form> modal(new GUI::Form());
    modal->SetPosition(Math::Point2D(200, 20));
    modal->SetControlSize(100, 100);
    hud->AddForm(Pointer<Control>(modal.Get()));
    modal->SetModal(true);
    Frame();
    Frame();

    Click(kButtonX, kButtonY);
    EXPECT_EQ(listener->clicks, 0);
    EXPECT_NE(button->GetState(), GUI::Button::Pressed);
    EXPECT_TRUE(modal->IsFlashing());
    EXPECT_EQ(hud->GetActiveForm(), modal.Get());

    // The flash runs out; closing the modal form frees the one below.
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_FALSE(modal->IsFlashing());
    modal->SetModal(false);
    Click(kButtonX, kButtonY);
    EXPECT_EQ(listener->clicks, 1);
}

TEST_F(FormUse, TheCloseButtonClosesTheForm)
{
    // Form at (20, 20) of 280 x 200: the 20-pixel close button ends 2 pixels
    // inside the upper-right corner.
    Click(287, 207);
    Frame();
    EXPECT_EQ(hud->GetFormCount(), 0u);
    EXPECT_TRUE(hud->GetRegisteredControls().empty());
}

TEST_F(FormUse, TheCursorIsDrawnWithItsHotSpotAtTheMouse)
{
    // Off every form: the HUD's arrow, its tip at the mouse point.
    MouseAt(200, 10 + 90);
    hud->Clear();
    Frame();
    Frame();
    // Inside the arrow, a little below and right of the tip: white.
    EXPECT_TRUE(Near(At(205, 88), {255, 255, 255}, 20));
    // Right of the arrow's slanted edge, still inside its 32-pixel square.
    EXPECT_TRUE(Near(At(228, 95), {0, 0, 0}, 20));
    // Above the mouse point nothing is drawn.
    EXPECT_TRUE(Near(At(205, 104), {0, 0, 0}, 20));

    // Switched off, with nothing under the mouse: no cursor.
    hud->ShowCursor(false);
    Frame();
    Frame();
    EXPECT_TRUE(Near(At(205, 88), {0, 0, 0}, 20));
}

TEST_F(FormUse, ReturnClicksTheFocusedButtonAndTabMovesTheFocus)
{
    ASSERT_TRUE(button->IsFocused());
    Key(0x0D, true);
    Frame();
    Key(0x0D, false);
    Frame();
    EXPECT_EQ(listener->clicks, 1);

    Key(0x09, true);
    Frame();
    Key(0x09, false);
    Frame();
    EXPECT_FALSE(button->IsFocused());
    EXPECT_TRUE(radios[0]->IsFocused() || radios[1]->IsFocused() || radios[2]->IsFocused());
}

} // namespace
