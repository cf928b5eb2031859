/*
 * Implements a skinned radio button whose GuiImage shows one skin element, picked from the checked
 * flag and the current look, and is kept in step with the control's position, size, visibility,
 * colour and opacity. Mouse and focus handlers do nothing while the control or an ancestor is
 * disabled; otherwise they switch the element and pass on to Control. Checking one button unchecks
 * the other checked radio buttons under the same parent. CheckGroup is registered as the radio
 * group check.
 */
#include "gui/Gui_RadioButton.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "gui/Gui_ControlHost.h"
#include "gui/Gui_Paths.h"

namespace GUI {

QUILL_REGISTER_CLASS(GUI::RadioButton, "GUI::RadioButton")

void GUI::RadioButton::PushToScript(lua_State* state) { PushUserdata(state, this, "RadioButton"); }

namespace {

// A group without a checked member checks its first enabled one.
void CheckGroup(const std::vector<Core::Pointer<Control>>& children)
{
    std::vector<RadioButton*> group;
    for (const Core::Pointer<Control>& child : children)
        if (RadioButton* radio = dynamic_cast<RadioButton*>(child.Get()))
            group.push_back(radio);
    // A group that already has a checked member is left alone, even when that member is disabled.
    for (RadioButton* radio : group)
        if (radio->GetChecked())
            return;
    // The first enabled button in child order gets checked, which fires its onChecked handlers;
    // when none is enabled, none is checked.
    for (RadioButton* radio : group) {
        if (radio->IsEnabledInTree()) {
            radio->SetChecked(true);
            return;
        }
    }
}

} // namespace

RadioButton::RadioButton() : checked(false)
{
    SetRadioGroupCheck(&CheckGroup);
    ControlHost* hud = ControlHost::Instance();
    // While the host is loading, the skin image comes from Load instead, so the default size and
    // skin are skipped.
    if (hud && hud->IsLoading())
        return;
    width = 13.0f;
    height = 13.0f;
    skinImage = new GuiImage(GetSkinPath("DefaultRadioButtonSkin"), Math::Point2D(13.0f, 13.0f));
    skinImage->SetPosition(Math::Point2D(0.0f, 0.0f));
    ShowElement(focused ? 0 : 1, focused ? 5 : 6);
}

RadioButton::~RadioButton() { skinImage.Reset(); }

// Callers pass one look twice, unchecked and the checked index five higher; hover passes (3, 8).
void RadioButton::ShowElement(unsigned int uncheckedElement, unsigned int checkedElement)
{
    if (skinImage)
        skinImage->SetElement(checked ? checkedElement : uncheckedElement);
}

void RadioButton::SetPosition(const Math::Point2D& point)
{
    Control::SetPosition(point);
    // The skin is placed in absolute coordinates, so it moves only after the base class has
    // updated the position.
    if (skinImage)
        skinImage->SetPosition(GetAbsolutePosition());
}

void RadioButton::SetVisible(bool value)
{
    Control::SetVisible(value);
    if (skinImage)
        skinImage->SetVisible(value);
}

void RadioButton::SetModulationColor(const Math::Color& value)
{
    Control::SetModulationColor(value);
    if (skinImage)
        skinImage->SetColor(value);
}

void RadioButton::OnClick()
{
    if (!IsEnabledInTree())
        return;
    // Clicking a checked button leaves it checked: SetChecked(true) then only stores the value and
    // refreshes the look.
    SetChecked(true);
    Control::OnClick();
}

void RadioButton::OnReservedEvent()
{
    if (IsEnabledInTree())
        Control::OnReservedEvent();
}

void RadioButton::OnMouseClick()
{
    if (IsEnabledInTree())
        Control::OnMouseClick();
}

void RadioButton::OnMouseDoubleClick()
{
    if (IsEnabledInTree())
        Control::OnMouseDoubleClick();
}

void RadioButton::OnMouseHover()
{
    if (IsEnabledInTree())
        Control::OnMouseHover();
}

void RadioButton::OnMouseMove(MouseEventArgs* args)
{
    if (IsEnabledInTree())
        Control::OnMouseMove(args);
}

void RadioButton::OnMouseEnter()
{
    if (!IsEnabledInTree())
        return;
    ShowElement(3, 8);
    Control::OnMouseEnter();
}

void RadioButton::OnMouseLeave()
{
    if (!IsEnabledInTree())
        return;
    // Leaving restores the focused (0/5) or normal (1/6) look.
    if (focused)
        ShowElement(0, 5);
    else
        ShowElement(1, 6);
    Control::OnMouseLeave();
}

void RadioButton::OnMouseUp(MouseEventArgs* args)
{
    if (!IsEnabledInTree())
        return;
    ShowElement(3, 8);
    Control::OnMouseUp(args);
}

void RadioButton::OnMouseDown(MouseEventArgs* args)
{
    if (!IsEnabledInTree())
        return;
    // Pressed look: element 4 unchecked, 9 checked.
    ShowElement(4, 9);
    Control::OnMouseDown(args);
}

void RadioButton::OnResize()
{
    if (skinImage) {
        skinImage->SetWidth(width);
        skinImage->SetHeight(height);
    }
    Control::OnResize();
}

void RadioButton::ReloadSkin()
{
    // An existing skin is replaced by ChangeSkin's result for skinName; with none yet, a new image
    // is made at the current size.
    if (skinImage)
        skinImage = skinImage->ChangeSkin(GetSkinPath(skinName));
    else
        skinImage = new GuiImage(GetSkinPath(skinName), Math::Point2D(width, height));
    skinImage->SetPosition(GetAbsolutePosition());
}

void RadioButton::Draw(float)
{
    if (!IsVisibleInTree() || !skinImage)
        return;
    skinImage->SetDepth(updateStamp);
    skinImage->Draw(GetDrawClipRectangle());
}

void RadioButton::UpdatePosition()
{
    if (skinImage)
        skinImage->SetPosition(GetAbsolutePosition());
    Control::UpdatePosition();
}

void RadioButton::OnEnabledChanged()
{
    // An enabled button shows the normal look (1/6) even when focused; a disabled one shows 2/7.
    if (IsEnabledInTree())
        ShowElement(1, 6);
    else
        ShowElement(2, 7);
}

void RadioButton::OnOpacityChanged()
{
    if (skinImage)
        skinImage->SetOpacity(GetAbsoluteOpacity());
}

void RadioButton::SetFocus()
{
    if (!IsEnabledInTree())
        return;
    Control::SetFocus();
    ShowElement(0, 5);
}

void RadioButton::KillFocus()
{
    if (!IsEnabledInTree())
        return;
    Control::KillFocus();
    ShowElement(1, 6);
}

void RadioButton::OnChecked() { FireHandlers(onChecked, this); }

void RadioButton::SetChecked(bool value)
{
    // Only a change from unchecked to checked fires onChecked and clears siblings; false, or true
    // on a checked button, just stores the value.
    if (!checked && value) {
        checked = true;
        // Handlers run before siblings are cleared, so they still see the old sibling checked.
        OnChecked();
        if (parent) {
            for (int i = 0; i < parent->GetChildCount(); ++i) {
                RadioButton* sibling = dynamic_cast<RadioButton*>(parent->GetChild(i));
                // SetChecked(false) takes the else branch, so unchecked siblings fire no event.
                // With A checked, checking B fires B's handlers, then unchecks A.
                if (sibling && sibling != this && sibling->checked)
                    sibling->SetChecked(false);
            }
        }
    } else {
        checked = value;
    }
    // The look is refreshed in every case: focused 0/5, else enabled 1/6, else disabled 2/7.
    if (focused)
        ShowElement(0, 5);
    else if (IsEnabledInTree())
        ShowElement(1, 6);
    else
        ShowElement(2, 7);
}

void RadioButton::Save(Core::File* file)
{
    // The order must match Load: control data, skin image, checked flag.
    Control::Save(file);
    *file << skinImage << checked;
}

void RadioButton::Load(Core::File* file)
{
    // The flag is stored directly, so loading fires no onChecked and unchecks no siblings.
    Control::Load(file);
    *file >> skinImage >> checked;
}

} // namespace GUI
