/*
 * Holds the GUI's top-level state. This is the list of root forms, a flat list of registered
 * controls used for hit tests, deferred drop and delete queues, and seven raw pointers to notable
 * controls, all handled together through the kPointed member-pointer table. Update runs once per
 * frame: it drops queued forms, brings one form to the front, updates every form from a copy of
 * the list, picks the hovered and captured controls, and destroys queued controls last. Load reads
 * a whole state into temporaries and appends it only after basic checks. CheckLoaded then vets the
 * combined state, and any failure puts back the snapshot through DiscardLoaded.
 */
#include "gui/Gui_HUD.h"

#include "core/Core_File.h"
#include "core/Core_MemoryFile.h"
#include "engine/Internal_RenderQueue.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_LiveInstances.h"
#include "gui/Gui_Mouse.h"
#include "gui/Gui_Paths.h"
#include "input/Input_Mouse.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace GUI {

namespace {

// Each HUD takes the next value, starting at 1.
std::uint64_t g_serials = 0;

// Compares by raw pointer only.
bool Listed(const std::vector<Core::Pointer<Control>>& list, const Control* control)
{
    for (const Core::Pointer<Control>& entry : list)
        if (entry.Get() == control)
            return true;
    return false;
}

// Removes every entry for the control, duplicates included.
void RemoveAll(std::vector<Core::Pointer<Control>>& list, const Control* control)
{
    list.erase(std::remove_if(list.begin(), list.end(),
                              [control](const Core::Pointer<Control>& c) { return c.Get() == control; }),
               list.end());
}

void ShowSystemCursor(bool show)
{
    if (Input::Mouse* mouse = Input::GetMouse())
        mouse->ShowCursor(show);
}

} // namespace

// One table for the seven raw control pointers, so ForgetControl, Clear, Save, Load and
// CheckLoaded treat them alike. The order here is also the order in the file, so reordering it
// changes the saved layout.
Control* HUD::*const HUD::kPointed[] = {&HUD::activeForm,     &HUD::activeControl, &HUD::focusedControl,
                                        &HUD::capturedControl, &HUD::hoveredControl, &HUD::formToFront,
                                        &HUD::modalForm};

HUD::HUD()
    : activeForm(nullptr), activeControl(nullptr), focusedControl(nullptr), capturedControl(nullptr),
      hoveredControl(nullptr), formToFront(nullptr), modalForm(nullptr), cursorVisible(true),
      systemCursorShown(false), loading(false), serial(++g_serials)
{
    graphics.reset(new Graphics());
    cursorManager = new CursorManager();
    // Listed as a HUD and as the controls' host alike, so both instances
    // are always the same.
    LiveInstances<HUD>::Add(this);
    LiveInstances<ControlHost>::Add(this);
    // The system cursor starts hidden; UpdateSystemCursor shows it only while the mouse is outside
    // the window.
    ShowSystemCursor(false);
    defaultCursor = new Cursor(GetCursorPath("Arrow.png"));
    defaultCursor->SetHotSpot(Math::Point2D(0.0f, 32.0f));
}

HUD::~HUD()
{
    // Controls released below must not call back into a dying HUD.
    LiveInstances<HUD>::Remove(this);
    LiveInstances<ControlHost>::Remove(this);
    defaultCursor.Reset();
    cursorManager.Reset();
    pendingDeletes.clear();
    registeredControls.clear();
    formsToDrop.clear();
    forms.clear();
    keptWhileLoading.clear();
    graphics.reset();
}

// The HUD listed last, or null when none is live.
HUD* HUD::Instance() { return LiveInstances<HUD>::Last(); }

HUD* GetHUD() { return HUD::Instance(); }

// ---------------------------------------------------------------- forms

bool HUD::AddForm(const Core::Pointer<Control>& form)
{
    // Refuses a null control, one that has a parent, and a form already in the list.
    if (!form || form->GetParent() || Listed(forms, form.Get()))
        return false;
    forms.push_back(form);
    // The whole tree: after Clear none of its controls is registered.
    RegisterTree(form.Get());
    if (Form* asForm = dynamic_cast<Form*>(form.Get()))
        asForm->OnAdded();
    form->ActivateForm();
    return true;
}

