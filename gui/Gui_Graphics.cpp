/*
 * Holds drawing state for the GUI: clip rectangle, depth, colour, opacity, flips, effect choice
 * and font. DrawImage or DrawText fills a render item the caller owns from this state, and Submit
 * hands filled items to the engine's render queue. The state persists between draws, so callers
 * Reset it first. Instance returns the newest live Graphics. Save, Load and Restore carry the
 * state through a file, with the font stored only by its file name.
 */
#include "gui/Gui_Graphics.h"

#include "core/Core_Path.h"
#include "core/Core_File.h"
#include "engine/Engine_FontCache.h"
#include "engine/Internal_RenderQueue.h"
#include "gui/Gui_LiveInstances.h"
#include "gui/Gui_Paths.h"
#include "renderer/Renderer_IRenderer.h"

#include <cmath>

namespace GUI {

Graphics::Graphics()
    : color(1.0f, 1.0f, 1.0f, 1.0f), depth(0.0f), opacity(1.0f), styleRepeat(1), stylePattern(43690), styleFlag(0),
      flipHorizontal(false), flipVertical(false), useAlternateEffect(false)
{
    // Two image effects are made; the alternate one uses filter mode 1 and is picked while
    // SetUseAlternateEffect is on.
    imageEffect = new ImageEffect();
    alternateImageEffect = new ImageEffect();
    alternateImageEffect->SetFilterMode(1);
    alternateImageEffect->ApplyParameters();
    whiteTexture = LoadTexture(GetSkinFilePath("White.png"), true);
    Reset();
    LiveInstances<Graphics>::Add(this);
}

Graphics::~Graphics()
{
    LiveInstances<Graphics>::Remove(this);
}

// The most recently constructed Graphics that is still registered.
Graphics* Graphics::Instance() { return LiveInstances<Graphics>::Last(); }

int Graphics::GetScreenWidth()
{
    Core::Pointer<Renderer::IRenderer> renderer = Renderer::GetRenderer();
    // Zero when no renderer exists, which also gives Reset an empty clip rectangle.
    return renderer ? renderer->GetDisplayParameters().width : 0;
}

int Graphics::GetScreenHeight()
{
    Core::Pointer<Renderer::IRenderer> renderer = Renderer::GetRenderer();
    return renderer ? renderer->GetDisplayParameters().height : 0;
}

Core::Pointer<Renderer::ITexture> Graphics::LoadTexture(const Core::String& path, bool mipmaps)
{
    // Without a renderer no texture is made and the pointer is null; Cursor and Form then skip
    // drawing the picture.
    if (!Renderer::GetRenderer())
        return Core::Pointer<Renderer::ITexture>();
    return Renderer::CreateTexture(path.c_str(), mipmaps);
}

void Graphics::Reset()
{
    clipRectangle = NRectangle(0.0f, 0.0f, static_cast<float>(GetScreenWidth()), static_cast<float>(GetScreenHeight()));
    depth = 0.0f;
    flipHorizontal = false;
    flipVertical = false;
    opacity = 1.0f;
    color = Math::Color(1.0f, 1.0f, 1.0f, 1.0f);
    styleFlag = 0;
    styleRepeat = 1;
    stylePattern = 43690;
    useAlternateEffect = false;
}

void Graphics::DrawImage(const Core::Pointer<Engine::TextRenderContext>& item, const TRectangle& rectangle,
                         const Core::Pointer<Renderer::ITexture>& texture)
{
    if (!item)
        return;
    TRectangle clipped;
    // A quad that is clipped away entirely is marked option 0, which Submit skips.
    if (!TRectangle::Clip(clipped, rectangle, clipRectangle)) {
        item->option = 0;
        return;
    }
    Engine::TextRenderContext& q = *item;
    q.option = 1;
    q.effect = useAlternateEffect ? alternateImageEffect : imageEffect;
    q.texture = texture;
    // Opacity replaces the colour's alpha.
    q.color = Math::Color(color.r, color.g, color.b, opacity);
    const float left = clipped.left;
    const float right = clipped.GetRight();
    const float bottom = clipped.bottom;
    const float top = clipped.GetTop();
    q.vertices[0] = Math::Vector3D(left, bottom, 0.0f);
    q.vertices[1] = Math::Vector3D(right, bottom, 0.0f);
    q.vertices[2] = Math::Vector3D(right, top, 0.0f);
    q.vertices[3] = Math::Vector3D(left, top, 0.0f);
    q.depth = depth;
    // Each row says which clipped corner's texture coordinate each vertex takes. The row index is
    // flipH + 2 * flipV, so a horizontal flip alone uses row 1 (corners 0 and 1 swap, as do 2 and
    // 3), a vertical flip alone uses row 2, and both flips use row 3.
    static const int kCorners[4][4] = {{0, 1, 2, 3}, {1, 0, 3, 2}, {3, 2, 1, 0}, {2, 3, 0, 1}};
    const int* corners = kCorners[(flipHorizontal ? 1 : 0) + (flipVertical ? 2 : 0)];
    for (int i = 0; i < 4; ++i) {
        q.texCoords[2 * i] = clipped.texCoords[corners[i]].x;
        q.texCoords[2 * i + 1] = clipped.texCoords[corners[i]].y;
    }
}

void Graphics::DrawText(const Core::Pointer<Engine::StringRenderContext>& item, float x, float y,
                        const Core::String& text, const Core::Pointer<Engine::BitmapFont>& textFont)
{
    if (!item || !textFont)
        return;
    Engine::StringRenderContext& s = *item;
    s.ClearMesh();
    float w = 0.0f;
    float h = 0.0f;
    textFont->GetTextExtent(text, w, h);
    NRectangle box;
    // Text whose whole extent lies outside the clip is hidden and left with no mesh.
    if (!Intersect(box, clipRectangle, NRectangle(x, y, w, h))) {
        s.visible = false;
        return;
    }
    s.visible = true;
    // Room is reserved for at most kMaxQuads glyphs, at 4 vertices, 8 texture coordinates and 6
    // indices each.
    const std::size_t reserve = text.size() < Engine::StringRenderContext::kMaxQuads
                                    ? text.size()
                                    : Engine::StringRenderContext::kMaxQuads;
    s.vertices.reserve(4 * reserve);
    s.texCoords.reserve(8 * reserve);
    s.indices.reserve(6 * reserve);

    const float spaceAdvance = static_cast<float>(textFont->GetGlyph(' ').advance);
    const float cell = static_cast<float>(textFont->GetCellSize());
    float pen = x;
    float line = y;
    for (char c : text) {
        if (c == '\t') {
            // A tab advances four spaces. A newline drops one line height, since y grows upward,
            // and returns the pen to x. A carriage return is ignored.
            pen += 4.0f * spaceAdvance;
        } else if (c == ' ') {
            pen += spaceAdvance;
        } else if (c == '\n') {
            line -= textFont->GetLineHeight();
            pen = x;
        } else if (c == '\r') {
        } else {
            const Engine::GlyphMetrics glyph = textFont->GetGlyph(c);
            const Engine::GlyphTexCoords& uv = textFont->GetGlyphTexCoords(c);
            float offset = static_cast<float>(glyph.xOffset);
            // When the pen is not at 0, the offset is rounded up, and the spacing is added before
            // the glyph and taken back after it, so the pen moves by the advance. Pen 10, spacing
            // 1 and advance 8 draw at 11 and leave the pen at 18.
            if (pen != 0.0f) {
                offset = std::ceil(offset);
                pen += static_cast<float>(glyph.spacing);
            }
            const float gx = pen;
            pen += static_cast<float>(glyph.advance);
            if (pen != 0.0f)
                pen -= static_cast<float>(glyph.spacing);
            // Each glyph is a square cell, shifted left by its offset.
            TRectangle quad(gx - offset, line, cell, cell);
            for (int k = 0; k < 4; ++k)
                quad.texCoords[k] = Math::Point2D(uv.u[k], uv.v[k]);
            TRectangle clipped;
            // Glyphs that are clipped out are skipped, but they have already advanced the pen.
            if (!TRectangle::Clip(clipped, quad, clipRectangle))
                continue;
            // Drawing stops once kMaxQuads quads exist, and later glyphs are dropped.
            if (s.GetQuadCount() >= Engine::StringRenderContext::kMaxQuads)
                break;
            s.effect = imageEffect;
            s.texture = textFont->GetTexture();
            s.color = Math::Color(color.r, color.g, color.b, opacity);
            s.depth = depth;
            const float vx[4] = {clipped.left, clipped.GetRight(), clipped.GetRight(), clipped.left};
            const float vy[4] = {clipped.bottom, clipped.bottom, clipped.GetTop(), clipped.GetTop()};
            float tu[4];
            float tv[4];
            for (int k = 0; k < 4; ++k) {
                tu[k] = clipped.texCoords[k].x;
                tv[k] = clipped.texCoords[k].y;
            }
            s.AddQuad(vx, vy, tu, tv);
        }
    }
}

void Graphics::Submit(const Core::Pointer<Engine::TextRenderContext>& item)
{
    Engine::RenderQueue* queue = Engine::RenderQueue::GetInstance();
    // Only items that DrawImage marked drawable are queued, and nothing is queued when there is no
    // render queue.
    if (item && item->option && queue)
        queue->AddGuiObject(Core::Pointer<Engine::ScreenObject>(item.Get()));
}

void Graphics::Submit(const Core::Pointer<Engine::StringRenderContext>& item)
{
    Engine::RenderQueue* queue = Engine::RenderQueue::GetInstance();
    // Text that DrawText hid is not queued.
    if (item && item->visible && queue)
        queue->AddGuiObject(Core::Pointer<Engine::ScreenObject>(item.Get()));
}

void Graphics::Save(Core::File* file) const
{
    Core::File& f = *file;
    f << color << clipRectangle << depth << opacity;
    // The repeat goes as an int, the pattern as raw bytes and the flag as one byte; ReadFields
    // reads them in the same order and widths.
    f << static_cast<int>(styleRepeat);
    f.Write(&stylePattern, sizeof stylePattern);
    f << static_cast<unsigned char>(styleFlag) << flipHorizontal << flipVertical << useAlternateEffect;
    Core::String fontName;
    // Only the font's file name is stored; Load looks it up again through GetFontPath.
    if (font)
        fontName = GetFileNameFromPath(font->GetPath());
    f << fontName;
}

Core::String Graphics::ReadFields(Core::File& f)
{
    int repeat = 0;
    unsigned char flag = 0;
    f >> color >> clipRectangle >> depth >> opacity >> repeat;
    f.Read(&stylePattern, sizeof stylePattern);
    f >> flag >> flipHorizontal >> flipVertical >> useAlternateEffect;
    styleRepeat = repeat;
    styleFlag = flag;
    Core::String fontName;
    f >> fontName;
    return fontName;
}

void Graphics::Load(Core::File* file)
{
    Core::File& f = *file;
    const Core::String fontName = ReadFields(f);
    // Only a plain name is looked up in the fonts folder.
    if (!fontName.empty() && !Core::IsPlainName(fontName))
        f.MarkFailed();
    // An empty name or a failed read leaves the font unset.
    if (fontName.empty() || f.Failed())
        font.Reset();
    else
        font = Engine::GetBitmapFont(GetFontPath(fontName));
}

void Graphics::Restore(Core::File* file, const Core::Pointer<Engine::BitmapFont>& keptFont)
{
    ReadFields(*file);
    // Every field comes from the file, but the caller's font is kept and the stored name is
    // ignored.
    font = keptFont;
}

} // namespace GUI
