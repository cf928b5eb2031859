// Sections, in order: handlers, settings, tree, geometry, focus, per frame,
// files, damaged records.
#include "gui/Gui_Control.h"

#include "core/Core_Path.h"
#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "engine/Engine_FontCache.h"
#include "gui/Gui_ControlHost.h"
#include "gui/Gui_CursorManager.h"
#include "gui/Gui_Graphics.h"
#include "gui/Gui_Mouse.h"
#include "gui/Gui_Paths.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"
#include "renderer/Renderer_IRenderer.h"

#include <algorithm>

namespace GUI {

QUILL_REGISTER_CLASS(GUI::Control, "GUI::Control")

float updateStampCounter = 0.0f;

namespace {
// Installed by SetRadioGroupCheck and applied to the children on a control's first frame; while
// null, CheckRadioGroup does nothing.
Control::RadioGroupCheck g_radioGroupCheck = nullptr;
}

void GUI::Control::PushToScript(lua_State* state) { PushUserdata(state, this, "Control"); }

namespace {

// Codes passed to Keyboard::IsTriggered in ProcessInput: tab moves focus on the active form, and
// return clicks the focused control.
const int kTabKey = 7;
const int kReturnKey = 9;

// Fonts need a renderer for their texture; without one there is no font.
Core::Pointer<Engine::BitmapFont> LoadFont(const Core::String& name)
{
    if (!Renderer::GetRenderer())
        return Core::Pointer<Engine::BitmapFont>();
    return Engine::GetBitmapFont(GetFontPath(name));
}

bool Contains(const std::vector<Core::Pointer<Control>>& list, const Control* control)
{
    // Compares raw pointer identity and scans the whole list.
    for (const Core::Pointer<Control>& entry : list)
        if (entry.Get() == control)
            return true;
    return false;
}

void EraseFirst(std::vector<Core::Pointer<Control>>& list, const Control* control)
{
    // Only the first match is erased; a later duplicate stays in the list.
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->Get() == control) {
            list.erase(it);
            return;
        }
    }
}

} // namespace

Control::Control(const Math::Point2D& position, const Math::Point2D& size) { Init(position, size); }

Control::Control() { Init(Math::Point2D(0.0f, 0.0f), Math::Point2D(64.0f, 64.0f)); }

void Control::Init(const Math::Point2D& position, const Math::Point2D& size)
{
    // This token is released first in the destructor.
    life = std::make_shared<int>(1);
    relativePosition = position;
    parent = nullptr;
    lastAddedChild = nullptr;
    activeChild = nullptr;
    modulationColor = Math::Color(1.0f, 1.0f, 1.0f, 1.0f);
    textModulationColor = Math::Color(1.0f, 1.0f, 1.0f, 1.0f);
    opacity = 1.0f;
    visible = true;
    enabled = true;
    tabStop = true;
    focused = false;
    firstFrame = true;
    tabIndex = 0;
    updateStamp = 0.0f;
    // Mode 2 clips to the parent's visible client rectangle, 1 to its visible rectangle, and 0 not
    // at all (see UpdateClipRectangles).
    clipMode = 2;
    // -1 means that no entry of tabOrder has focus yet.
    focusIndex = -1;
    previousFocusIndex = -1;
    userData = nullptr;
    width = size.x;
    height = size.y;
    mouseInside = false;
    pressed = false;
    dropDownPart = false;
    awaitingSecondClick = false;
    // A second release counts as a double click only when the click timer lies between these
    // bounds, which are in the same units as dt.
    doubleClickMinimum = 0.1f;
    doubleClickMaximum = 0.5f;
    clickTimer = 0.0f;
    clickOnReturn = true;
    mouseOver = false;
    textContext = new Engine::StringRenderContext();
    cursor = new Cursor(GetCursorPath("Arrow.png"));
    cursor->SetHotSpot(Math::Point2D(0.0f, 32.0f));
    // No parent is set yet, so the layout comes from the relative position alone.
    UpdateLayout();
    updateStamp = 0.0f;
    // While the host is loading, each control made is reported to it, so the host knows which
    // objects the load created.
    if (ControlHost* hud = ControlHost::Instance())
        if (hud->IsLoading())
            hud->NoteControlMade(this);
}

Control::~Control()
{
    life.reset();
    if (ControlHost* hud = ControlHost::Instance()) {
        if (hud->IsLoading())
            hud->ForgetControlMade(this);
        // The control is unregistered whether or not a load is running.
        hud->UnregisterControl(this);
    }
    // Children that outlive this control must not point back at it.
    for (const Core::Pointer<Control>& child : children)
        if (child && child->parent == this)
            child->parent = nullptr;
    for (const Core::Pointer<Control>& child : tabOrder)
        if (child && child->parent == this)
            child->parent = nullptr;
    childToFront.Reset();
    tabOrder.clear();
    textContext.Reset();
    font.Reset();
    cursor.Reset();
    pendingRemovals.clear();
    children.clear();
}