// No duplicate check here, unlike RegisterTree: a control registered twice is listed twice.
void HUD::RegisterControl(Control* control)
{
    if (control)
        registeredControls.push_back(control);
}

void HUD::RegisterTree(Control* control)
{
    // Already-listed controls are skipped; null children are skipped below, but the root itself
    // must be non-null.
    if (std::find(registeredControls.begin(), registeredControls.end(), control) == registeredControls.end())
        registeredControls.push_back(control);
    for (const Core::Pointer<Control>& child : control->GetChildren())
        if (child)
            RegisterTree(child.Get());
}

// Removes every occurrence and clears any of the seven pointers that named it.
void HUD::UnregisterControl(Control* control)
{
    registeredControls.erase(std::remove(registeredControls.begin(), registeredControls.end(), control),
                             registeredControls.end());
    ForgetControl(control);
}

void HUD::DropForm(Control* form)
{
    if (!form)
        return;
    // The reference held here keeps the form alive until the next Update takes it out of `forms`.
    // Only the form itself leaves the registered list; its children stay.
    formsToDrop.push_back(Core::Pointer<Control>(form));
    registeredControls.erase(std::remove(registeredControls.begin(), registeredControls.end(), form),
                             registeredControls.end());
    ForgetControl(form);
}

void HUD::QueueDelete(Control* control)
{
    // Held until the end of the next Update, which calls DestroyNow on it.
    if (control)
        pendingDeletes.push_back(Core::Pointer<Control>(control));
}

void HUD::ForgetControl(Control* control)
{
    for (Control* HUD::*p : kPointed)
        if (this->*p == control)
            this->*p = nullptr;
}

// Among enabled controls that pass HitTest, the highest update stamp wins, and `>=` gives ties to
// the later entry: stamps 3, 5, 5 pick the second 5.
Control* HUD::ControlAt() const
{
    Control* best = nullptr;
    for (Control* control : registeredControls) {
        if (!control->IsEnabledInTree() || !control->HitTest())
            continue;
        if (!best || control->GetUpdateStamp() >= best->GetUpdateStamp())
            best = control;
    }
    return best;
}

Control* HUD::TopmostRootControl() const
{
    Control* best = nullptr;
    for (Control* control : registeredControls) {
        if (control->GetParent() || !control->IsEnabledInTree() || !control->IsVisibleInTree())
            continue;
        if (!best || control->GetUpdateStamp() >= best->GetUpdateStamp())
            best = control;
    }
    return best;
}

Control* HUD::GetFormAt(unsigned int index) const { return index < forms.size() ? forms[index].Get() : nullptr; }

Control* HUD::FindForm(const Core::String& name) const
{
    for (const Core::Pointer<Control>& form : forms)
        if (form->GetName() == name)
            return form.Get();
    return nullptr;
}

// Passing null clears all three.
void HUD::SetModalForm(Control* control)
{
    formToFront = control;
    activeForm = control;
    modalForm = control;
}

void HUD::FlashModalForm()
{
    if (Form* form = dynamic_cast<Form*>(modalForm))
        form->Flash();
}

void HUD::UpdateSystemCursor()
{
    Input::Mouse* mouse = Input::GetMouse();
    const bool shown = mouse ? !mouse->IsInWindow() : false;
    // The cursor call is made only when visibility changes.
    if (shown != systemCursorShown) {
        systemCursorShown = shown;
        ShowSystemCursor(shown);
    }
}

// ---------------------------------------------------------------- frame

