/*
 * Keeps one shared cursor and draws it at the mouse on each Update. Instance returns the most
 * recently built manager still alive, which LiveInstances tracks from constructor to destructor.
 */
#include "gui/Gui_CursorManager.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "gui/Gui_LiveInstances.h"
#include "gui/Gui_Mouse.h"

namespace GUI {

QUILL_REGISTER_CLASS(GUI::CursorManager, "GUI::CursorManager")

CursorManager::CursorManager() { LiveInstances<CursorManager>::Add(this); }

CursorManager::~CursorManager()
{
    LiveInstances<CursorManager>::Remove(this);
}

CursorManager* CursorManager::Instance() { return LiveInstances<CursorManager>::Last(); }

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

// Save and Load carry only the current cursor pointer.
void CursorManager::Save(Core::File* file) { *file << currentCursor; }

void CursorManager::Load(Core::File* file) { *file >> currentCursor; }

} // namespace GUI