// ---------------------------------------------------------------- handlers

void Control::FireHandlers(HandlerList& list, Control* control)
{
    // A handler may add handlers to the list it runs from.
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i]->Invoke(control);
}

// Indexes rather than iterates, so handlers appended during the call also run in the same pass.
void Control::FireMouseHandlers(MouseHandlerList& list, Control* control, MouseEventArgs* args)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i]->Invoke(control, args);
}

void Control::OnClick() { FireHandlers(onClick, this); }
void Control::OnDoubleClick() { FireHandlers(onDoubleClick, this); }
void Control::OnReservedEvent() { FireHandlers(onReservedEvent, this); }
void Control::OnMouseClick() { FireHandlers(onMouseClick, this); }
void Control::OnMouseDoubleClick() { FireHandlers(onMouseDoubleClick, this); }
void Control::OnMouseEnter() { FireHandlers(onMouseEnter, this); }
void Control::OnMouseHover() { FireHandlers(onMouseHover, this); }
void Control::OnMouseLeave() { FireHandlers(onMouseLeave, this); }
void Control::OnMouseMove(MouseEventArgs* args) { FireMouseHandlers(onMouseMove, this, args); }
void Control::OnMouseUp(MouseEventArgs* args) { FireMouseHandlers(onMouseUp, this, args); }
void Control::OnReservedMouseEvent(MouseEventArgs* args) { FireMouseHandlers(onReservedMouseEvent, this, args); }
void Control::OnResize() { FireHandlers(onResize, this); }

void Control::OnMouseDown(MouseEventArgs* args)
{
    ControlHost* hud = ControlHost::Instance();
    // A drop-down part focuses and activates its parent instead of itself. A root control tells
    // the currently focused control that the press landed elsewhere. Handlers run only after focus
    // and activation are settled.
    if (dropDownPart) {
        if (parent)
            parent->FocusInParent();
    } else if (parent) {
        FocusInParent();
    } else if (hud && hud->GetFocusedControl()) {
        hud->GetFocusedControl()->OnPressedElsewhere();
    }
    if (dropDownPart) {
        if (Control* p = parent) {
            p->ActivateForm();
            if (p->parent)
                p->Activate();
            else
                p->RestoreActiveChild();
        }
    } else {
        ActivateForm();
        if (parent)
            Activate();
        else
            RestoreActiveChild();
    }
    FireMouseHandlers(onMouseDown, this, args);
}

// --------------------------------------------------------------- settings

void Control::SetPosition(const Math::Point2D& point)
{
    relativePosition = point;
    // Children update before this control's own layout, and UpdateLayout then recurses into them
    // again.
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i]->UpdatePosition();
    UpdateLayout();
}

void Control::SetVisible(bool value)
{
    visible = value;
    // When a focused, enabled child changes visibility, the parent moves focus to its next
    // candidate, and applies it only if the index changed.
    if (parent && focused && enabled && parent->IsEnabledInTree()) {
        if (parent->AdvanceFocusIndex())
            parent->ApplyFocus();
    }
}

void Control::SetFont(const Core::String& fontNameValue)
{
    // An unchanged name returns early, so the font is not reloaded and OnFontChanged does not
    // fire.
    if (fontNameValue == fontName)
        return;
    fontName = fontNameValue;
    font = LoadFont(fontName);
    OnFontChanged();
}

void Control::SetOpacity(float value)
{
    // Clamped to the range 0 to 1; for example 1.5 becomes 1 and -0.2 becomes 0.
    if (value > 1.0f)
        value = 1.0f;
    if (value < 0.0f)
        value = 0.0f;
    opacity = value;
    SetOpacityNotify();
}

void Control::SetOpacityNotify()
{
    // Recurses so that every descendant recomputes its absolute opacity.
    OnOpacityChanged();
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i]->SetOpacityNotify();
}

void Control::SetEnabled(bool value)
{
    enabled = value;
    // Focus leaves this control when it is disabled, or when its parent is disabled, while it
    // holds focus.
    if (parent && focused && (!value || !parent->IsEnabledInTree())) {
        if (parent->AdvanceFocusIndex())
            parent->ApplyFocus();
    }
    SetEnabledNotify();
}

void Control::SetEnabledNotify()
{
    OnEnabledChanged();
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i]->SetEnabledNotify();
}

void Control::SetControlSize(float newWidth, float newHeight)
{
    width = newWidth;
    height = newHeight;
    // Only OnResize runs here; the rectangles are not recomputed.
    OnResize();
}

void Control::SetSkin(const Core::String& value)
{
    if (value == skinName)
        return;
    skinName = value;
    ReloadSkin();
}

