/*
 * Loads a grid font: the constructor takes P.png as the texture and P.fbf as an eight-word header
 * plus 96 glyph records, then computes texture coordinates for cells laid ten per row. Lookups map
 * a character to a slot, with anything outside 32 to 127 falling back to slot 0. GetTextExtent
 * walks a string using header offsets and glyph widths, advances and spacing, growing one
 * rectangle over every character.
 */
#include "engine/Engine_BitmapFont.h"

#include "core/Core_DiskFile.h"
#include "pal/PAL_Executable.h"

#include <algorithm>
#include <cstring>

namespace Engine {

namespace {
// The smallest rectangle enclosing two, as the measuring loop grows it.
struct Rect {
    float left;
    float top;
    float right;
    float bottom;
};
} // namespace

Core::String BitmapFont::GetDefaultPath()
{
    return Core::String(PAL::GetExecutableDirectory()) + "\\Resources\\Fonts\\DefaultFont\\DefaultFont";
}

BitmapFont::BitmapFont(const Core::String& path)
{
    // Zeroed first, so a missing or short metrics file or an absent texture leaves a font whose
    // metrics and coordinates are all zero.
    std::memset(m_glyphs, 0, sizeof(m_glyphs));
    std::memset(m_texCoords, 0, sizeof(m_texCoords));
    std::memset(m_header, 0, sizeof(m_header));
    m_path = path.empty() ? GetDefaultPath() : path;
    const Core::String png = m_path + ".png";
    m_texture = Renderer::CreateTexture(png.c_str(), true);
    ReadMetrics(m_path + ".fbf");
    BuildGrid();
}

void BitmapFont::ReadMetrics(const Core::String& fileName)
{
    Core::DiskFile file(fileName, Core::DiskFile::Reading);
    if (file.Failed())
        return;
    std::uint32_t skipped = 0;
    if (!file.ReadCount(skipped, 2))
        return;
    for (std::uint32_t i = 0; i < skipped; ++i) {
        std::uint16_t value;
        file.Read(&value, sizeof(value));
    }
    std::int32_t header[kHeaderWords];
    GlyphMetrics glyphs[kGlyphCount];
    // Read into locals and copied to the members only after the failure check, so the members
    // never hold a partly read font.
    file.Read(header, sizeof(header));
    for (GlyphMetrics& g : glyphs) {
        // Fields are read one by one at their file widths (code 2 bytes, the rest 4, a 34-byte
        // record), since the in-memory struct layout need not match the file.
        file.Read(&g.code, 2);
        file.Read(&g.width, 4);
        file.Read(&g.advance, 4);
        file.Read(&g.height, 4);
        file.Read(&g.unused1, 4);
        file.Read(&g.unused2, 4);
        file.Read(&g.xOffset, 4);
        file.Read(&g.spacing, 4);
        file.Read(&g.yOffset, 4);
    }
    // A cut-short file counts as missing rather than half-read.
    if (file.Failed())
        return;
    std::memcpy(m_header, header, sizeof(m_header));
    std::memcpy(m_glyphs, glyphs, sizeof(m_glyphs));
}

void BitmapFont::BuildGrid()
{
    const float s = static_cast<float>(GetCellSize());
    const float w = m_texture ? static_cast<float>(m_texture->GetWidth()) : 0.0f;
    if (w <= 0.0f)
        return;
    for (int i = 0; i < kGlyphCount; ++i) {
        const float x0 = s * static_cast<float>(i % 10);
        const float y0 = s * static_cast<float>(i / 10);
        const float u0 = x0 / w;
        const float u1 = (x0 + s) / w;
        // The width serves as the height too, and v runs upward from the bottom: for width 512 and
        // cell 32, glyph 13 is row 1, column 3, so u0 = 96/512 = 0.1875, vTop = 480/512 = 0.9375
        // and vBottom = 448/512 = 0.875.
        const float vTop = (w - y0) / w;
        const float vBottom = (w - y0 - s) / w;
        GlyphTexCoords& t = m_texCoords[i];
        t.u[0] = u0;
        t.v[0] = vBottom;
        t.u[1] = u1;
        t.v[1] = vBottom;
        t.u[2] = u1;
        t.v[2] = vTop;
        t.u[3] = u0;
        t.v[3] = vTop;
    }
}

int BitmapFont::GlyphIndex(char c)
{
    // Casting through signed char makes bytes above 127 negative, so they map to slot 0 like
    // control characters; 'A' (65) gives slot 33.
    const int code = static_cast<signed char>(c);
    return code >= 32 && code <= 127 ? code - 32 : 0;
}

GlyphMetrics BitmapFont::GetGlyph(char c) const
{
    return m_glyphs[GlyphIndex(c)];
}

const GlyphTexCoords& BitmapFont::GetGlyphTexCoords(char c) const
{
    return m_texCoords[GlyphIndex(c)];
}

void BitmapFont::GetTextExtent(const Core::String& text, float& width, float& height) const
{
    width = 0.0f;
    height = 0.0f;
    if (text.empty())
        return;
    float x = 0.0f;
    float y = static_cast<float>(m_header[3]);
    const float space = static_cast<float>(m_glyphs[0].advance);
    const float tab = 4.0f * space;
    const float word2 = static_cast<float>(m_header[1]);
    const float word6 = static_cast<float>(m_header[5]);
    const float lineHeight = GetLineHeight();

    bool started = false;
    Rect running{0.0f, 0.0f, 0.0f, 0.0f};
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        Rect r;
        bool hasRect = true;
        // A carriage return resets x and adds no rectangle; a newline adds a 1-pixel-wide strip
        // one line tall and moves down without resetting x.
        if (ch == '\r') {
            x = 0.0f;
            hasRect = false;
        } else if (ch == '\n') {
            r = Rect{x, y, x + 1.0f, y + lineHeight};
            y += lineHeight;
        } else {
            const GlyphMetrics g = GetGlyph(ch);
            // Spacing added here is subtracted again from a normal glyph's advance, so consecutive
            // glyphs step by advance alone, while spaces and tabs keep the extra spacing.
            if (x != 0.0f)
                x += static_cast<float>(g.spacing);
            if (ch == ' ') {
                r = Rect{x, y - word2, x + space, y - word2 + 1.0f};
                x += space;
            } else if (ch == '\t') {
                r = Rect{x, y - word2, x + tab, y - word2 + 1.0f};
                x += tab;
            } else {
                // With y 32, word6 20, word2 4 and yOffset 2, top is 32 - 24 + 2 = 10, and the box
                // extends downward by the glyph's height.
                const float top = y - (word6 + word2) + static_cast<float>(g.yOffset);
                r = Rect{x, top, x + static_cast<float>(g.width), top + static_cast<float>(g.height)};
                // In float: metrics come from the file and may be anything.
                x += static_cast<float>(g.advance) - static_cast<float>(g.spacing);
            }
        }
        // The first character's rectangle seeds the union directly, so the extent need not include
        // the origin; later rectangles widen it edge by edge.
        if (!started) {
            // A leading carriage return starts from the empty rectangle at the origin.
            running = hasRect ? r : Rect{0.0f, 0.0f, 0.0f, 0.0f};
            started = true;
        } else if (hasRect) {
            running.left = std::min(running.left, r.left);
            running.top = std::min(running.top, r.top);
            running.right = std::max(running.right, r.right);
            running.bottom = std::max(running.bottom, r.bottom);
        }
    }
    width = running.right - running.left;
    height = running.bottom - running.top;
}

} // namespace Engine
