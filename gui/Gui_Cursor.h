#pragma once
#include "core/Core_Object.h"
#include "core/Core_Pointer.h"
#include "core/Core_String.h"
#include "engine/Engine_TextRenderContext.h"
#include "math/Math_Point2D.h"
#include "renderer/Renderer_ITexture.h"

namespace GUI {

// A cursor picture drawn 32 x 32 with its hot spot at the mouse.
class Cursor : public Core::Object {
public:
    // The class registry's cursor: no picture until Load.
    Cursor();
    explicit Cursor(const Core::String& path);
    ~Cursor() override;

    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    const char* GetClassName() const override;
    int GetSize() const override { return static_cast<int>(sizeof(*this)); }

    void SetHotSpot(const Math::Point2D& value) { hotSpot = value; }
    const Math::Point2D& GetHotSpot() const { return hotSpot; }
    const Core::String& GetFileName() const { return fileName; }
    const Core::Pointer<Renderer::ITexture>& GetTexture() const { return texture; }
    const Core::Pointer<Engine::TextRenderContext>& GetRenderItem() const { return renderItem; }

    // Submits the picture above every other GUI item, its lower-left
    // corner at mouse - hot spot.
    void Draw(const Math::Point2D& mouse, float dt);

private:
    Math::Point2D hotSpot;
    Core::String fileName;
    Core::Pointer<Renderer::ITexture> texture;
    Core::Pointer<Engine::TextRenderContext> renderItem;
};

} // namespace GUI