void HUD::Update(float dt)
{
    UpdateSystemCursor();

    if (!formsToDrop.empty()) {
        std::vector<Core::Pointer<Control>> drop;
        // Swapped out so the queue is empty again; the dropped forms are released when `drop` goes
        // out of scope.
        drop.swap(formsToDrop);
        for (const Core::Pointer<Control>& form : drop)
            RemoveAll(forms, form.Get());
    }

    updateStampCounter = 0.0f;

    if (formToFront) {
        // The local reference keeps the form alive between removing it and adding it back at the
        // end.
        Core::Pointer<Control> front(formToFront);
        RemoveAll(forms, front.Get());
        forms.push_back(front);
        formToFront = nullptr;
    }

    // A copy, so forms added or removed during the passes do not disturb the loops, and each form
    // stays alive through them.
    const std::vector<Core::Pointer<Control>> held = forms;
    // Three separate passes: every stamp is reset before any form runs, and layout runs only after
    // every form has updated.
    for (const Core::Pointer<Control>& form : held)
        form->ResetUpdateStamps();
    for (const Core::Pointer<Control>& form : held) {
        form->ProcessFrame(dt);
        form->Update(dt);
    }
    for (const Core::Pointer<Control>& form : held)
        form->UpdateLayout();

    cursorManager->Update(dt);

    // Hover is found after layout, from this frame's stamps.
    hoveredControl = ControlAt();
    if (!hoveredControl)
        cursorManager->SetCursor(cursorVisible ? defaultCursor : Core::Pointer<Cursor>());

    Input::Mouse* mouse = Input::GetMouse();
    // Capture is set to the hovered control on the first frame any of buttons 0–2 is held, kept
    // while one stays held, and cleared on release.
    const bool held0 = mouse && (mouse->IsPressed(0) || mouse->IsPressed(1) || mouse->IsPressed(2));
    if (!held0)
        capturedControl = nullptr;
    else if (!capturedControl)
        capturedControl = hoveredControl;

    // Deletion comes last so nothing above reaches a destroyed control. The swap lets DestroyNow
    // queue more deletions for the next frame.
    if (!pendingDeletes.empty()) {
        std::vector<Core::Pointer<Control>> deletes;
        deletes.swap(pendingDeletes);
        for (const Core::Pointer<Control>& control : deletes)
            control->DestroyNow();
    }
}

void HUD::Render()
{
    if (Engine::RenderQueue* queue = Engine::RenderQueue::GetInstance())
        queue->RenderGuiObjects();
}

void HUD::Clear()
{
    // The lists are moved into locals and released only at the end, after the pointers are cleared
    // and the render queue's GUI list is emptied.
    registeredControls.clear();
    std::vector<Core::Pointer<Control>> released;
    released.swap(formsToDrop);
    released.insert(released.end(), forms.begin(), forms.end());
    forms.clear();
    std::vector<Core::Pointer<Control>> deletes;
    deletes.swap(pendingDeletes);
    for (Control* HUD::*p : kPointed)
        this->*p = nullptr;
    systemCursorShown = false;
    ShowSystemCursor(false);
    if (Engine::RenderQueue* queue = Engine::RenderQueue::GetInstance())
        queue->ClearGuiObjects();
    loading = false;
    released.clear();
    deletes.clear();
}

// ---------------------------------------------------------------- files

void HUD::Save(Core::File* file)
{
    Core::File& f = *file;
    f << forms << formsToDrop;
    // Raw pointers, so they are written as a count followed by the objects.
    f << static_cast<unsigned int>(registeredControls.size());
    for (Control* control : registeredControls)
        f.WriteObject(control);
    f << pendingDeletes << defaultCursor;
    for (Control* HUD::*p : kPointed)
        f.WriteObject(this->*p);
    f << cursorVisible << systemCursorShown << updateStampCounter;
    graphics->Save(file);
    cursorManager->Save(file);
    // The mouse position comes last, after the graphics and cursor states.
    f << GetMousePosition();
}

void HUD::KeepWhileLoading(Core::Object* object)
{
    // Holds a reference to each object read during a load, so it survives until the load ends
    // either way.
    if (loading && object)
        keptWhileLoading.emplace_back(object);
}

void HUD::NoteControlMade(Control* control)
{
    // Recorded without a reference; DiscardLoaded uses this list to break the links between
    // controls of a refused load.
    if (loading)
        madeWhileLoading.push_back(control);
}

void HUD::ForgetControlMade(Control* control)
{
    madeWhileLoading.erase(std::remove(madeWhileLoading.begin(), madeWhileLoading.end(), control),
                           madeWhileLoading.end());
}

