#pragma once
#include "core/Core_Pointer.h"

#include <vector>

namespace Core {
class Object;
}

namespace GUI {

class Control;

// What a control asks of the GUI root that holds it: the forms, the active,
// focused, hovered and captured controls, and the load in progress. The
// HUD is the one host; it lists itself among the live hosts while it lives,
// so the controls stand below it.
class ControlHost {
public:
    // The host the controls work with now (the last made that lives), or null.
    static ControlHost* Instance();

    // Forms and the controls the host knows.
    virtual void RegisterControl(Control* control) = 0;
    virtual void UnregisterControl(Control* control) = 0;
    virtual void DropForm(Control* form) = 0;
    virtual void QueueDelete(Control* control) = 0;
    virtual void ForgetControl(Control* control) = 0;
    virtual Control* TopmostRootControl() const = 0;
    virtual const std::vector<Core::Pointer<Control>>& GetForms() const = 0;

    // Which form is active and which control has the focus, lies under the
    // mouse or holds it.
    virtual void SetActiveForm(Control* control) = 0;
    virtual Control* GetActiveForm() const = 0;
    virtual void SetActiveControl(Control* control) = 0;
    virtual void SetFocusedControl(Control* control) = 0;
    virtual Control* GetFocusedControl() const = 0;
    virtual Control* GetCapturedControl() const = 0;
    virtual Control* GetHoveredControl() const = 0;
    virtual void SetFormToFront(Control* control) = 0;
    virtual Control* GetModalForm() const = 0;
    // Sets the form to bring to front, the active form and the modal form.
    virtual void SetModalForm(Control* control) = 0;
    // The modal form signals a press it refused.
    virtual void FlashModalForm() = 0;

    // While the host reads a saved GUI, controls read with it.
    virtual bool IsLoading() const = 0;
    virtual void KeepWhileLoading(Core::Object* object) = 0;
    virtual void NoteControlMade(Control* control) = 0;
    virtual void ForgetControlMade(Control* control) = 0;

protected:
    ControlHost() = default;
    virtual ~ControlHost() = default;
};

} // namespace GUI
