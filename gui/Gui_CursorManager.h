#pragma once
#include "core/Core_Object.h"
#include "core/Core_Pointer.h"
#include "gui/Gui_Cursor.h"

namespace GUI {

// Holds the cursor in use and draws it at the mouse once per frame.
class CursorManager : public Core::Object {
public:
    CursorManager();
    ~CursorManager() override;

    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    const char* GetClassName() const override;
    int GetSize() const override { return static_cast<int>(sizeof(*this)); }

    // The manager made last, or null.
    static CursorManager* Instance();

    void SetCursor(const Core::Pointer<Cursor>& cursor);
    const Core::Pointer<Cursor>& GetCursor() const { return currentCursor; }
    // Draws the current cursor, if any, at the mouse position.
    void Update(float dt);

private:
    Core::Pointer<Cursor> currentCursor;
};

} // namespace GUI
