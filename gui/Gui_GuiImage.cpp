/*
 * Builds and draws a nine-piece skinned picture. A skin's element table is read from disk, and the
 * chosen element's guides are cut into nine texture rectangles sized to the image. Each piece is
 * then filled into its own render item through the shared Graphics context. Setters redo the
 * layout and mark the image dirty: LayoutPieces sets sizes, borders and texture coordinates, then
 * PlacePieces sets screen positions from those borders, so the two must run in that order. Draw
 * refills the items only when the image is dirty or the clip changed, but submits the pieces on
 * every call.
 */
#include "gui/Gui_GuiImage.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_DiskFile.h"
#include "gui/Gui_Graphics.h"
#include "gui/Gui_Paths.h"

#include <cmath>

namespace GUI {

QUILL_REGISTER_CLASS(GUI::GuiImage, "GUI::GuiImage")

namespace {

// Eight four-byte floats per element (8 × 4 = 32), the per-entry size handed to ReadCount with the
// count.
const std::size_t kElementBytes = 32;

// Limits a value to [0, bound]; for example 5 with bound 3 gives 3, and -2 gives 0.
float Clamp(float value, float bound)
{
    if (value > bound)
        return bound;
    if (value < 0.0f)
        return 0.0f;
    return value;
}

// A single NaN or infinite field rejects the whole element.
bool Finite(const SkinElement& e)
{
    const float values[8] = {e.originX, e.originY, e.width, e.height, e.leftGuide, e.rightGuide, e.bottomGuide,
                             e.topGuide};
    for (float v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// Reads into a temporary and swaps it in only on full success, so on failure `elements` is left as
// the caller passed it.
bool ReadElements(Core::File& file, std::vector<SkinElement>& elements)
{
    std::uint32_t count = 0;
    if (!file.ReadCount(count, kElementBytes))
        return false;
    // Allocated from the count before any element is read, so it relies on ReadCount having
    // refused counts the file cannot hold.
    std::vector<SkinElement> read(count);
    bool finite = true;
    for (SkinElement& e : read) {
        file >> e.originX >> e.originY >> e.width >> e.height >> e.leftGuide >> e.rightGuide >> e.bottomGuide >>
            e.topGuide;
        // Reading goes on past a bad element; the verdict comes after the loop.
        finite = finite && Finite(e);
    }
    // Failed() catches a table cut short; a non-finite value is refused without marking the file
    // failed.
    if (file.Failed() || !finite)
        return false;
    elements.swap(read);
    return true;
}

} // namespace

bool ReadSkinElements(const Core::String& guiPath, std::vector<SkinElement>& elements)
{
    // Cleared first, so every failure leaves the caller with no elements.
    elements.clear();
    Core::DiskFile file(guiPath, Core::DiskFile::Reading);
    if (file.Failed())
        return false;
    // The count is signed on disk: a negative one reads as a count far
    // larger than the file, which ReadCount refuses.
    return ReadElements(file, elements);
}

// Leaves the image invisible with no render items, so Draw returns at once until Load runs.
GuiImage::GuiImage() { InitDefaults(); }

GuiImage::GuiImage(const Core::String& path, const Math::Point2D& size)
{
    InitDefaults();
    // With no path the image stays in its default state, without render items, and never draws.
    if (path.empty())
        return;
    name = path;
    LoadSkin(path);
    visible = true;
    opacity = 1.0f;
    width = size.x;
    height = size.y;
    color = Math::Color(1.0f, 1.0f, 1.0f, 1.0f);
    element = 0;
    // Layout needs the skin (from LoadSkin) and the new size, so it comes after both.
    LayoutPieces();
    dirty = true;
    MakeRenderItems();
    PlacePieces();
}

GuiImage::GuiImage(const Core::String& path, const GuiImage& source) : Core::Object()
{
    InitDefaults();
    name = path;
    LoadSkin(path);
    visible = source.visible;
    opacity = source.opacity;
    width = source.width;
    height = source.height;
    depth = source.depth;
    color = source.color;
    // The source's element is kept only when the new skin has that many elements, else element 0.
    element = source.element < elements.size() ? source.element : 0;
    LayoutPieces();
    dirty = true;
    MakeRenderItems();
    PlacePieces();
}

GuiImage::~GuiImage()
{
    for (int i = kPieceCount - 1; i >= 0; --i)
        renderItems[i].Reset();
}

void GuiImage::InitDefaults()
{
    for (TRectangle& piece : pieces)
        piece = TRectangle();
    leftBorder = rightBorder = topBorder = bottomBorder = 0.0f;
    textureWidth = textureHeight = 0.0f;
    visible = false;
    color = Math::Color(0.0f, 0.0f, 0.0f, 1.0f);
    opacity = 0.0f;
    width = 32.0f;
    height = 32.0f;
    depth = 0.0f;
    position = Math::Point2D();
    element = 0;
    dirty = false;
    lastClip = NRectangle();
    refills = 0;
}

void GuiImage::LoadSkin(const Core::String& path)
{
    // The result is not checked: a missing or bad table leaves no elements, and LayoutPieces then
    // empties every piece.
    ReadSkinElements(path + ".gui", elements);
    texture = Graphics::LoadTexture(path + ".png", false);
    // A missing texture gives size 0, which LayoutPieces turns into all-zero texture coordinates.
    textureWidth = texture ? static_cast<float>(texture->GetWidth()) : 0.0f;
    textureHeight = texture ? static_cast<float>(texture->GetHeight()) : 0.0f;
}

void GuiImage::MakeRenderItems()
{
    for (Core::Pointer<ImageRenderContext>& item : renderItems)
        item = new ImageRenderContext();
}

// Returns a new heap object and leaves this image unchanged.
GuiImage* GuiImage::ChangeSkin(const Core::String& path) const { return new GuiImage(path, *this); }

void GuiImage::LayoutPieces()
{
    if (element >= elements.size()) {
        // No element to show: every piece empty, so nothing is drawn.
        leftBorder = rightBorder = topBorder = bottomBorder = 0.0f;
        for (TRectangle& piece : pieces) {
            piece.width = 0.0f;
            piece.height = 0.0f;
        }
        return;
    }
    const SkinElement& e = elements[element];
    leftBorder = e.leftGuide;
    // Borders in texture pixels. For example, a 64×64 element with guides left 8, right 56, bottom
    // 8 and top 56 gives all four borders as 8.
    rightBorder = e.width - e.rightGuide;
    topBorder = e.height - e.topGuide;
    bottomBorder = e.bottomGuide;

    // Screen widths of the three columns. With that element and width 100 they are {8, 84, 8}.
    const float columns[3] = {Clamp(leftBorder, width), Clamp(width - leftBorder - rightBorder, width),
                              Clamp(rightBorder, width)};
    const float rows[3] = {Clamp(topBorder, height), Clamp(height - topBorder - bottomBorder, height),
                           Clamp(bottomBorder, height)};

    // A texture without size gives zero coordinates rather than a division by zero.
    const float su = textureWidth > 0.0f ? 1.0f / textureWidth : 0.0f;
    const float sv = textureHeight > 0.0f ? 1.0f / textureHeight : 0.0f;
    // Texture edges run left to right, relative to the element, then shift by the element's origin
    // (du, dv below).
    const float uEdges[4] = {0.0f, e.leftGuide * su, e.rightGuide * su, e.width * su};
    const float vEdges[4] = {0.0f, e.bottomGuide * sv, e.topGuide * sv, e.height * sv};
    // Rows from the top: [T, h], [B, T], [0, B].
    const int vLow[3] = {2, 1, 0};
    const float du = e.originX * su;
    const float dv = e.originY * sv;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // r * 3 + c follows the piece order given for `pieces` in the header.
            TRectangle& piece = pieces[r * 3 + c];
            piece.width = columns[c];
            piece.height = rows[r];
            const float u0 = uEdges[c] + du;
            const float u1 = uEdges[c + 1] + du;
            const float v0 = vEdges[vLow[r]] + dv;
            const float v1 = vEdges[vLow[r] + 1] + dv;
            // Corners in y-up order: lower left, lower right, upper right, upper left.
            piece.texCoords[0] = Math::Point2D(u0, v0);
            piece.texCoords[1] = Math::Point2D(u1, v0);
            piece.texCoords[2] = Math::Point2D(u1, v1);
            piece.texCoords[3] = Math::Point2D(u0, v1);
        }
    }
}

void GuiImage::PlacePieces()
{
    // Screen y is up. With position (10, 20), height 50 and borders of 8, the rows' bottoms are
    // {62, 28, 20}.
    const float rowBottom[3] = {position.y + height - topBorder, position.y + bottomBorder, position.y};
    const float columnLeft[3] = {position.x, position.x + leftBorder, position.x + width - rightBorder};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            pieces[r * 3 + c].left = columnLeft[c];
            pieces[r * 3 + c].bottom = rowBottom[r];
        }
    }
}