Control* Control::FindChild(const Core::String& childName) const
{
    // Only direct children are searched, and the first name match wins.
    for (const Core::Pointer<Control>& child : children)
        if (child->name == childName)
            return child.Get();
    return nullptr;
}

void Control::UpdatePosition()
{
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i]->UpdatePosition();
}

void Control::SetUpdateStamp() { updateStamp = updateStampCounter; }

// ----------------------------------------------------------------- tree

bool Control::AddControl(const Core::Pointer<Control>& control)
{
    // Rejects null, a control that already has a parent, this control or any of its ancestors, and
    // any control the host lists as a form.
    if (!control || control->parent)
        return false;
    // Adding this control or one of its ancestors would close a loop.
    for (const Control* up = this; up; up = up->parent)
        if (up == control.Get())
            return false;
    if (ControlHost* hud = ControlHost::Instance())
        for (const Core::Pointer<Control>& form : hud->GetForms())
            if (form == control)
                return false;
    control->parent = this;
    children.push_back(control);
    if (control->tabStop)
        tabOrder.push_back(control);
    // Sorting renumbers tabIndex. Example: A at 0 and B at 1, then C is added with tabIndex 0; the
    // stable sort gives A, C, B, renumbered 0, 1, 2.
    SortTabOrder();
    control->UpdatePosition();
    lastAddedChild = control.Get();
    if (ControlHost* hud = ControlHost::Instance())
        hud->RegisterControl(control.Get());
    return true;
}

void Control::RemoveControl(const Core::Pointer<Control>& control)
{
    if (!control)
        return;
    // Removal is deferred to ProcessPendingRemovals on the next ProcessFrame; the host forgets the
    // control at once.
    pendingRemovals.push_back(control);
    if (ControlHost* hud = ControlHost::Instance())
        hud->ForgetControl(control.Get());
}

void Control::Destroy()
{
    // Deletion is queued in the host; DestroyNow does the teardown.
    if (ControlHost* hud = ControlHost::Instance())
        hud->QueueDelete(this);
}

void Control::DestroyNow()
{
    // Descendants are detached first. Removal from the parent is itself deferred, through
    // RemoveControl.
    DetachChildren();
    ControlHost* hud = ControlHost::Instance();
    if (parent)
        parent->RemoveControl(Core::Pointer<Control>(this));
    else if (hud)
        hud->DropForm(this);
    if (hud)
        hud->ForgetControl(this);
}

void Control::DetachChildren()
{
    // The copy keeps every child referenced while the recursion runs.
    const std::vector<Core::Pointer<Control>> held = children;
    for (const Core::Pointer<Control>& child : held)
        child->DetachChildren();
    if (ControlHost* hud = ControlHost::Instance())
        hud->UnregisterControl(this);
    children.clear();
}

void Control::ProcessPendingRemovals()
{
    if (pendingRemovals.empty())
        return;
    std::vector<Core::Pointer<Control>> removals;
    // The swap means that removals queued by the code below land in a fresh list for the next
    // frame.
    removals.swap(pendingRemovals);
    for (const Core::Pointer<Control>& c : removals) {
        // A removal naming this control itself is skipped.
        if (c.Get() == this)
            continue;
        EraseFirst(children, c.Get());
        EraseFirst(tabOrder, c.Get());
        SortTabOrder();
        if (ControlHost* hud = ControlHost::Instance())
            hud->UnregisterControl(c.Get());
        // The parent link is cleared only once no other entry for the child is left, since
        // EraseFirst removes a single match.
        if (c->parent == this && !Contains(children, c.Get()))
            c->parent = nullptr;
        if (activeChild == c.Get())
            activeChild = nullptr;
        if (lastAddedChild == c.Get())
            lastAddedChild = nullptr;
    }
}

// ------------------------------------------------------------- geometry

Math::Point2D Control::GetAbsolutePosition() const
{
    if (!parent)
        return relativePosition;
    // Recursive: the parent's absolute position, plus its client offset, plus this control's
    // offset. Example: parent at (100, 50) with client offset (4, 20), child at (10, 10), gives
    // (114, 80).
    const Math::Point2D base = parent->GetAbsolutePosition();
    const Math::Point2D offset = parent->GetClientOffset();
    return Math::Point2D(base.x + offset.x + relativePosition.x, base.y + offset.y + relativePosition.y);
}

float Control::GetAbsoluteOpacity() const
{
    if (!parent)
        return opacity;
    const float p = parent->GetAbsoluteOpacity();
    // Example: a parent at 0.5 and own opacity 0.8 give 0.4; a fully opaque parent leaves 0.8.
    return p < 1.0f ? p * opacity : opacity;
}

