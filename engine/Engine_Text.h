#pragma once
#include "engine/Engine_BitmapFont.h"
#include "engine/Engine_Mesh.h"
#include "engine/Engine_Node.h"
#include "math/Math_Color.h"
#include "math/Math_Vector2D.h"
#include "renderer/Renderer_Effect.h"

#include <cstddef>

namespace Engine {

// A string in a bitmap font, one quad per character, rebuilt on every draw.
class Text : public Node {
public:
    explicit Text(const Core::String& text = Core::String(), bool screenSpace = false);
    Text(const Text& other);

    Core::Object* Clone() const override;
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    const char* GetClassName() const override;
    int GetSize() const override;

    void Update(float dt) override;
    void Render(const Math::Frustum& frustum) override;
    void Draw() override;
    void RenderChildren() override;

    void SetText(const Core::String& text) { m_text = text; }
    const Core::String& GetText() const { return m_text; }
    void SetFont(const Core::Pointer<BitmapFont>& font) { m_font = font; }
    Core::Pointer<BitmapFont> GetFont() const { return m_font; }
    void SetModulationColor(const Math::Color& color) { m_color = color; }
    const Math::Color& GetModulationColor() const { return m_color; }
    void SetOpacity(float opacity) { m_opacity = opacity; }
    float GetOpacity() const { return m_opacity; }
    bool IsScreenSpaceText() const { return m_screenSpaceText != 0; }

    const Core::Pointer<Mesh>& GetMesh() const { return m_mesh; }
    const Core::Pointer<Renderer::Effect>& GetEffect() const { return m_effect; }

    // Bytes the quads of one character keep once drawn: six corners, each
    // with a position and a texture coordinate.
    static constexpr std::size_t kDrawnBytesPerCharacter = 6 * (sizeof(Math::Vector3D) + sizeof(Mesh::TexCoord));

    // Builds the character quads into the mesh; false when there is nothing
    // to draw. The bounds are those of the quads (y up).
    bool BuildMesh(float& minX, float& minY, float& maxX, float& maxY);

private:
    Core::String m_text;
    Core::Pointer<Mesh> m_mesh;
    Core::Pointer<BitmapFont> m_font;
    Math::Color m_color;
    float m_opacity;
    Math::Vector2D m_offset;
    unsigned char m_screenSpaceText;
    float m_spare[4];
    Core::Pointer<Renderer::Effect> m_effect;
};

} // namespace Engine
