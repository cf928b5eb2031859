#pragma once
#include "gui/Gui_Control.h"
#include "gui/Gui_GuiImage.h"

namespace GUI {

// A skinned check mark in a group: the radio buttons sharing a parent. Its
// ten skin elements are the five looks (focused, normal, disabled, hover,
// pressed) unchecked, then the same five checked.
class RadioButton : public Control {
public:
    RadioButton();
    ~RadioButton() override;

    void PushToScript(lua_State* state) override;
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    const char* GetClassName() const override;
    int GetSize() const override { return static_cast<int>(sizeof(*this)); }

    void SetPosition(const Math::Point2D& point) override;
    void SetVisible(bool value) override;
    void SetModulationColor(const Math::Color& value) override;
    void OnClick() override;
    void OnReservedEvent() override;
    void OnMouseClick() override;
    void OnMouseDoubleClick() override;
    void OnMouseEnter() override;
    void OnMouseHover() override;
    void OnMouseLeave() override;
    void OnMouseMove(MouseEventArgs* args) override;
    void OnMouseUp(MouseEventArgs* args) override;
    void OnMouseDown(MouseEventArgs* args) override;
    void OnResize() override;
    void ReloadSkin() override;
    void Draw(float dt) override;
    void UpdatePosition() override;
    void OnEnabledChanged() override;
    void OnOpacityChanged() override;
    void SetFocus() override;
    void KillFocus() override;
    // Fires the onChecked handlers.
    virtual void OnChecked();

    bool GetChecked() const { return checked; }
    // Checking one unchecks its checked siblings (without events for them).
    void SetChecked(bool value);
    const Core::Pointer<GuiImage>& GetSkinImage() const { return skinImage; }

    HandlerList onChecked;

private:
    void ShowElement(unsigned int uncheckedElement, unsigned int checkedElement);

    Core::Pointer<GuiImage> skinImage;
    bool checked;
};

} // namespace GUI
