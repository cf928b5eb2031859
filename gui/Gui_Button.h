/*
 * Declares the push button control. It overrides Control's mouse, focus, layout and file hooks,
 * and keeps a skin image with one element per visual state. It also keeps arrow textures that are
 * drawn when the button is a drop-down part.
 */
#pragma once
#include "engine/Engine_TextRenderContext.h"
#include "gui/Gui_Control.h"
#include "gui/Gui_GuiImage.h"
#include "renderer/Renderer_ITexture.h"

namespace GUI {

// A push button drawn from its skin, one element per visual state, with
// its caption centred on the picture. Disabled buttons ignore the mouse.
class Button : public Control {
public:
    // These values index the frames array in SelectStateFrame, so their order must match that
    // array's order.
    enum State { Normal = 0, Pressed = 1, Hover = 2, Disabled = 3, Focused = 4 };

    Button();
    ~Button() override;

    void PushToScript(lua_State* state) override;
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    const char* GetClassName() const override;
    // Reports the full object size, Control's fields included.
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

    void SetNormalFrame(int frame) { normalFrame = frame; }
    void SetPressedFrame(int frame) { pressedFrame = frame; }
    void SetHoverFrame(int frame) { hoverFrame = frame; }
    void SetDisabledFrame(int frame) { disabledFrame = frame; }
    void SetFocusedFrame(int frame) { focusedFrame = frame; }
    // Returns the raw stored value, which after Load may lie outside the State range.
    int GetState() const { return state; }
    // Shows the element of the current state.
    void SelectStateFrame();
    // Same as SelectStateFrame.
    void ApplyStateFrame() { SelectStateFrame(); }
    const Core::Pointer<GuiImage>& GetSkinImage() const { return skinImage; }

private:
    void MakeArrow();

    // Element indices into the skin image. A negative value makes SelectStateFrame leave that
    // state's element unchanged.
    std::int32_t normalFrame;
    std::int32_t pressedFrame;
    std::int32_t hoverFrame;
    std::int32_t disabledFrame;
    std::int32_t focusedFrame;
    // Holds a State value; it is stored as an int32 so it can be saved and loaded as a plain int.
    std::int32_t state;
    Core::Pointer<GuiImage> skinImage;
    Core::Pointer<Engine::TextRenderContext> arrowItem;
    Core::Pointer<Renderer::ITexture> arrowTexture;
    Core::Pointer<Renderer::ITexture> arrowDisabledTexture;
};

} // namespace GUI