void GuiImage::SetPosition(const Math::Point2D& value)
{
    // Moving changes only placement; sizes and texture coordinates stay as they are.
    if (value.x == position.x && value.y == position.y)
        return;
    position = value;
    PlacePieces();
    dirty = true;
}

void GuiImage::SetWidth(float value)
{
    // A new width changes the middle column and moves the right column, so both layout and
    // placement run again.
    if (value == width)
        return;
    width = value;
    LayoutPieces();
    PlacePieces();
    dirty = true;
}

void GuiImage::SetHeight(float value)
{
    if (value == height)
        return;
    height = value;
    LayoutPieces();
    PlacePieces();
    dirty = true;
}

void GuiImage::SetElement(unsigned int index)
{
    // An index the skin lacks, or the current one, is ignored with no dirty mark.
    if (index >= elements.size() || index == element)
        return;
    element = index;
    LayoutPieces();
    PlacePieces();
    dirty = true;
}

// Colour, opacity and depth only mark the image dirty: they reach the items only when Draw refills
// them.
void GuiImage::SetColor(const Math::Color& value)
{
    if (value != color) {
        color = value;
        dirty = true;
    }
}

void GuiImage::SetOpacity(float value)
{
    if (value != opacity) {
        opacity = value;
        dirty = true;
    }
}