void HUD::ReadControlList(Core::File& file, std::vector<Control*>& out)
{
    std::uint32_t count = 0;
    // Each entry is counted as at least one byte. Reading stops at the first failure, and null
    // entries are taken here and refused later by Load.
    if (!file.ReadCount(count, 1))
        return;
    for (std::uint32_t i = 0; i < count && !file.Failed(); ++i) {
        Control* control = file.ReadObjectAs<Control>();
        KeepWhileLoading(control);
        out.push_back(control);
    }
}

// What a refused load puts back: the lists, pointers and cursors as they
// stood, and the drawing context's saved fields.
struct HUD::Kept {
    std::vector<Core::Pointer<Control>> forms;
    std::vector<Core::Pointer<Control>> formsToDrop;
    std::vector<Control*> registeredControls;
    std::vector<Core::Pointer<Control>> pendingDeletes;
    Core::Pointer<Cursor> defaultCursor;
    Core::Pointer<Cursor> currentCursor;
    // In kPointed order.
    Control* pointers[std::size(kPointed)];
    bool cursorVisible;
    bool systemCursorShown;
    float updateStampCounter;
    // Graphics::Load overwrites the context in place, so its saved fields are kept here, with the
    // font kept apart for Restore.
    Core::MemoryFile graphics;
    Core::Pointer<Engine::BitmapFont> font;
};

bool HUD::Load(Core::File* file)
{
    Core::File& f = *file;
    // Copies the lists, adding references, so everything held now stays alive if the load is
    // refused.
    Kept kept{forms,
              formsToDrop,
              registeredControls,
              pendingDeletes,
              defaultCursor,
              cursorManager->GetCursor(),
              {},
              cursorVisible,
              systemCursorShown,
              updateStampCounter,
              {},
              graphics->GetFont()};
    for (std::size_t i = 0; i < std::size(kPointed); ++i)
        kept.pointers[i] = this->*kPointed[i];
    graphics->Save(&kept.graphics);
    loading = true;
    keptWhileLoading.clear();
    madeWhileLoading.clear();

    std::vector<Core::Pointer<Control>> readForms;
    std::vector<Core::Pointer<Control>> readDrops;
    std::vector<Control*> readRegistered;
    std::vector<Core::Pointer<Control>> readDeletes;
    Core::Pointer<Cursor> readCursor;
    // Lists and pointers go into temporaries; only the graphics context and cursor manager load in
    // place.
    f >> readForms >> readDrops;
    ReadControlList(f, readRegistered);
    f >> readDeletes >> readCursor;
    Control* pointers[std::size(kPointed)] = {};
    for (Control*& p : pointers) {
        p = f.ReadObjectAs<Control>();
        KeepWhileLoading(p);
    }
    bool readCursorVisible = true;
    bool readSystemCursorShown = false;
    float readCounter = 0.0f;
    f >> readCursorVisible >> readSystemCursorShown >> readCounter;
    graphics->Load(file);
    cursorManager->Load(file);
    Math::Point2D mouse;
    f >> mouse;

    // Every list entry must be a control, and the mouse somewhere.
    bool ok = !f.Failed() && std::isfinite(mouse.x) && std::isfinite(mouse.y);
    for (const auto* list : {&readForms, &readDrops, &readDeletes})
        for (const Core::Pointer<Control>& c : *list)
            ok = ok && c;
    for (Control* c : readRegistered)
        ok = ok && c;

    if (ok) {
        // Read entries are appended to what the HUD already holds, so CheckLoaded vets the
        // combined state.
        forms.insert(forms.end(), readForms.begin(), readForms.end());
        formsToDrop.insert(formsToDrop.end(), readDrops.begin(), readDrops.end());
        registeredControls.insert(registeredControls.end(), readRegistered.begin(), readRegistered.end());
        pendingDeletes.insert(pendingDeletes.end(), readDeletes.begin(), readDeletes.end());
        // A missing cursor keeps the current default.
        if (readCursor)
            defaultCursor = readCursor;
        for (std::size_t i = 0; i < std::size(kPointed); ++i)
            this->*kPointed[i] = pointers[i];
        cursorVisible = readCursorVisible;
        systemCursorShown = readSystemCursorShown;
        updateStampCounter = readCounter;
        ok = CheckLoaded();
    }
    if (!ok) {
        DiscardLoaded(kept);
        return false;
    }
    // The mouse is moved only once the load is accepted.
    SetMousePosition(mouse);
    // Controls read but held by nothing go now; nothing known points at them.
    std::vector<Core::Pointer<Control>> made(madeWhileLoading.begin(), madeWhileLoading.end());
    madeWhileLoading.clear();
    loading = false;
    keptWhileLoading.clear();
    made.clear();
    return true;
}

