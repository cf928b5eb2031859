#pragma once
#include "core/Core_Object.h"
#include "core/Core_Pointer.h"
#include "core/Core_String.h"
#include "renderer/Renderer_ITexture.h"

#include <cstdint>

namespace Engine {

// Metrics of one glyph, in pixels.
struct GlyphMetrics {
    std::uint16_t code;
    std::int32_t width;
    std::int32_t advance;
    std::int32_t height;
    std::int32_t unused1;
    std::int32_t unused2;
    std::int32_t xOffset;
    std::int32_t spacing;
    std::int32_t yOffset;
};

// Texture coordinates of a glyph cell: bottom-left, bottom-right,
// top-right, top-left.
struct GlyphTexCoords {
    float u[4];
    float v[4];
};

// A fixed-grid font: characters 32 to 127 in cells of ten per row of a PNG
// texture, with metrics from a binary file. Named by a path P without
// extension: P + ".png" and P + ".fbf".
class BitmapFont : public Core::Object {
public:
    static const int kGlyphCount = 96;
    static const int kHeaderWords = 8;

    // An empty path names the default font beside the executable. A font
    // is always built; a missing metrics file leaves every metric zero.
    explicit BitmapFont(const Core::String& path);

    const Core::String& GetPath() const { return m_path; }
    float GetLineHeight() const { return static_cast<float>(m_header[6]); }
    int GetCellSize() const { return m_header[3]; }
    // Characters outside 32 to 127 give the space.
    GlyphMetrics GetGlyph(char c) const;
    const GlyphTexCoords& GetGlyphTexCoords(char c) const;
    Core::Pointer<Renderer::ITexture> GetTexture() const { return m_texture; }
    // Size of the string laid out line by line (y down); 0 x 0 when empty.
    void GetTextExtent(const Core::String& text, float& width, float& height) const;

    // The default font's path: the executable's directory followed by
    // "\\Resources\\Fonts\\DefaultFont\\DefaultFont".
    static Core::String GetDefaultPath();

private:
    static int GlyphIndex(char c);
    void ReadMetrics(const Core::String& fileName);
    void BuildGrid();

    GlyphMetrics m_glyphs[kGlyphCount];
    GlyphTexCoords m_texCoords[kGlyphCount];
    Core::String m_path;
    std::int32_t m_header[kHeaderWords];
    Core::Pointer<Renderer::ITexture> m_texture;
};

} // namespace Engine
