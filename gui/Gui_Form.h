#pragma once
#include "engine/Engine_TextRenderContext.h"
#include "gui/Gui_Button.h"
#include "gui/Gui_Control.h"
#include "gui/Gui_GuiImage.h"
#include "renderer/Renderer_ITexture.h"

namespace GUI {

// The GUI's window: a caption bar and three borders from a skin, a close
// button, a background picture over the client area and the caption text.
// It can be dragged by its caption bar, can be modal, and flashes when a
// press elsewhere is refused because of it.
class Form : public Control {
public:
    Form();
    ~Form() override;

    void PushToScript(lua_State* state) override;
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    const char* GetClassName() const override;
    int GetSize() const override { return static_cast<int>(sizeof(*this)); }

    void SetPosition(const Math::Point2D& point) override;
    void SetVisible(bool value) override;
    void SetOpacity(float value) override { Control::SetOpacity(value); }
    void OnMouseMove(MouseEventArgs* args) override { Control::OnMouseMove(args); }
    void OnMouseUp(MouseEventArgs* args) override;
    void OnMouseDown(MouseEventArgs* args) override;
    void OnResize() override;
    void ReloadSkin() override;
    void UpdateBehaviour(float dt) override;
    void Draw(float dt) override;
    Math::Point2D GetClientOffset() const override;
    void UpdatePosition() override;
    void OnOpacityChanged() override;
    void KillFocus() override;
    void UpdateClientRectangle() override;
    // Hooks for derived forms: added to the HUD, about to close.
    virtual void OnAdded() {}
    virtual void OnClose() {}

    void ReleaseControls() override;
    bool CheckLinks() const override;

    void SetShowOnlyControls(bool value);
    bool GetShowOnlyControls() const { return showOnlyControls; }
    void SetCloseButtonVisible(bool value);
    bool GetCloseButtonVisible() const { return closeButtonVisible; }
    void SetCaptionHeight(float value);
    void SetBottomBorderHeight(float value);
    void SetLeftBorderWidth(float value);
    void SetRightBorderWidth(float value);
    float GetCaptionHeight() const { return captionHeight; }
    float GetBottomBorderHeight() const { return bottomBorderHeight; }
    float GetLeftBorderWidth() const { return leftBorderWidth; }
    float GetRightBorderWidth() const { return rightBorderWidth; }
    void SetPicture(const Core::String& path);
    const Core::String& GetPicture() const { return pictureName; }
    void SetInactiveModulationColor(const Math::Color& value) { inactiveModulationColor = value; }
    const Math::Color& GetInactiveModulationColor() const { return inactiveModulationColor; }
    void SetModal(bool value);
    bool GetModal() const { return modal; }
    // Starts a flash when this is the active form; returns whether it is.
    bool Flash();
    bool IsFlashing() const { return flashing; }
    // OnClose, then Destroy. Also the close button's click handler.
    void Close(Control* sender = nullptr);
    bool IsDragging() const { return dragging; }

    const Core::Pointer<Button>& GetCloseButton() const { return closeButton; }
    const Core::Pointer<GuiImage>& GetCaptionImage() const { return captionImage; }
    const Core::Pointer<GuiImage>& GetBottomBorderImage() const { return bottomBorderImage; }
    const Core::Pointer<GuiImage>& GetLeftBorderImage() const { return leftBorderImage; }
    const Core::Pointer<GuiImage>& GetRightBorderImage() const { return rightBorderImage; }

private:
    void PlaceImages();
    void ResizeImages();
    void SizeAndPlaceCloseButton();
    void UpdateCloseButtonVisibility();
    void Relayout();

    Core::Pointer<GuiImage> captionImage;
    Core::Pointer<GuiImage> bottomBorderImage;
    Core::Pointer<GuiImage> leftBorderImage;
    Core::Pointer<GuiImage> rightBorderImage;
    Core::Pointer<Button> closeButton;
    Core::String pictureName;
    Core::Pointer<Engine::TextRenderContext> pictureItem;
    Core::Pointer<Renderer::ITexture> pictureTexture;
    bool closeButtonVisible;
    bool showOnlyControls;
    bool flashing;
    bool flashPhase;
    bool modal;
    float flashToggleTimer;
    float flashElapsed;
    float captionHeight;
    float bottomBorderHeight;
    float leftBorderWidth;
    float rightBorderWidth;
    Math::Color inactiveModulationColor;
    bool dragging;
    Math::Point2D dragOffset;
};

} // namespace GUI