bool Control::IsVisibleInTree() const { return visible && (!parent || parent->IsVisibleInTree()); }

bool Control::IsEnabledInTree() const { return enabled && (!parent || parent->IsEnabledInTree()); }

void Control::UpdateLayout()
{
    // The clip step reads the parent's visible rectangles, so layout runs from parent down to
    // children.
    UpdateRectangle();
    UpdateClientRectangle();
    UpdateClipRectangles();
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i]->UpdateLayout();
}

void Control::UpdateRectangle()
{
    const Math::Point2D p = GetAbsolutePosition();
    screenRectangle = NRectangle(p.x, p.y, width, height);
}

void Control::UpdateClipRectangles()
{
    visibleRectangle = screenRectangle;
    visibleClientRectangle = clientRectangle;
    // Mode 0 and root controls stay unclipped; when there is no overlap, a rectangle becomes
    // empty.
    if (clipMode == 0 || !parent)
        return;
    NRectangle limit;
    if (clipMode == 2)
        limit = parent->visibleClientRectangle;
    else if (clipMode == 1)
        limit = parent->visibleRectangle;
    NRectangle out;
    visibleRectangle = Intersect(out, visibleRectangle, limit) ? out : NRectangle();
    visibleClientRectangle = Intersect(out, visibleClientRectangle, limit) ? out : NRectangle();
}

NRectangle Control::GetDrawClipRectangle() const
{
    // A root control clips to the whole screen.
    if (!parent)
        return NRectangle(0.0f, 0.0f, static_cast<float>(Graphics::GetScreenWidth()),
                          static_cast<float>(Graphics::GetScreenHeight()));
    return clipMode == 2 ? parent->visibleClientRectangle : parent->visibleRectangle;
}

bool Control::HitTest() const
{
    if (!IsVisibleInTree())
        return false;
    const Math::Point2D m = GetMousePosition();
    const Math::Point2D p = GetAbsolutePosition();
    NRectangle r(p.x, p.y, width, height);
    // The test uses the clipped rectangle, so parts hidden by the parent do not count as a hit;
    // the position is computed fresh rather than taken from screenRectangle.
    if (parent && (clipMode == 2 || clipMode == 1)) {
        NRectangle clipped;
        if (!Intersect(clipped, r, clipMode == 2 ? parent->visibleClientRectangle : parent->visibleRectangle))
            return false;
        r = clipped;
    }
    return r.IsInside(m.x, m.y);
}

void Control::ResetUpdateStamps()
{
    updateStamp = 0.0f;
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i]->ResetUpdateStamps();
}

// ---------------------------------------------------------------- focus

void Control::SortTabOrder()
{
    // The stable sort keeps insertion order among equal indices, then renumbers tabIndex to match
    // positions 0 to n-1.
    std::stable_sort(tabOrder.begin(), tabOrder.end(),
                     [](const Core::Pointer<Control>& a, const Core::Pointer<Control>& b) {
                         return a->tabIndex < b->tabIndex;
                     });
    for (std::size_t i = 0; i < tabOrder.size(); ++i)
        tabOrder[i]->tabIndex = static_cast<std::int32_t>(i);
}

void Control::SetTabStop(bool value)
{
    if (value == tabStop)
        return;
    tabStop = value;
    if (!parent)
        return;
    std::vector<Core::Pointer<Control>>& order = parent->tabOrder;
    if (value) {
        // The re-added control goes to the end, and then the sort moves it by its kept tabIndex.
        order.push_back(Core::Pointer<Control>(this));
    } else {
        order.erase(std::remove_if(order.begin(), order.end(),
                                   [this](const Core::Pointer<Control>& c) { return c.Get() == this; }),
                    order.end());
    }
    parent->SortTabOrder();
}

namespace {
bool IsCandidate(const Control& c) { return c.IsEnabledInTree() && c.IsVisibleInTree(); }
} // namespace

bool Control::AdvanceFocusIndex()
{
    // Stops early when no entry is enabled and visible, since the do-while below would otherwise
    // never end. Example: focusIndex -1, three entries, only entry 1 a candidate; entry 0 is
    // skipped, focusIndex becomes 1, and it returns true. An out-of-range index restarts from -1.
    const int count = static_cast<int>(tabOrder.size());
    bool any = false;
    for (const Core::Pointer<Control>& c : tabOrder)
        any = any || IsCandidate(*c);
    if (!any)
        return false;
    previousFocusIndex = focusIndex;
    int index = focusIndex < -1 || focusIndex >= count ? -1 : focusIndex;
    do {
        index = (index + 1) % count;
    } while (!IsCandidate(*tabOrder[static_cast<std::size_t>(index)]));
    focusIndex = index;
    return focusIndex != previousFocusIndex;
}

