#pragma once
#include "core/Core_Object.h"
#include "core/Core_Pointer.h"
#include "core/Core_String.h"
#include "gui/Gui_ImageRenderContext.h"
#include "gui/Gui_NRectangle.h"
#include "gui/Gui_TRectangle.h"
#include "math/Math_Color.h"
#include "math/Math_Point2D.h"
#include "renderer/Renderer_ITexture.h"

#include <vector>

namespace GUI {

// One element of a skin: a rectangle of the skin's texture and the four
// guides that cut it into nine pieces, all in texture pixels with y up.
struct SkinElement {
    float originX;
    float originY;
    float width;
    float height;
    float leftGuide;
    float rightGuide;
    float bottomGuide;
    float topGuide;
};

// Reads a skin's element table (<path>.gui): an int32 count, then 32 bytes
// per element. False, with no elements, when the file is missing, short,
// holds a negative count or a value that is not finite.
bool ReadSkinElements(const Core::String& guiPath, std::vector<SkinElement>& elements);

// A nine-piece skinned picture: corners keep their size, edges stretch one
// way, the centre both. Shows one element of its skin (a .gui table and a
// .png texture side by side) at any size. A skin without elements draws
// nothing.
class GuiImage : public Core::Object {
public:
    enum { kPieceCount = 9 };

    // The class registry's image: nothing loaded until Load.
    GuiImage();
    // Loads the skin at `path` (without extension) shown at `size`.
    GuiImage(const Core::String& path, const Math::Point2D& size);
    // Loads the skin at `path` with the look (visibility, opacity, size,
    // depth, colour and, when the new skin has it, element) of `source`.
    GuiImage(const Core::String& path, const GuiImage& source);
    ~GuiImage() override;

    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    const char* GetClassName() const override;
    int GetSize() const override { return static_cast<int>(sizeof(*this)); }

    // A new image of another skin with this image's look.
    GuiImage* ChangeSkin(const Core::String& path) const;

    void SetPosition(const Math::Point2D& value);
    void SetWidth(float value);
    void SetHeight(float value);
    // Ignored for an index the skin lacks.
    void SetElement(unsigned int index);
    void SetColor(const Math::Color& value);
    void SetOpacity(float value);
    void SetDepth(float value);
    void SetVisible(bool value) { visible = value; }

    const Core::String& GetName() const { return name; }
    const Math::Point2D& GetPosition() const { return position; }
    float GetWidth() const { return width; }
    float GetHeight() const { return height; }
    unsigned int GetElement() const { return element; }
    std::size_t GetElementCount() const { return elements.size(); }
    const Math::Color& GetColor() const { return color; }
    float GetOpacity() const { return opacity; }
    float GetDepth() const { return depth; }
    bool IsVisible() const { return visible; }
    const Core::Pointer<Renderer::ITexture>& GetTexture() const { return texture; }
    const Core::Pointer<ImageRenderContext>& GetRenderItem(int piece) const { return renderItems[piece]; }
    // How many times the render items were refilled.
    unsigned int GetRefillCount() const { return refills; }

    // Refills the pieces' items when something changed, then submits every
    // piece at least one pixel in size, clipped to `clip`.
    void Draw(const NRectangle& clip);

    // Row by row from the top: upper left, upper edge, upper right, left
    // edge, centre, right edge, lower left, lower edge, lower right.
    TRectangle pieces[kPieceCount];
    float leftBorder;
    float rightBorder;
    float topBorder;
    float bottomBorder;

private:
    void InitDefaults();
    void LoadSkin(const Core::String& path);
    void MakeRenderItems();
    void LayoutPieces();
    void PlacePieces();

    Core::String name;
    Core::Pointer<Renderer::ITexture> texture;
    float textureWidth;
    float textureHeight;
    bool visible;
    Math::Color color;
    float opacity;
    float width;
    float height;
    float depth;
    Math::Point2D position;
    unsigned int element;
    std::vector<SkinElement> elements;
    Core::Pointer<ImageRenderContext> renderItems[kPieceCount];
    bool dirty;
    NRectangle lastClip;
    unsigned int refills;
};

} // namespace GUI
