/*
 * Implements a push button that draws a skin image, a centred caption and, when it is a drop-down
 * part, an arrow. Each mouse and focus override first checks that the button and all its ancestors
 * are enabled. It then sets the state field and forwards to Control, whose per-frame input code
 * calls these overrides. Draw turns the state into a skin element through SelectStateFrame.
 * Position, visibility, colour, size and opacity changes are copied onto the skin image. Save and
 * Load handle the frame indices, state and skin in one fixed order.
 */
#include "gui/Gui_Button.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "gui/Gui_ControlHost.h"
#include "gui/Gui_Graphics.h"
#include "gui/Gui_Paths.h"
#include "input/Input_Mouse.h"

namespace GUI {

QUILL_REGISTER_CLASS(GUI::Button, "GUI::Button")

void GUI::Button::PushToScript(lua_State* state) { PushUserdata(state, this, "Button"); }

// Defaults: the Normal state shows element 0, Pressed 1, Hover 2, Focused 3 and Disabled 4.
Button::Button()
    : normalFrame(0), pressedFrame(1), hoverFrame(2), disabledFrame(4), focusedFrame(3), state(Normal)
{
    ControlHost* hud = ControlHost::Instance();
    // During a host load the skin, font and arrow are not built here; Load reads the skin from the
    // file and calls MakeArrow itself.
    if (hud && hud->IsLoading())
        return;
    SetFont("DefaultFont");
    skinName = "DefaultButtonSkin";
    // The skin starts at 75 by 25; OnResize later stretches it to the control's size.
    skinImage = new GuiImage(GetSkinPath(skinName), Math::Point2D(75.0f, 25.0f));
    skinImage->SetPosition(Math::Point2D(0.0f, 0.0f));
    state = focused ? Focused : Normal;
    MakeArrow();
}

Button::~Button()
{
    arrowDisabledTexture.Reset();
    arrowTexture.Reset();
    arrowItem.Reset();
    skinImage.Reset();
}

void Button::MakeArrow()
{
    // Both textures are loaded on every call, so Load can rebuild them after reading a saved
    // button.
    arrowTexture = Graphics::LoadTexture(GetOverlayPath("ComboDown.png"), true);
    arrowDisabledTexture = Graphics::LoadTexture(GetOverlayPath("ComboDownDisabled.png"), true);
    arrowItem = new Engine::TextRenderContext();
}

void Button::SetPosition(const Math::Point2D& point)
{
    // The base call moves the control and its children first; the skin then follows the new
    // absolute position.
    Control::SetPosition(point);
    if (skinImage)
        skinImage->SetPosition(GetAbsolutePosition());
}

void Button::SetVisible(bool value)
{
    Control::SetVisible(value);
    if (skinImage)
        skinImage->SetVisible(value);
}

void Button::SetModulationColor(const Math::Color& value)
{
    Control::SetModulationColor(value);
    if (skinImage)
        skinImage->SetColor(value);
}

void Button::OnClick()
{
    // A disabled button swallows the event, so its handlers never fire.
    if (IsEnabledInTree())
        Control::OnClick();
}

void Button::OnReservedEvent()
{
    if (IsEnabledInTree())
        Control::OnReservedEvent();
}

void Button::OnMouseClick()
{
    if (IsEnabledInTree())
        Control::OnMouseClick();
}

void Button::OnMouseDoubleClick()
{
    if (IsEnabledInTree())
        Control::OnMouseDoubleClick();
}

void Button::OnMouseHover()
{
    if (IsEnabledInTree())
        Control::OnMouseHover();
}

void Button::OnMouseMove(MouseEventArgs* args)
{
    if (IsEnabledInTree())
        Control::OnMouseMove(args);
}

void Button::OnMouseEnter()
{
    if (!IsEnabledInTree())
        return;
    // Enter and leave are reported by Control::TrackMouseInside only when no other control holds
    // the mouse.
    state = Hover;
    Control::OnMouseEnter();
}

void Button::OnMouseLeave()
{
    if (!IsEnabledInTree())
        return;
    // Leaving returns to Focused rather than Normal if the button still has focus.
    state = focused ? Focused : Normal;
    Control::OnMouseLeave();
}

void Button::OnMouseUp(MouseEventArgs* args)
{
    if (!IsEnabledInTree())
        return;
    // The release happens with the pointer still over the button, so it goes back to Hover.
    state = Hover;
    Control::OnMouseUp(args);
}

void Button::OnMouseDown(MouseEventArgs* args)
{
    if (!IsEnabledInTree())
        return;
    // The state is set before the base call, because that call focuses the button through
    // FocusInParent; SetFocus then keeps Pressed while the left button is held.
    state = Pressed;
    Control::OnMouseDown(args);
}

void Button::OnResize()
{
    if (skinImage) {
        skinImage->SetWidth(width);
        skinImage->SetHeight(height);
    }
    Control::OnResize();
}

void Button::ReloadSkin()
{
    // An existing skin image is swapped through ChangeSkin; without one, a new image is made at
    // the current size.
    if (skinImage)
        skinImage = skinImage->ChangeSkin(GetSkinPath(skinName));
    else
        skinImage = new GuiImage(GetSkinPath(skinName), Math::Point2D(width, height));
    skinImage->SetPosition(GetAbsolutePosition());
}

void Button::UpdatePosition()
{
    if (skinImage)
        skinImage->SetPosition(GetAbsolutePosition());
    Control::UpdatePosition();
}

// This is reached through SetEnabledNotify, so the button also follows changes to an ancestor's
// enabled flag.
void Button::OnEnabledChanged() { state = IsEnabledInTree() ? Normal : Disabled; }

void Button::OnOpacityChanged()
{
    if (skinImage)
        skinImage->SetOpacity(GetAbsoluteOpacity());
}

void Button::SetFocus()
{
    if (!IsEnabledInTree())
        return;
    Control::SetFocus();
    Input::Mouse* mouse = Input::GetMouse();
    // Pressing on the hovered button focuses it in mid-press; skipping Focused here keeps the
    // Pressed look set by OnMouseDown.
    if (!(IsHovered() && mouse && mouse->IsPressed(0)))
        state = Focused;
}

void Button::KillFocus()
{
    if (!IsEnabledInTree())
        return;
    Control::KillFocus();
    state = Normal;
}

void Button::SelectStateFrame()
{
    if (!skinImage)
        return;
    // The array is indexed by State, so Disabled (3) reads disabledFrame (4 by default) and
    // Focused (4) reads focusedFrame (3). A state read from a file outside 0 to 4, or a negative
    // frame, leaves the current element shown.
    const std::int32_t frames[5] = {normalFrame, pressedFrame, hoverFrame, disabledFrame, focusedFrame};
    if (state >= 0 && state < 5 && frames[state] >= 0)
        skinImage->SetElement(static_cast<unsigned int>(frames[state]));
}

void Button::Draw(float)
{
    Graphics* graphics = Graphics::Instance();
    if (!IsVisibleInTree() || !skinImage || !graphics)
        return;
    SelectStateFrame();
    // The update stamp, taken from a counter that rises for each control processed, is used as
    // depth; the caption and arrow use small offsets from it.
    skinImage->SetDepth(updateStamp);
    const NRectangle clip = GetDrawClipRectangle();
    skinImage->Draw(clip);
    const float o = GetAbsoluteOpacity();

    if (!text.empty() && font) {
        graphics->Reset();
        graphics->SetOpacity(o);
        // Skin piece 4 is the centre area, and the caption is clipped to its overlap with the
        // parent clip.
        const NRectangle& centre = skinImage->pieces[4];
        NRectangle captionClip;
        Intersect(captionClip, centre, clip);
        graphics->SetClipRectangle(captionClip);
        // A disabled caption uses a fixed colour instead of the text modulation colour.
        graphics->SetColor(IsEnabledInTree() ? textModulationColor : Math::Color::FromBytes(172, 168, 153, 255));
        graphics->SetDepth(updateStamp + 0.1f);
        const float h = font->GetLineHeight();
        float w = 0.0f;
        float extentHeight = 0.0f;
        font->GetTextExtent(text, w, extentHeight);
        // Example: a centre 60 wide with text 40 wide gives x = left + 10, then +2 = left + 12;
        // text wider than the centre starts at its left edge.
        float x = centre.left;
        if (centre.width > w)
            x += (centre.width - w) / 2.0f;
        float y = centre.bottom;
        if (centre.height > h)
            y += (centre.height - h) / 2.0f;
        x += 2.0f;
        graphics->DrawText(textContext, x, y, text, font);
        graphics->Submit(textContext);
    }

    if (dropDownPart && arrowItem) {
        graphics->Reset();
        graphics->SetOpacity(o);
        graphics->SetClipRectangle(clip);
        graphics->SetDepth(updateStamp + 0.01f);
        graphics->SetUseAlternateEffect(true);
        graphics->SetColor(modulationColor);
        const Math::Point2D a = GetAbsolutePosition();
        // The arrow side is the smallest of width, height and texture width. At 75 by 25 with a
        // 16-wide texture, s = 16 and the square sits at (x + 29.5, y + 4.5).
        float s = width < height ? width : height;
        const float arrowWidth = arrowTexture ? static_cast<float>(arrowTexture->GetWidth()) : s;
        if (arrowWidth < s)
            s = arrowWidth;
        const TRectangle r(a.x + (width - s) / 2.0f, a.y + (height - s) / 2.0f, s, s);
        graphics->DrawImage(arrowItem, r, IsEnabledInTree() ? arrowTexture : arrowDisabledTexture);
        graphics->Submit(arrowItem);
    }
}

void Button::Save(Core::File* file)
{
    // The base record comes first, then the five frames, the state and the skin; Load must read
    // them in exactly this order.
    Control::Save(file);
    *file << static_cast<int>(normalFrame) << static_cast<int>(pressedFrame) << static_cast<int>(hoverFrame)
          << static_cast<int>(disabledFrame) << static_cast<int>(focusedFrame) << static_cast<int>(state)
          << skinImage;
}

void Button::Load(Core::File* file)
{
    Control::Load(file);
    // The six ints are, in order, the five frame indices and the state.
    int frames[6] = {};
    for (int& frame : frames)
        *file >> frame;
    normalFrame = frames[0];
    pressedFrame = frames[1];
    hoverFrame = frames[2];
    disabledFrame = frames[3];
    focusedFrame = frames[4];
    state = frames[5];
    *file >> skinImage;
    MakeArrow();
}

} // namespace GUI