bool Control::SetFocusIndex(int index)
{
    // Refuses the current index, an index out of range, and a control that is disabled or hidden.
    if (index == focusIndex || tabOrder.empty() || index < 0 || index >= static_cast<int>(tabOrder.size()))
        return false;
    if (!IsCandidate(*tabOrder[static_cast<std::size_t>(index)]))
        return false;
    previousFocusIndex = focusIndex;
    focusIndex = index;
    return true;
}

void Control::ApplyFocus()
{
    const int count = static_cast<int>(tabOrder.size());
    if (count == 0 || focusIndex < 0 || focusIndex >= count)
        return;
    Control& target = *tabOrder[static_cast<std::size_t>(focusIndex)];
    if (!IsCandidate(target))
        return;
    // Only a valid previous index that differs from the new one loses focus.
    if (previousFocusIndex != -1 && previousFocusIndex != focusIndex && previousFocusIndex >= 0 &&
        previousFocusIndex < count)
        tabOrder[static_cast<std::size_t>(previousFocusIndex)]->KillFocus();
    target.SetFocus();
}

void Control::FocusFirstControl()
{
    for (std::size_t i = 0; i < tabOrder.size(); ++i) {
        if (IsCandidate(*tabOrder[i])) {
            // Both indices are set equal, so a later ApplyFocus does not call KillFocus on this
            // control.
            focusIndex = previousFocusIndex = static_cast<std::int32_t>(i);
            tabOrder[i]->SetFocus();
            return;
        }
    }
}

void Control::TabToNextControl()
{
    if (AdvanceFocusIndex())
        ApplyFocus();
}

void Control::SetFocus()
{
    if (!IsEnabledInTree())
        return;
    focused = true;
    // The host records the focused control.
    if (ControlHost* hud = ControlHost::Instance())
        hud->SetFocusedControl(this);
}

void Control::KillFocus()
{
    if (!IsEnabledInTree())
        return;
    focused = false;
    ControlHost* hud = ControlHost::Instance();
    if (hud && hud->GetFocusedControl() == this)
        hud->SetFocusedControl(nullptr);
}

void Control::FocusInParent()
{
    // Uses tabIndex as a position in the parent's tabOrder, which matches because SortTabOrder
    // renumbers entries.
    if (parent && parent->SetFocusIndex(tabIndex))
        parent->ApplyFocus();
}

void Control::Activate()
{
    if (!IsEnabledInTree() || !IsVisibleInTree())
        return;
    if (ControlHost* hud = ControlHost::Instance())
        hud->SetActiveControl(this);
    if (parent)
        parent->activeChild = this;
}

void Control::RestoreActiveChild()
{
    // An active child that is no longer among the children is cleared instead of activated.
    if (activeChild && Contains(children, activeChild))
        activeChild->Activate();
    else
        activeChild = nullptr;
}

void Control::ActivateForm()
{
    ControlHost* hud = ControlHost::Instance();
    if (!hud)
        return;
    Control* root = this;
    // Climbs to the root; an already active root returns early.
    while (root->parent)
        root = root->parent;
    if (root == hud->GetActiveForm())
        return;
    // The form is raised only when the host's TopmostRootControl returns true. The previous form
    // then loses focus before the new one is set and focused.
    if (hud->TopmostRootControl())
        hud->SetFormToFront(root);
    if (Control* active = hud->GetActiveForm())
        active->KillFocus();
    hud->SetActiveForm(root);
    root->SetFocus();
}

bool Control::IsHovered() const
{
    ControlHost* hud = ControlHost::Instance();
    return hud && hud->GetHoveredControl() == this;
}

bool Control::IsActiveForm() const
{
    ControlHost* hud = ControlHost::Instance();
    return hud && hud->GetActiveForm() == this;
}

void Control::CheckRadioGroup()
{
    if (g_radioGroupCheck)
        g_radioGroupCheck(children);
}

void Control::SetRadioGroupCheck(RadioGroupCheck check) { g_radioGroupCheck = check; }

// ------------------------------------------------------------ per frame

bool Control::IsBlockedByModal() const
{
    ControlHost* hud = ControlHost::Instance();
    const Control* modal = hud ? hud->GetModalForm() : nullptr;
    // Only the modal form itself and its direct children are not blocked.
    return modal && modal != this && modal != parent;
}

