#include "gui/Gui_CursorManager.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "gui/Gui_Mouse.h"

namespace GUI {

QUILL_REGISTER_CLASS(GUI::CursorManager, "GUI::CursorManager")

namespace {
CursorManager* g_instance = nullptr;
}

CursorManager::CursorManager() { g_instance = this; }

CursorManager::~CursorManager()
{
    if (g_instance == this)
        g_instance = nullptr;
}

CursorManager* CursorManager::Instance() { return g_instance; }

void CursorManager::SetCursor(const Core::Pointer<Cursor>& cursor)
{
    if (currentCursor != cursor)
        currentCursor = cursor;
}

void CursorManager::Update(float dt)
{
    if (currentCursor)
        currentCursor->Draw(GetMousePosition(), dt);
}

void CursorManager::Save(Core::File* file) { *file << currentCursor; }

void CursorManager::Load(Core::File* file) { *file >> currentCursor; }

} // namespace GUI
