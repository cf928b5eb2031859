/*
 * Builds and runs a window control: four skin images form the caption bar and borders around a
 * client area, the client area holds a background picture, and a close button sits among the
 * children. Geometry setters all go through Relayout, which places and sizes the images and the
 * button. Every visibility change goes through one method that decides whether the button shows. A
 * mouse press on the caption starts a drag that UpdateBehaviour follows until the mouse is
 * released. Draw tints the frame by active state and flash, then draws the picture and caption
 * text; Save and Load use the same field order.
 */
#include "gui/Gui_Form.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "gui/Gui_ControlHost.h"
#include "gui/Gui_Graphics.h"
#include "gui/Gui_Mouse.h"
#include "gui/Gui_Paths.h"
#include "input/Input_Mouse.h"

#include <algorithm>

namespace GUI {

QUILL_REGISTER_CLASS(GUI::Form, "GUI::Form")

void GUI::Form::PushToScript(lua_State* state) { PushUserdata(state, this, "Form"); }

namespace {
// Skin used for the frame images and the close button when a form is built fresh.
const char* const kDefaultSkin = "DefaultFormSkin";
}

Form::Form()
    : closeButtonVisible(true), showOnlyControls(false), flashing(false), flashPhase(true), modal(false),
      flashToggleTimer(0.0f), flashElapsed(0.0f), captionHeight(32.0f), bottomBorderHeight(8.0f),
      leftBorderWidth(8.0f), rightBorderWidth(8.0f), inactiveModulationColor(0.0f, 0.0f, 0.0f, 1.0f),
      dragging(false)
{
    // While the HUD is loading, the constructor stops here and leaves the images, button and
    // picture empty; Load then reads them from the file.
    ControlHost* hud = ControlHost::Instance();
    if (hud && hud->IsLoading())
        return;
    width = 256.0f;
    height = 256.0f;
    const Core::String skin = GetSkinPath(kDefaultSkin);
    // The four frame pieces share one skin and pick elements 0 to 3. With the 256 by 256 default,
    // caption 32 and bottom border 8, each side piece is 256 - 32 - 8 = 216 high.
    captionImage = new GuiImage(skin, Math::Point2D(width, captionHeight));
    captionImage->SetElement(0);
    bottomBorderImage = new GuiImage(skin, Math::Point2D(width, bottomBorderHeight));
    bottomBorderImage->SetElement(3);
    const float sideHeight = height - captionHeight - bottomBorderHeight;
    leftBorderImage = new GuiImage(skin, Math::Point2D(leftBorderWidth, sideHeight));
    leftBorderImage->SetElement(1);
    rightBorderImage = new GuiImage(skin, Math::Point2D(rightBorderWidth, sideHeight));
    rightBorderImage->SetElement(2);

    closeButton = new Button();
    closeButton->SetSkin(kDefaultSkin);
    closeButton->SetNormalFrame(4);
    closeButton->SetPressedFrame(5);
    closeButton->SetHoverFrame(6);
    closeButton->SetDisabledFrame(4);
    closeButton->SetFocusedFrame(4);
    closeButton->SetTabStop(false);
    closeButton->SetClipMode(1);
    closeButton->SetName("CloseCloseClose");
    closeButton->SetClickOnReturn(false);
    // This handler exists only on the non-loading path, so Load attaches it again for a loaded
    // form.
    AddHandler(closeButton->onClick, this, &Form::Close);
    SizeAndPlaceCloseButton();
    AddControl(Core::Pointer<Control>(closeButton.Get()));
    closeButton->ApplyStateFrame();

    pictureName = GetSkinFilePath("Gray.png");
    pictureTexture = Graphics::LoadTexture(pictureName, true);
    pictureItem = new Engine::TextRenderContext();
    SetPosition(Math::Point2D(0.0f, 0.0f));
    SetFont("DefaultFont");
    modulationColor = Math::Color::FromBytes(2, 106, 254, 255);
    inactiveModulationColor = Math::Color::FromBytes(129, 169, 232, 255);
    UpdateCloseButtonVisibility();
}

Form::~Form()
{
    pictureTexture.Reset();
    pictureItem.Reset();
    closeButton.Reset();
    rightBorderImage.Reset();
    leftBorderImage.Reset();
    bottomBorderImage.Reset();
    captionImage.Reset();
}

// ------------------------------------------------------------- geometry

void Form::PlaceImages()
{
    // Y grows upward: the bottom border sits at the form's origin and the caption at the top. For
    // a 256 square form at (0, 0) with default borders, the caption goes to y 224, the side pieces
    // start at y 8, and the right piece at x 248.
    const Math::Point2D a = GetAbsolutePosition();
    if (captionImage)
        captionImage->SetPosition(Math::Point2D(a.x, a.y + height - captionHeight));
    if (bottomBorderImage)
        bottomBorderImage->SetPosition(a);
    if (leftBorderImage)
        leftBorderImage->SetPosition(Math::Point2D(a.x, a.y + bottomBorderHeight));
    if (rightBorderImage)
        rightBorderImage->SetPosition(Math::Point2D(a.x + width - rightBorderWidth, a.y + bottomBorderHeight));
}

void Form::ResizeImages()
{
    // Side pieces fill the height between the caption and the bottom border; the caption and
    // bottom widths follow the form's width.
    const float sideHeight = height - captionHeight - bottomBorderHeight;
    if (captionImage) {
        captionImage->SetWidth(width);
        captionImage->SetHeight(captionHeight);
    }
    if (bottomBorderImage) {
        bottomBorderImage->SetWidth(width);
        bottomBorderImage->SetHeight(bottomBorderHeight);
    }
    if (leftBorderImage) {
        leftBorderImage->SetWidth(leftBorderWidth);
        leftBorderImage->SetHeight(sideHeight);
    }
    if (rightBorderImage) {
        rightBorderImage->SetWidth(rightBorderWidth);
        rightBorderImage->SetHeight(sideHeight);
    }
}

void Form::SizeAndPlaceCloseButton()
{
    if (!closeButton)
        return;
    // The square button is the caption height less 2, held between 2 and 20, so the default
    // caption of 32 gives 20. On the default 256 form with borders of 8, it lands at (226, 226).
    float side = captionHeight - 2.0f;
    if (side < 2.0f)
        side = 2.0f;
    if (side > 20.0f)
        side = 20.0f;
    closeButton->SetControlSize(side, side);
    closeButton->SetPosition(Math::Point2D(width - leftBorderWidth - closeButton->GetWidth() - 2.0f,
                                           height - bottomBorderHeight - closeButton->GetHeight() - 2.0f));
}

void Form::UpdateCloseButtonVisibility()
{
    // Shown only when the form is visible in the tree, show-only-controls is off, and
    // SetCloseButtonVisible allows it; each of those setters calls here.
    if (closeButton)
        closeButton->SetVisible(IsVisibleInTree() && !showOnlyControls && closeButtonVisible);
}

Math::Point2D Form::GetClientOffset() const { return Math::Point2D(leftBorderWidth, bottomBorderHeight); }

void Form::UpdateClientRectangle()
{
    // With default sizes, the client area starts 8 in from the left and bottom and is 240 wide and
    // 216 high.
    clientRectangle = NRectangle(screenRectangle.left + leftBorderWidth, screenRectangle.bottom + bottomBorderHeight,
                                 width - leftBorderWidth - rightBorderWidth, height - captionHeight - bottomBorderHeight);
}

void Form::SetPosition(const Math::Point2D& point)
{
    // Images are placed from the new absolute position only after the base class has moved the
    // form.
    Control::SetPosition(point);
    PlaceImages();
}

void Form::UpdatePosition()
{
    PlaceImages();
    Control::UpdatePosition();
}

void Form::SetVisible(bool value)
{
    Control::SetVisible(value);
    UpdateCloseButtonVisibility();
}

void Form::SetShowOnlyControls(bool value)
{
    showOnlyControls = value;
    UpdateCloseButtonVisibility();
}

void Form::SetCloseButtonVisible(bool value)
{
    closeButtonVisible = value;
    UpdateCloseButtonVisibility();
}

void Form::Relayout()
{
    // Re-places the images at the current position, resizes them for the new borders, and moves
    // the button. UpdatePosition then places the images again and lets children follow.
    SetPosition(relativePosition);
    ResizeImages();
    SizeAndPlaceCloseButton();
    UpdatePosition();
}

void Form::SetCaptionHeight(float value)
{
    captionHeight = value;
    Relayout();
}

void Form::SetBottomBorderHeight(float value)
{
    bottomBorderHeight = value;
    Relayout();
}

void Form::SetLeftBorderWidth(float value)
{
    leftBorderWidth = value;
    Relayout();
}

void Form::SetRightBorderWidth(float value)
{
    rightBorderWidth = value;
    Relayout();
}

void Form::OnResize()
{
    // Sizes change before SetPosition, so the images are placed with their new sizes.
    ResizeImages();
    SizeAndPlaceCloseButton();
    SetPosition(relativePosition);
    Control::OnResize();
}

void Form::ReloadSkin()
{
    const Core::String skin = GetSkinPath(skinName);
    // ChangeSkin returns the image to keep, and it replaces the held pointer.
    Core::Pointer<GuiImage>* images[] = {&captionImage, &bottomBorderImage, &leftBorderImage, &rightBorderImage};
    for (Core::Pointer<GuiImage>* image : images)
        if (*image)
            *image = (*image)->ChangeSkin(skin);
    if (closeButton)
        closeButton->SetSkin(skinName);
    // Re-placing puts the swapped images at the form's current position.
    SetPosition(relativePosition);
}

void Form::OnOpacityChanged()
{
    // Uses GetAbsoluteOpacity rather than the form's own value, for all four frame images and the
    // button.
    const float o = GetAbsoluteOpacity();
    Core::Pointer<GuiImage>* images[] = {&captionImage, &bottomBorderImage, &leftBorderImage, &rightBorderImage};
    for (Core::Pointer<GuiImage>* image : images)
        if (*image)
            (*image)->SetOpacity(o);
    if (closeButton)
        closeButton->SetOpacity(o);
}

void Form::KillFocus()
{
    // A form that is disabled in the tree keeps its focus state.
    if (!IsEnabledInTree())
        return;
    ResetFocusIndices();
    // The loop walks a copy of the children, so a child call that changes the list cannot
    // invalidate it.
    const std::vector<Core::Pointer<Control>> held = children;
    for (const Core::Pointer<Control>& child : held)
        child->KillFocus();
}

void Form::SetPicture(const Core::String& path)
{
    // A fresh render item goes with each new picture, as in Load.
    pictureName = path;
    pictureTexture = Graphics::LoadTexture(pictureName, true);
    pictureItem = new Engine::TextRenderContext();
}

// ------------------------------------------------------ modality, flash

void Form::SetModal(bool value)
{
    // Setting the value the form already has does nothing, so the HUD is not touched.
    if (value == modal)
        return;
    modal = value;
    ControlHost* hud = ControlHost::Instance();
    // Without a HUD only the flag changes.
    if (!hud)
        return;
    if (value) {
        // The previous modal form's flag is cleared directly, without calling its SetModal, and
        // then this form takes the HUD's slot.
        if (Form* previous = dynamic_cast<Form*>(hud->GetModalForm()))
            previous->modal = false;
        hud->SetModalForm(this);
    } else if (hud->GetModalForm() == this) {
        hud->SetModalForm(nullptr);
    }
}

bool Form::Flash()
{
    // Only the active form starts flashing, and Draw runs the flash. A call while a flash is
    // running does not restart it.
    const bool active = IsActiveForm();
    if (active && !flashing)
        flashing = true;
    return active;
}

void Form::Close(Control*)
{
    // The hook runs before Destroy.
    OnClose();
    Destroy();
}

// ------------------------------------------------------------- dragging

void Form::OnMouseDown(MouseEventArgs* args)
{
    const Math::Point2D m = GetMousePosition();
    const Math::Point2D a = GetAbsolutePosition();
    // The drag strip is the caption band at the top, cut to the parent's visible client area; a
    // caption wholly outside that area cannot start a drag.
    NRectangle strip(a.x, a.y + height - captionHeight, width, captionHeight);
    bool inStrip = true;
    if (parent) {
        NRectangle clipped;
        inStrip = Intersect(clipped, strip, parent->GetVisibleClientRectangle());
        strip = clipped;
    }
    if (inStrip && strip.IsInside(m.x, m.y) && !showOnlyControls) {
        dragging = true;
        // Offset between the mouse and the form position. Mouse (100, 240) on a form at (50, 0)
        // gives (50, 240); moving the mouse to (130, 250) then places the form at (80, 10) in
        // UpdateBehaviour.
        dragOffset = Math::Point2D(m.x - relativePosition.x, m.y - relativePosition.y);
    } else {
        dragging = false;
        dragOffset = Math::Point2D();
    }
    // The base handler runs whether or not a drag began.
    Control::OnMouseDown(args);
}

void Form::UpdateBehaviour(float)
{
    Input::Mouse* mouse = Input::GetMouse();
    // The form follows only on frames where the mouse reports movement.
    if (dragging && mouse && mouse->IsMoved()) {
        const Math::Point2D m = GetMousePosition();
        SetPosition(Math::Point2D(m.x - dragOffset.x, m.y - dragOffset.y));
    }
}

void Form::OnMouseUp(MouseEventArgs* args)
{
    // Ending a drag clears the offset; the base handler runs either way.
    if (dragging) {
        dragging = false;
        dragOffset = Math::Point2D();
    }
    Control::OnMouseUp(args);
}

// -------------------------------------------------------------- drawing

void Form::Draw(float dt)
{
    Graphics* graphics = Graphics::Instance();
    if (showOnlyControls || !IsVisibleInTree() || !graphics)
        return;
    // Every frame piece and the picture use the form's update stamp as depth; the caption text
    // goes 0.1 above it.
    const float d = updateStamp;
    const bool active = IsActiveForm();
    Math::Color frame = active ? modulationColor : inactiveModulationColor;
    // A flash swaps the two colours each time the toggle timer passes 0.1, and ends once 0.8 has
    // passed in total. With dt 0.03, the first swap comes on the fourth frame (0.12), and the
    // flash ends on the 27th (0.81) with the active colour and the phase reset.
    if (active && flashing) {
        flashToggleTimer += dt;
        if (flashToggleTimer > 0.1f) {
            flashToggleTimer = 0.0f;
            flashPhase = !flashPhase;
        }
        frame = flashPhase ? inactiveModulationColor : modulationColor;
        flashElapsed += dt;
        if (flashElapsed > 0.8f) {
            flashToggleTimer = 0.0f;
            flashElapsed = 0.0f;
            flashing = false;
            flashPhase = true;
            frame = modulationColor;
        }
    }
    // Frame pieces are clipped to the parent's client rectangle, or to the whole screen for a
    // top-level form.
    const NRectangle clip = parent ? parent->GetClientRectangle()
                                   : NRectangle(0.0f, 0.0f, static_cast<float>(Graphics::GetScreenWidth()),
                                                static_cast<float>(Graphics::GetScreenHeight()));
    Core::Pointer<GuiImage> images[] = {captionImage, bottomBorderImage, leftBorderImage, rightBorderImage};
    for (const Core::Pointer<GuiImage>& image : images) {
        if (!image)
            continue;
        image->SetDepth(d);
        image->SetColor(frame);
        image->Draw(clip);
    }

    graphics->Reset();
    // The picture takes the caption image's opacity, or full opacity when there is no caption
    // image.
    graphics->SetOpacity(captionImage ? captionImage->GetOpacity() : 1.0f);
    graphics->SetDepth(d);
    // The picture uses the alternate effect, which is switched off again so later draws use the
    // normal one.
    graphics->SetUseAlternateEffect(true);
    if (pictureItem && pictureTexture) {
        graphics->DrawImage(pictureItem, TRectangle(visibleClientRectangle), pictureTexture);
        graphics->Submit(pictureItem);
    }
    graphics->SetUseAlternateEffect(false);

    if (captionImage && font && !text.empty()) {
        // Caption text is clipped to the caption's piece 4 and centred vertically when it fits. A
        // 32 high piece with a 16 line height puts the text at bottom + 8; a taller line starts at
        // the bottom.
        const TRectangle& centre = captionImage->pieces[4];
        graphics->SetClipRectangle(centre);
        graphics->SetFont(font);
        graphics->SetDepth(d + 0.1f);
        graphics->SetColor(textModulationColor);
        const float lineHeight = font->GetLineHeight();
        const float y = lineHeight < centre.height ? centre.bottom + (centre.height - lineHeight) / 2.0f : centre.bottom;
        graphics->DrawText(textContext, centre.left, y, text, font);
        graphics->Submit(textContext);
    }
}

// ---------------------------------------------------------------- files

void Form::ReleaseControls()
{
    // The base class releases first, then the close button pointer is dropped as well.
    Control::ReleaseControls();
    closeButton.Reset();
}

bool Form::CheckLinks() const
{
    if (!Control::CheckLinks())
        return false;
    // Links hold when the base check passes and the close button, if there is one, is among the
    // children.
    if (!closeButton)
        return true;
    for (const Core::Pointer<Control>& child : children)
        if (child == closeButton)
            return true;
    return false;
}

void Form::Save(Core::File* file)
{
    Control::Save(file);
    Core::File& f = *file;
    // Load reads these fields in exactly this order, so any change here must be made there too.
    f << captionImage << bottomBorderImage << leftBorderImage << rightBorderImage << closeButton << pictureName
      << closeButtonVisible << showOnlyControls << flashing << flashPhase << modal << flashToggleTimer << flashElapsed
      << captionHeight << bottomBorderHeight << leftBorderWidth << rightBorderWidth << inactiveModulationColor
      << dragging << dragOffset;
}

void Form::Load(Core::File* file)
{
    Control::Load(file);
    Core::File& f = *file;
    f >> captionImage >> bottomBorderImage >> leftBorderImage >> rightBorderImage >> closeButton >> pictureName >>
        closeButtonVisible >> showOnlyControls >> flashing >> flashPhase >> modal >> flashToggleTimer >>
        flashElapsed >> captionHeight >> bottomBorderHeight >> leftBorderWidth >> rightBorderWidth >>
        inactiveModulationColor >> dragging >> dragOffset;
    // The close button is one of the form's children; any other control
    // held here could hold the form in turn.
    const Control* button = closeButton.Get();
    // A close button not found among the loaded children is dropped, and the file is marked
    // failed.
    if (button && std::none_of(children.begin(), children.end(),
                               [button](const Core::Pointer<Control>& c) { return c.Get() == button; })) {
        closeButton.Reset();
        f.MarkFailed();
    }
    // The picture is taken as written, wherever it lies, as SetPicture takes
    // it: the loader opens only a regular file, and draws the fallback
    // pattern for one it cannot read.
    pictureTexture = f.Failed() ? Core::Pointer<Renderer::ITexture>() : Graphics::LoadTexture(pictureName, true);
    // No texture is loaded once the file has failed; the render item is made anew either way.
    pictureItem = new Engine::TextRenderContext();
    // The click handler is attached here because the constructor skips it while the HUD is
    // loading.
    if (closeButton)
        AddHandler(closeButton->onClick, this, &Form::Close);
}

} // namespace GUI