// One frame of mouse and keyboard input, in this order: the keys, the mouse
// entering or leaving, hovering, moving and pressing, the double-click
// clock, and the release that makes a click.
void Control::ProcessInput(float dt)
{
    ControlHost* hud = ControlHost::Instance();
    Input::Mouse* mouse = Input::GetMouse();
    Input::Keyboard* keyboard = Input::GetKeyboard();
    Control* hovered = hud ? hud->GetHoveredControl() : nullptr;

    mouseOver = hovered == this;
    mousePosition = GetMousePosition();

    // Tab is handled only by a root control that is the active form.
    if (!parent && hud && hud->GetActiveForm() == this && keyboard && keyboard->IsTriggered(kTabKey))
        TabToNextControl();

    const bool blocked = IsBlockedByModal();
    if (!blocked && focused && clickOnReturn && keyboard && keyboard->IsTriggered(kReturnKey))
        OnClick();

    const bool isHovered = hovered == this;
    Control* captured = hud ? hud->GetCapturedControl() : nullptr;
    // No other control holds the mouse.
    const bool uncaptured = !captured || captured == this;

    // Entering needs the mouse over this control, with nothing else capturing it and no modal form
    // blocking. Leaving needs only the absence of capture and block.
    TrackMouseInside(isHovered && uncaptured && !blocked, uncaptured && !blocked);
    if (isHovered && uncaptured) {
        HoverAndMove(mouse, blocked);
        Press(hud, mouse, blocked);
    }
    AdvanceClickClock(dt);
    if (captured == this && !blocked && pressed && mouse)
        ReleaseButton(mouse);
}

void Control::TrackMouseInside(bool mayEnter, bool mayLeave)
{
    if (mayEnter) {
        if (IsEnabledInTree() && mouseOver)
            if (CursorManager* cursors = CursorManager::Instance())
                cursors->SetCursor(cursor);
        if (mouseOver && !mouseInside) {
            mouseInside = true;
            OnMouseEnter();
        }
    }
    if (mayLeave && !mouseOver && mouseInside) {
        mouseInside = false;
        OnMouseLeave();
    }
}

void Control::HoverAndMove(Input::Mouse* mouse, bool blocked)
{
    // Hover means the pointer has not moved since the last frame; ProcessFrame copies
    // mousePosition into lastMousePosition after ProcessInput.
    if (!blocked && mouseOver && mousePosition == lastMousePosition)
        OnMouseHover();
    if (!blocked && mouseOver && mousePosition != lastMousePosition) {
        MouseEventArgs args{3, 0, 0, mousePosition.x, mousePosition.y};
        if (mouse && mouse->IsPressed(0))
            args.button = 0;
        else if (mouse && mouse->IsDown(2))
            args.button = 2;
        else if (mouse && mouse->IsDown(1))
            args.button = 1;
        OnMouseMove(&args);
    }
}

void Control::Press(ControlHost* hud, Input::Mouse* mouse, bool blocked)
{
    // Any of the three buttons held over the control counts as a press. While blocked, the press
    // only flashes the modal form and pressed stays false.
    if (!mouseOver || !mouse || !(mouse->IsDown(0) || mouse->IsDown(1) || mouse->IsDown(2)))
        return;
    // A press the modal form refuses makes it flash.
    if (blocked) {
        if (hud)
            hud->FlashModalForm();
        return;
    }
    pressed = true;
    MouseEventArgs args{2, 0, 0, mousePosition.x, mousePosition.y};
    if (mouse->IsDown(0))
        args.button = 0;
    else if (mouse->IsDown(1))
        args.button = 1;
    OnMouseDown(&args);
}

void Control::AdvanceClickClock(float dt)
{
    // The timer runs only while a second click is awaited, and resets once past the maximum.
    // Example: with dt 0.016 it exceeds 0.5 after 32 frames and is cleared on the next one.
    if (clickTimer > doubleClickMaximum) {
        awaitingSecondClick = false;
        clickTimer = 0.0f;
    } else if (awaitingSecondClick) {
        clickTimer += dt;
    }
}

void Control::ReleaseButton(Input::Mouse* mouse)
{
    const bool l = mouse->IsUp(0);
    const bool m = mouse->IsUp(1);
    const bool r = mouse->IsUp(2);
    // Nothing happens until some button is released.
    if (!l && !m && !r)
        return;
    pressed = false;
    if (mouseInside) {
        // The second release inside the double-click window is a double click.
        if (awaitingSecondClick && doubleClickMinimum <= clickTimer && clickTimer <= doubleClickMaximum) {
            awaitingSecondClick = false;
            OnDoubleClick();
            OnMouseDoubleClick();
        } else {
            awaitingSecondClick = true;
            OnClick();
            OnMouseClick();
        }
        clickTimer = 0.0f;
    }
    // The reported button prefers the left, then index 1, then index 2.
    MouseEventArgs args{l ? 0 : (m ? 1 : 2), 0, 0, mousePosition.x, mousePosition.y};
    OnMouseUp(&args);
}