// Accepts the state only if every form is a root, no form is listed twice, and every control
// passes CheckLinks. Each registered control, pending delete and named pointer must also lie in a
// tree reached from the forms or the drop list. Only then does each known control drop its
// pointers to controls outside that set.
bool HUD::CheckLoaded()
{
    // Everything the forms hold, found through their children.
    std::vector<Control*> known;
    std::vector<Control*> todo;
    for (const auto* list : {&forms, &formsToDrop}) {
        for (const Core::Pointer<Control>& form : *list) {
            if (form->GetParent() || form->GetSavedParent())
                return false;
            todo.push_back(form.Get());
        }
    }
    // Pairwise test; for example forms A, B, A fail at i = 2, j = 0.
    for (std::size_t i = 0; i < forms.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (forms[i] == forms[j])
                return false;
    while (!todo.empty()) {
        Control* control = todo.back();
        todo.pop_back();
        // A control reached twice is walked once, which also ends any loop in the links.
        if (std::find(known.begin(), known.end(), control) != known.end())
            continue;
        if (!control->CheckLinks())
            return false;
        known.push_back(control);
        for (const Core::Pointer<Control>& child : control->GetChildren())
            todo.push_back(child.Get());
    }
    auto isKnown = [&known](const Control* c) { return std::find(known.begin(), known.end(), c) != known.end(); };
    for (Control* c : registeredControls)
        if (!isKnown(c))
            return false;
    for (const Core::Pointer<Control>& c : pendingDeletes)
        if (!isKnown(c.Get()))
            return false;
    for (Control* HUD::*p : kPointed)
        if (this->*p && !isKnown(this->*p))
            return false;
    // Beyond being known, the front form must itself be in `forms`, not only a child of one.
    if (formToFront && !Listed(forms, formToFront))
        return false;
    for (Control* control : known)
        control->DropUnknownPointers(known);
    return true;
}

void HUD::DiscardLoaded(Kept& kept)
{
    // Break every link between the controls read, so that the counted
    // references cannot keep each other alive, then let them all go once
    // the HUD holds what it held before.
    std::vector<Core::Pointer<Control>> made;
    // These references keep the read controls alive while their links are cut.
    for (Control* control : madeWhileLoading)
        made.emplace_back(control);
    madeWhileLoading.clear();
    for (const Core::Pointer<Control>& control : made)
        control->ReleaseControls();
    // The swaps give the HUD its old lists back and put the combined lists in `kept`, to be
    // released below.
    forms.swap(kept.forms);
    formsToDrop.swap(kept.formsToDrop);
    registeredControls.swap(kept.registeredControls);
    pendingDeletes.swap(kept.pendingDeletes);
    defaultCursor = kept.defaultCursor;
    // The cursor manager loaded in place, so its cursor is set back by hand.
    cursorManager->SetCursor(kept.currentCursor);
    for (std::size_t i = 0; i < std::size(kPointed); ++i)
        this->*kPointed[i] = kept.pointers[i];
    cursorVisible = kept.cursorVisible;
    systemCursorShown = kept.systemCursorShown;
    updateStampCounter = kept.updateStampCounter;
    // Rebuilds the context from the fields saved before the load, with the font that was current
    // then.
    graphics->Restore(&kept.graphics, kept.font);
    loading = false;
    keptWhileLoading.clear();
    for (auto* list : {&kept.forms, &kept.formsToDrop, &kept.pendingDeletes})
        list->clear();
    // The read controls' last references held here go now.
    made.clear();
}

} // namespace GUI
