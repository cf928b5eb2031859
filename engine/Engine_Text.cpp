/*
 * Draws a string in a bitmap font as a scene node. Draw calls BuildMesh to rebuild the node's mesh
 * with six vertices per character. Unless the node is in screen space, it culls the quads' box
 * transformed by the parent's world matrix, then queues one render item. Save and Load persist the
 * text, font path, colours, offset and screen-space flag. Load reopens the font from the fonts
 * folder and makes an effect that matches the loaded flag.
 */
#include "engine/Engine_Text.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "engine/Engine_TextureFolder.h"
#include "engine/Internal_RenderQueue.h"
#include "pal/PAL_Executable.h"
#include "renderer/Renderer_EngineEffects.h"

#include <cfloat>

namespace Engine {

QUILL_REGISTER_CLASS(Engine::Text, "Engine::Text")

namespace {
// The screen-space flag alone chooses which of the two text effects is created.
Core::Pointer<Renderer::Effect> MakeTextEffect(bool screenSpace)
{
    return screenSpace ? Renderer::CreateScreenTextEffect() : Renderer::CreateTextEffect();
}
} // namespace

Text::Text(const Core::String& text, bool screenSpace)
    : m_text(text),
      m_mesh(new Mesh()),
      m_color(1.0f, 1.0f, 1.0f, 1.0f),
      m_opacity(1.0f),
      m_screenSpaceText(screenSpace ? 1 : 0),
      m_spare{0.0f, 0.0f, 1.0f, 0.0f},
      m_effect(MakeTextEffect(screenSpace))
{
    // One group spans six vertices per character: "hello" gives indices 0..29.
    m_mesh->AddPrimitiveGroup(PrimitiveGroup(0, static_cast<int>(6 * text.size()) - 1, -1, true));
    m_mesh->AddEffect(m_effect);
}

// The mesh is cloned so each copy rebuilds its own vertices; the font and effect pointers are
// copied as they stand.
Text::Text(const Text& other)
    : Node(other),
      m_text(other.m_text),
      m_mesh(static_cast<Mesh*>(other.m_mesh->Clone())),
      m_font(other.m_font),
      m_color(other.m_color),
      m_opacity(other.m_opacity),
      m_offset(other.m_offset),
      m_screenSpaceText(other.m_screenSpaceText),
      m_spare{other.m_spare[0], other.m_spare[1], other.m_spare[2], other.m_spare[3]},
      m_effect(other.m_effect)
{
}

Core::Object* Text::Clone() const
{
    return new Text(*this);
}

int Text::GetSize() const
{
    return sizeof(Text);
}

void Text::Save(Core::File* file)
{
    Node::Save(file);
    *file << m_text;
    *file << (m_font ? m_font->GetPath() : Core::String());
    *file << m_color << m_opacity << m_offset << m_screenSpaceText;
    for (float value : m_spare)
        *file << value;
}

void Text::Load(Core::File* file)
{
    Node::Load(file);
    Core::String fontPath;
    *file >> m_text >> fontPath;
    *file >> m_color >> m_opacity >> m_offset >> m_screenSpaceText;
    for (float& value : m_spare)
        *file >> value;
    if (file->Failed())
        return;
    // The path comes from a file: only a font name inside the fonts folder.
    const Core::String name = SafeBaseName(fontPath);
    Core::String path;
    if (!name.empty())
        path = Core::String(PAL::GetExecutableDirectory()) + "\\Resources\\Fonts\\" + name + "\\" + name;
    m_font = Core::Pointer<BitmapFont>(new BitmapFont(path));
    // Re-created because the loaded flag may differ from the one the constructor was given.
    m_effect = MakeTextEffect(m_screenSpaceText != 0);
}

void Text::Update(float dt)
{
    CallUpdateHook(dt);
}

// The frustum goes unused; culling happens inside Draw through IsCulled.
void Text::Render(const Math::Frustum& frustum)
{
    (void)frustum;
    Draw();
}

void Text::RenderChildren()
{
    Draw();
}

bool Text::BuildMesh(float& minX, float& minY, float& maxX, float& maxY)
{
    if (!m_font || m_text.empty())
        return false;
    const BitmapFont& font = *m_font;
    // Every glyph quad is a square one font cell wide.
    const float s = static_cast<float>(font.GetCellSize());
    const unsigned int n = static_cast<unsigned int>(m_text.size());
    Mesh& mesh = *m_mesh;
    mesh.Clear();
    // The group is redefined on each build because SetText can change the length since
    // construction.
    mesh.AddPrimitiveGroup(PrimitiveGroup(0, static_cast<int>(6 * n) - 1, -1, true));
    m_effect->SetTexture(1, font.GetTexture());
    mesh.ReserveVertices(6 * n);
    mesh.ReserveTexCoords(6 * n);

    const GlyphMetrics space = font.GetGlyph(' ');
    // The line step is cut to whole units by the int cast, so a height of 17.6 steps by 17.
    const float lineStep = static_cast<float>(static_cast<int>(font.GetLineHeight()));
    float x = 0.0f;
    float y = 0.0f;
    minX = FLT_MAX;
    minY = FLT_MAX;
    maxX = FLT_MIN;
    maxY = FLT_MIN;
    static const int kCorner[6] = {0, 1, 2, 2, 3, 0};
    for (unsigned int i = 0; i < n; ++i) {
        const char ch = m_text[i];
        // Whitespace still adds six zero vertices, so character i always owns vertices 6i..6i+5
        // and the group's count holds. '\r' moves nothing.
        if (ch == '\n' || ch == ' ' || ch == '\t' || ch == '\r') {
            if (ch == '\n') {
                y -= lineStep;
                x = 0.0f;
            } else if (ch == ' ') {
                x += static_cast<float>(space.advance);
            } else if (ch == '\t') {
                // A tab advances as four spaces.
                x += 4.0f * static_cast<float>(space.advance);
            }
            for (int k = 0; k < 6; ++k) {
                mesh.AddVertex(Math::Vector3D(0.0f, 0.0f, 0.0f));
                mesh.AddTexCoord(0.0f, 0.0f);
            }
            continue;
        }
        const GlyphMetrics g = font.GetGlyph(ch);
        const GlyphTexCoords& t = font.GetGlyphTexCoords(ch);
        // Spacing is added before a glyph away from the line start and taken off after it. With
        // advance 10 and spacing 2: left = 0, x ends at 8; the next glyph then has left = 10, and
        // x ends at 18.
        if (x != 0.0f)
            x += static_cast<float>(g.spacing);
        const float left = x;
        x += static_cast<float>(g.advance);
        if (x != 0.0f)
            x -= static_cast<float>(g.spacing);
        // The glyph's xOffset moves the quad left of the pen position.
        const float qx = left - static_cast<float>(g.xOffset);
        const float qy = y;
        const Math::Vector3D corners[4] = {Math::Vector3D(qx, qy, 0.0f), Math::Vector3D(qx + s, qy, 0.0f),
                                           Math::Vector3D(qx + s, qy + s, 0.0f), Math::Vector3D(qx, qy + s, 0.0f)};
        // Top-left gives the minimum x and maximum y, bottom-right the others.
        if (qx < minX)
            minX = qx;
        if (qy + s > maxY)
            maxY = qy + s;
        if (qx + s > maxX)
            maxX = qx + s;
        if (qy < minY)
            minY = qy;
        // kCorner splits the quad into triangles 0-1-2 and 2-3-0, taking each corner's matching
        // texture coordinate.
        for (int k = 0; k < 6; ++k) {
            mesh.AddVertex(corners[kCorner[k]]);
            mesh.AddTexCoord(t.u[kCorner[k]], t.v[kCorner[k]]);
        }
    }
    return true;
}

void Text::Draw()
{
    // Text flagged as screen-space text is never queued from here.
    if (!m_visible || m_text.empty() || m_screenSpaceText || !m_font)
        return;
    float minX, minY, maxX, maxY;
    if (!BuildMesh(minX, minY, maxX, maxY))
        return;
    const Math::Matrix4 world = GetParentWorldMatrix();
    if (!m_screenSpace) {
        // The flat quads get a box from z = -1 to 0, and each corner is transformed into world
        // space before the cull test.
        const Math::BoundingBox local = BoundingVolume::MakeBox(minX, minY, -1.0f, maxX, maxY, 0.0f);
        Math::BoundingBox box = local;
        for (int i = 0; i < Math::BoundingBox::CORNER_COUNT; ++i)
            box.corners[i] = world * local.corners[i];
        if (IsCulled(box))
            return;
    }
    RenderQueue* queue = RenderQueue::GetInstance();
    if (!queue)
        return;
    RenderItem item;
    item.effect = m_effect;
    item.mesh = m_mesh;
    item.screenSpace = m_screenSpace;
    // The opacity takes the place of the modulation colour's alpha.
    item.color = Math::Color(m_color.r, m_color.g, m_color.b, m_opacity);
    item.group = 0;
    item.world = world;
    item.primitiveType = 4;
    queue->Add(item);
}

} // namespace Engine