void Control::ProcessFrame(float dt)
{
    if (childToFront) {
        // The control moved to the front goes to the end of children, so it is processed last and
        // gets the highest stamp.
        Core::Pointer<Control> front = childToFront;
        if (Contains(children, front.Get())) {
            EraseFirst(children, front.Get());
            children.push_back(front);
            childToFront.Reset();
        }
    }
    // The global counter rises once per control processed, so stamps grow in processing order
    // across the whole tree.
    updateStampCounter += 1.0f;
    SetUpdateStamp();
    ProcessPendingRemovals();
    // The first frame focuses the first candidate in tab order and runs the radio group check
    // once.
    if (firstFrame) {
        FocusFirstControl();
        CheckRadioGroup();
        firstFrame = false;
    }
    ProcessInput(dt);
    lastMousePosition = mousePosition;
    UpdateBehaviour(dt);
    // The copy keeps iteration steady when children are added or removed during their own
    // processing.
    const std::vector<Core::Pointer<Control>> held = children;
    for (const Core::Pointer<Control>& child : held)
        child->ProcessFrame(dt);
    // The parent draws after its children have been processed, using its own smaller stamp.
    Draw(dt);
}

// ---------------------------------------------------------------- files

Core::Object* Control::ReadPlain(Core::File& file)
{
    Core::Object* object = file.ReadObject();
    ControlHost* hud = ControlHost::Instance();
    // While the host is loading it keeps every object read, so plain pointers to them stay valid.
    if (object && hud && hud->IsLoading())
        hud->KeepWhileLoading(object);
    return object;
}

Control* Control::ReadPlainControl(Core::File& file)
{
    // A reference to an object of another class fails the file.
    Control* control = file.ReadObjectAs<Control>();
    ControlHost* hud = ControlHost::Instance();
    if (control && hud && hud->IsLoading())
        hud->KeepWhileLoading(control);
    return control;
}

void Control::Save(Core::File* file)
{
    Core::File& f = *file;
    // Load reads fields in exactly this order; the ints are cast so both sides use the same width.
    f << relativePosition << screenRectangle << clientRectangle << visibleRectangle << visibleClientRectangle;
    f << children << pendingRemovals;
    f.WriteObject(parent);
    f.WriteObject(lastAddedChild);
    f.WriteObject(activeChild);
    f << name << cursor << modulationColor << textModulationColor << opacity << visible << enabled << tabStop
      << focused << firstFrame << static_cast<int>(tabIndex) << text << fontName << skinName << updateStamp
      << static_cast<int>(clipMode) << static_cast<int>(focusIndex) << static_cast<int>(previousFocusIndex);
    f.WriteObject(userData);
    f << tabOrder << width << height << lastMousePosition << mouseInside << pressed << dropDownPart
      << awaitingSecondClick << doubleClickMinimum << doubleClickMaximum << clickTimer << clickOnReturn << mouseOver
      << mousePosition << childToFront;
}

void Control::Load(Core::File* file)
{
    Core::File& f = *file;
    // These fields record which parent this record named, so that ClaimChildren in a parent read
    // later can check it.
    savedParent = nullptr;
    savedParentRead = false;
    f >> relativePosition >> screenRectangle >> clientRectangle >> visibleRectangle >> visibleClientRectangle;
    f >> children;
    // Children are claimed right after they are read, before any other link is checked against
    // them.
    ClaimChildren(f);
    f >> pendingRemovals;
    // The parent is the control whose children list names this one; it sets
    // the link when it reads that list, and the field saved here must name
    // the same control.
    Control* named = ReadPlainControl(f);
    // A parent that already claimed this control must be the control named here; otherwise the
    // file fails.
    if (parent && parent != named)
        f.MarkFailed();
    savedParent = named;
    savedParentRead = true;
    lastAddedChild = ReadPlainControl(f);
    activeChild = ReadPlainControl(f);
    int index = 0;
    int mode = 0;
    int focus = 0;
    int previousFocus = 0;
    f >> name >> cursor >> modulationColor >> textModulationColor >> opacity >> visible >> enabled >> tabStop >>
        focused >> firstFrame >> index >> text >> fontName >> skinName >> updateStamp >> mode >> focus >> previousFocus;
    tabIndex = index;
    clipMode = mode;
    focusIndex = focus;
    previousFocusIndex = previousFocus;
    userData = ReadPlain(f);
    // Nothing holds user data: outside a HUD load, which keeps what it
    // knows, it would outlive the file that made it.
    ControlHost* hud = ControlHost::Instance();
    if (!hud || !hud->IsLoading())
        userData = nullptr;
    // Plain pointers read earlier are checked against the children only after every link has been
    // read.
    f >> tabOrder >> width >> height >> lastMousePosition >> mouseInside >> pressed >> dropDownPart >>
        awaitingSecondClick >> doubleClickMinimum >> doubleClickMaximum >> clickTimer >> clickOnReturn >> mouseOver >>
        mousePosition >> childToFront;
    KeepOnlyChildren(f);
    // Only a plain name is looked up in the fonts and skins folders.
    for (const Core::String* named : {&fontName, &skinName})
        if (!named->empty() && !Core::IsPlainName(*named))
            f.MarkFailed();
    // A font is loaded only for a non-empty name in a file that has not failed.
    font = fontName.empty() || f.Failed() ? Core::Pointer<Engine::BitmapFont>() : LoadFont(fontName);
}

