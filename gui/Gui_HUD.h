#pragma once
#include "core/Core_Object.h"
#include "core/Core_Pointer.h"
#include "core/Core_String.h"
#include "gui/Gui_Control.h"
#include "gui/Gui_ControlHost.h"
#include "gui/Gui_Cursor.h"
#include "gui/Gui_CursorManager.h"
#include "gui/Gui_Graphics.h"

#include <cstdint>
#include <memory>
#include <vector>

struct lua_State;

namespace Core {
class File;
}

namespace GUI {

// The root of the GUI: the forms on screen and their order, the drawing
// context, the cursors, and the pointers that tell the controls which form
// is active and which control has the focus, lies under the mouse or holds
// it. The game owns one, updates it before its level and renders it after,
// clears it on a level change and saves it with the game.
class HUD : public ControlHost {
public:
    HUD();
    ~HUD() override;
    HUD(const HUD&) = delete;
    HUD& operator=(const HUD&) = delete;

    // The HUD made last among those that live, or null.
    static HUD* Instance();
    // A userdata holding this HUD with the metatable "HUD".
    void PushToScript(lua_State* state);
    // Distinct for every HUD made in the process, so that a HUD made later
    // at the same address is not taken for this one.
    std::uint64_t GetSerial() const { return serial; }

    // Forms. AddForm refuses none, a form already listed and a control
    // that has a parent.
    bool AddForm(const Core::Pointer<Control>& form);
    void RegisterControl(Control* control) override;
    void UnregisterControl(Control* control) override;
    void DropForm(Control* form) override;
    void QueueDelete(Control* control) override;
    void ForgetControl(Control* control) override;
    Control* ControlAt() const;
    Control* TopmostRootControl() const override;
    Control* GetFormAt(unsigned int index) const;
    Control* FindForm(const Core::String& name) const;
    std::size_t GetFormCount() const { return forms.size(); }
    const std::vector<Core::Pointer<Control>>& GetForms() const override { return forms; }
    const std::vector<Control*>& GetRegisteredControls() const { return registeredControls; }
    std::size_t GetPendingDeleteCount() const { return pendingDeletes.size(); }

    void SetActiveForm(Control* control) override { activeForm = control; }
    Control* GetActiveForm() const override { return activeForm; }
    void SetActiveControl(Control* control) override { activeControl = control; }
    Control* GetActiveControl() const { return activeControl; }
    void SetFocusedControl(Control* control) override { focusedControl = control; }
    Control* GetFocusedControl() const override { return focusedControl; }
    Control* GetCapturedControl() const override { return capturedControl; }
    Control* GetHoveredControl() const override { return hoveredControl; }
    void SetFormToFront(Control* control) override { formToFront = control; }
    Control* GetFormToFront() const { return formToFront; }
    Control* GetModalForm() const override { return modalForm; }
    // Sets the form to bring to front, the active form and the modal form.
    void SetModalForm(Control* control) override;
    // The modal form signals a press it refused.
    void FlashModalForm() override;

    void ShowCursor(bool show) { cursorVisible = show; }
    bool IsCursorVisible() const { return cursorVisible; }
    bool IsLoading() const override { return loading; }
    // The system cursor shows only while the mouse is outside the window.
    void UpdateSystemCursor();

    Graphics& GetGraphics() { return *graphics; }
    const Core::Pointer<CursorManager>& GetCursorManager() const { return cursorManager; }
    const Core::Pointer<Cursor>& GetDefaultCursor() const { return defaultCursor; }

    void Update(float dt);
    // Draws the GUI list submitted during Update.
    void Render();
    void Clear();
    void Save(Core::File* file);
    // Reads a saved GUI into this HUD. A damaged or inconsistent record
    // leaves the HUD as it was and returns false.
    bool Load(Core::File* file);

    // Used by controls read during Load.
    void KeepWhileLoading(Core::Object* object) override;
    void NoteControlMade(Control* control) override;
    void ForgetControlMade(Control* control) override;

private:
    struct Kept;
    // The controls the HUD points at without holding them, in the order
    // they are saved.
    static Control* HUD::*const kPointed[];
    void RegisterTree(Control* control);
    void ReadControlList(Core::File& file, std::vector<Control*>& out);
    bool CheckLoaded();
    void DiscardLoaded(Kept& kept);

    std::vector<Core::Pointer<Control>> forms;
    std::vector<Core::Pointer<Control>> formsToDrop;
    std::vector<Control*> registeredControls;
    // Counted, so a control queued twice, or after its parent, stays alive
    // until its own turn.
    std::vector<Core::Pointer<Control>> pendingDeletes;
    std::unique_ptr<Graphics> graphics;
    Core::Pointer<CursorManager> cursorManager;
    Core::Pointer<Cursor> defaultCursor;
    Control* activeForm;
    Control* activeControl;
    Control* focusedControl;
    Control* capturedControl;
    Control* hoveredControl;
    Control* formToFront;
    Control* modalForm;
    bool cursorVisible;
    bool systemCursorShown;
    bool loading;
    std::uint64_t serial;

    std::vector<Core::Pointer<Core::Object>> keptWhileLoading;
    std::vector<Control*> madeWhileLoading;
};

HUD* GetHUD();

} // namespace GUI
