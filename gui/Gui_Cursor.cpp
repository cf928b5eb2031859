/*
 * Loads a cursor picture and draws it as a 32 by 32 quad at the mouse, offset by the hot spot,
 * through the shared Graphics. Save and Load keep only the hot spot and file name, and Load
 * rebuilds the texture from them.
 */
#include "gui/Gui_Cursor.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "gui/Gui_Graphics.h"
#include "gui/Gui_Paths.h"

#include <limits>

namespace GUI {

QUILL_REGISTER_CLASS(GUI::Cursor, "GUI::Cursor")

Cursor::Cursor() : renderItem(new Engine::TextRenderContext()) {}

Cursor::Cursor(const Core::String& path)
    : fileName(path), texture(Graphics::LoadTexture(path, true)), renderItem(new Engine::TextRenderContext())
{
}

Cursor::~Cursor()
{
    renderItem.Reset();
    texture.Reset();
}

void Cursor::Draw(const Math::Point2D& mouse, float)
{
    Graphics* graphics = Graphics::Instance();
    if (!graphics || !texture)
        return;
    graphics->Reset();
    graphics->SetDepth(std::numeric_limits<float>::max());
    // Mouse (100, 200) with hot spot (4, 28) gives a quad starting at (96, 172).
    const TRectangle rectangle(mouse.x - hotSpot.x, mouse.y - hotSpot.y, 32.0f, 32.0f);
    graphics->DrawImage(renderItem, rectangle, texture);
    graphics->Submit(renderItem);
}

void Cursor::Save(Core::File* file) { *file << hotSpot << fileName; }

void Cursor::Load(Core::File* file)
{
    *file >> hotSpot >> fileName;
    // A name that was set but relocates to an empty one marks the file failed.
    const bool named = !fileName.empty();
    fileName = RelocateResourcePath(fileName);
    if (named && fileName.empty())
        file->MarkFailed();
    texture = fileName.empty() ? Core::Pointer<Renderer::ITexture>() : Graphics::LoadTexture(fileName, true);
    renderItem = new Engine::TextRenderContext();
}

} // namespace GUI