// ------------------------------------------------------- damaged records

void Control::ClaimChildren(Core::File& file)
{
    // A child listed twice, listed by another control too, this control
    // itself or one of its ancestors would break the tree (and a cycle of
    // counted references would never be freed): it is dropped, and the
    // file fails.
    std::vector<Core::Pointer<Control>> claimed;
    for (const Core::Pointer<Control>& child : children) {
        // The ancestor loop also rejects this control itself, since the walk starts at this.
        bool ok = child && (!child->parent || child->parent == this) && !Contains(claimed, child.Get()) &&
                  (!child->savedParentRead || child->savedParent == this);
        for (const Control* up = this; ok && up; up = up->parent)
            ok = up != child.Get();
        if (!ok) {
            file.MarkFailed();
            continue;
        }
        child->parent = this;
        claimed.push_back(child);
    }
    // Only the accepted children remain, each with its parent set to this control.
    children.swap(claimed);
}

void Control::KeepOnlyChildren(Core::File& file)
{
    // Every other link to a control names one of the children; what does
    // not is dropped (the file fails), so that no counted reference closes
    // a cycle and no plain one outlives what it names.
    auto drop = [this, &file](std::vector<Core::Pointer<Control>>& list) {
        const std::size_t before = list.size();
        // Entries that are not children are removed; any removal marks the file failed.
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [this](const Core::Pointer<Control>& c) { return !Contains(children, c.Get()); }),
                   list.end());
        if (list.size() != before)
            file.MarkFailed();
    };
    drop(tabOrder);
    // A removal of this control itself does nothing here; it would only
    // keep the control alive.
    pendingRemovals.erase(std::remove_if(pendingRemovals.begin(), pendingRemovals.end(),
                                         [this](const Core::Pointer<Control>& c) { return c.Get() == this; }),
                          pendingRemovals.end());
    drop(pendingRemovals);
    // Dangling plain links are cleared and fail the file.
    for (Control** link : {&lastAddedChild, &activeChild}) {
        if (*link && !Contains(children, *link)) {
            *link = nullptr;
            file.MarkFailed();
        }
    }
    if (childToFront && !Contains(children, childToFront.Get())) {
        childToFront.Reset();
        file.MarkFailed();
    }
}

void Control::ReleaseControls()
{
    // Every counted reference and plain link to other controls is dropped.
    children.clear();
    pendingRemovals.clear();
    tabOrder.clear();
    childToFront.Reset();
    parent = lastAddedChild = activeChild = nullptr;
    userData = nullptr;
}

bool Control::CheckLinks() const
{
    // Checks the tree rules: unique non-null children whose parent is this control; every other
    // list naming only children (pendingRemovals may also name this control); and focus indices
    // between -1 and the tab count minus one.
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (!children[i] || children[i]->parent != this)
            return false;
        for (std::size_t j = 0; j < i; ++j)
            if (children[j] == children[i])
                return false;
    }
    for (const Core::Pointer<Control>& c : tabOrder)
        if (!c || !Contains(children, c.Get()))
            return false;
    for (const Core::Pointer<Control>& c : pendingRemovals)
        if (!c || (c.Get() != this && !Contains(children, c.Get())))
            return false;
    if (childToFront && !Contains(children, childToFront.Get()))
        return false;
    const int count = static_cast<int>(tabOrder.size());
    if (focusIndex < -1 || focusIndex >= count || previousFocusIndex < -1 || previousFocusIndex >= count)
        return false;
    return true;
}

void Control::DropUnknownPointers(const std::vector<Control*>& known)
{
    // Each lookup scans the whole known list.
    auto isKnown = [&known](const void* p) {
        return std::find(known.begin(), known.end(), static_cast<const Control*>(p)) != known.end();
    };
    if (lastAddedChild && !isKnown(lastAddedChild))
        lastAddedChild = nullptr;
    if (activeChild && !isKnown(activeChild))
        activeChild = nullptr;
    // User data is attached by scripts; only a control of this GUI survives a load.
    if (userData && !isKnown(dynamic_cast<Control*>(userData)))
        userData = nullptr;
    // Removals that name this control itself are dropped: they would only
    // keep it alive.
    pendingRemovals.erase(std::remove_if(pendingRemovals.begin(), pendingRemovals.end(),
                                         [this](const Core::Pointer<Control>& c) { return c.Get() == this; }),
                          pendingRemovals.end());
}

} // namespace GUI