void GuiImage::SetDepth(float value)
{
    if (value != depth) {
        depth = value;
        dirty = true;
    }
}

void GuiImage::Draw(const NRectangle& clip)
{
    if (!visible || !renderItems[0])
        return;
    Graphics* graphics = Graphics::Instance();
    if (!graphics)
        return;
    // DrawImage clips when it fills an item, so a new clip needs a refill.
    if (lastClip != clip) {
        lastClip = clip;
        dirty = true;
    }
    if (dirty) {
        // Reset clears whatever the previous element left in the shared context before this image
        // sets its own state.
        graphics->Reset();
        graphics->SetClipRectangle(clip);
        graphics->SetDepth(depth);
        graphics->SetOpacity(opacity);
        graphics->SetColor(color);
        for (int i = 0; i < kPieceCount; ++i)
            graphics->DrawImage(renderItems[i], pieces[i], texture);
        dirty = false;
        ++refills;
    }
    // Submitting happens every call, even without a refill; pieces whose IsValid() is false are
    // skipped.
    for (int i = 0; i < kPieceCount; ++i)
        if (pieces[i].IsValid())
            graphics->Submit(Core::Pointer<Engine::TextRenderContext>(renderItems[i].Get()));
}

// The field order here is the order Load reads; both must change together.
void GuiImage::Save(Core::File* file)
{
    Core::File& f = *file;
    f << name;
    for (const TRectangle& piece : pieces)
        f << piece;
    f << leftBorder << rightBorder << topBorder << bottomBorder << textureWidth << textureHeight << visible << color
      << opacity << width << height << depth << position << element;
    f << static_cast<unsigned int>(elements.size());
    for (const SkinElement& e : elements)
        f << e.originX << e.originY << e.width << e.height << e.leftGuide << e.rightGuide << e.bottomGuide
          << e.topGuide;
    f << lastClip;
}

// Pieces and borders come back as saved rather than being laid out again. The texture is reloaded
// from the name, and new empty render items are made.
void GuiImage::Load(Core::File* file)
{
    Core::File& f = *file;
    f >> name;
    for (TRectangle& piece : pieces)
        f >> piece;
    f >> leftBorder >> rightBorder >> topBorder >> bottomBorder >> textureWidth >> textureHeight >> visible >> color >>
        opacity >> width >> height >> depth >> position >> element;
    std::vector<SkinElement> read;
    // The result is not checked: a bad table leaves `read` empty, so the image ends with no
    // elements.
    ReadElements(f, read);
    elements.swap(read);
    f >> lastClip;
    const bool named = !name.empty();
    // The saved name is moved through RelocateResourcePath. A named image whose path maps to empty
    // marks the file failed, so the caller sees a bad load.
    name = RelocateResourcePath(name);
    if (named && name.empty())
        f.MarkFailed();
    // Keeps the element inside the table that was read.
    if (element >= elements.size())
        element = 0;
    texture = name.empty() ? Core::Pointer<Renderer::ITexture>() : Graphics::LoadTexture(name + ".png", false);
    MakeRenderItems();
    // Forces the new items to be filled on the next Draw.
    dirty = true;
}

} // namespace GUI
