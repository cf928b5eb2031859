#pragma once
#include "core/Core_Pointer.h"
#include "core/Core_String.h"
#include "engine/Engine_BitmapFont.h"
#include "engine/Engine_StringRenderContext.h"
#include "engine/Engine_TextRenderContext.h"
#include "gui/Gui_ImageEffect.h"
#include "gui/Gui_NRectangle.h"
#include "gui/Gui_TRectangle.h"
#include "math/Math_Color.h"
#include "renderer/Renderer_ITexture.h"

#include <cstdint>

namespace Core {
class File;
}

namespace GUI {

// The GUI's one drawing context: the current colour, opacity, depth, clip
// rectangle, flips and effect choice, turned into screen-space render items
// that go to the render queue's GUI list. Each drawing element resets it,
// sets what it needs, fills its own items and submits them.
class Graphics {
public:
    Graphics();
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // The context made last (by the HUD), or null.
    static Graphics* Instance();

    // The current renderer's display size; 0 without a renderer.
    static int GetScreenWidth();
    static int GetScreenHeight();
    // The cached texture of the file; null without a renderer to load it.
    static Core::Pointer<Renderer::ITexture> LoadTexture(const Core::String& path, bool mipmaps);

    void Reset();
    void SetColor(const Math::Color& value) { color = value; }
    void SetOpacity(float value) { opacity = value; }
    void SetDepth(float value) { depth = value; }
    void SetUseAlternateEffect(bool value) { useAlternateEffect = value; }
    void SetClipRectangle(const NRectangle& rectangle) { clipRectangle = rectangle; }
    void SetFont(const Core::Pointer<Engine::BitmapFont>& value) { font = value; }
    void SetFlip(bool horizontal, bool vertical)
    {
        flipHorizontal = horizontal;
        flipVertical = vertical;
    }

    const Math::Color& GetColor() const { return color; }
    float GetOpacity() const { return opacity; }
    float GetDepth() const { return depth; }
    const NRectangle& GetClipRectangle() const { return clipRectangle; }
    const Core::Pointer<Engine::BitmapFont>& GetFont() const { return font; }
    const Core::Pointer<ImageEffect>& GetImageEffect() const { return imageEffect; }
    const Core::Pointer<ImageEffect>& GetAlternateImageEffect() const { return alternateImageEffect; }

    // Fills the quad item with the rectangle clipped to the clip rectangle;
    // an item clipped away is only marked invisible.
    void DrawImage(const Core::Pointer<Engine::TextRenderContext>& item, const TRectangle& rectangle,
                   const Core::Pointer<Renderer::ITexture>& texture);
    // Fills the text item with one quad per printable byte, pen starting at
    // (x, y); at most StringRenderContext::kMaxQuads quads, the rest of a
    // longer text is dropped.
    void DrawText(const Core::Pointer<Engine::StringRenderContext>& item, float x, float y, const Core::String& text,
                  const Core::Pointer<Engine::BitmapFont>& textFont);
    // Hands a visible item to the render queue's GUI list.
    void Submit(const Core::Pointer<Engine::TextRenderContext>& item);
    void Submit(const Core::Pointer<Engine::StringRenderContext>& item);

    void Save(Core::File* file) const;
    void Load(Core::File* file);
    // Reads what Save wrote, but takes the given font instead of looking
    // the saved name up again: puts back a state kept before a load.
    void Restore(Core::File* file, const Core::Pointer<Engine::BitmapFont>& keptFont);

private:
    // Everything Load reads but the font, whose saved name it returns.
    Core::String ReadFields(Core::File& file);

    Math::Color color;
    Core::Pointer<ImageEffect> imageEffect;
    Core::Pointer<ImageEffect> alternateImageEffect;
    Core::Pointer<Engine::BitmapFont> font;
    Core::Pointer<Renderer::ITexture> whiteTexture;
    NRectangle clipRectangle;
    float depth;
    float opacity;
    std::int32_t styleRepeat;
    std::uint16_t stylePattern;
    std::uint8_t styleFlag;
    bool flipHorizontal;
    bool flipVertical;
    bool useAlternateEffect;
};

} // namespace GUI
