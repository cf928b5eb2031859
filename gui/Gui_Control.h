#pragma once
#include "core/Core_Object.h"
#include "core/Core_Pointer.h"
#include "core/Core_String.h"
#include "engine/Engine_BitmapFont.h"
#include "engine/Engine_StringRenderContext.h"
#include "gui/Gui_Cursor.h"
#include "gui/Gui_MemberFunction.h"
#include "gui/Gui_NRectangle.h"
#include "math/Math_Color.h"
#include "math/Math_Point2D.h"

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace Input {
class Mouse;
}

namespace GUI {

class Control;
class ControlHost;

// Controls processed so far in the current HUD update; each control's
// stamp (and drawing depth) is the count when it was processed.
extern float updateStampCounter;

// What the argument-carrying mouse events pass on.
struct MouseEventArgs {
    // 0 left, 1 middle, 2 right, 3 none.
    std::int32_t button;
    std::int32_t reserved1;
    std::int32_t reserved2;
    float x;
    float y;
};

typedef MemberFunctionBase1Param<Control*> Handler;
typedef MemberFunctionBase2Param<Control*, MouseEventArgs*> MouseHandler;
typedef std::vector<std::unique_ptr<Handler>> HandlerList;
typedef std::vector<std::unique_ptr<MouseHandler>> MouseHandlerList;

// The base of every GUI element: a place in a tree of controls, a position
// relative to the parent's client origin, a size, the rectangles derived
// from them, visibility, enabled state, focus and tab order, a caption, a
// cursor and the event handlers. Positions are GUI pixels, y up.
class Control : public Core::Object {
public:
    Control(const Math::Point2D& position, const Math::Point2D& size);
    Control();
    ~Control() override;

    // Slots 0 to 7.
    void PushToScript(lua_State* state) override;
    Core::Object* Clone() const override { return nullptr; }
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    const char* GetClassName() const override;
    int GetSize() const override { return static_cast<int>(sizeof(*this)); }

    // Slots 8 to 15.
    virtual void SetPosition(const Math::Point2D& point);
    virtual void SetText(const Core::String& value) { text = value; }
    virtual const Core::String& GetText() const { return text; }
    virtual void SetVisible(bool value);
    virtual void SetFont(const Core::String& name);
    virtual void SetModulationColor(const Math::Color& value) { modulationColor = value; }
    virtual void SetOpacity(float value);
    virtual void SetEnabled(bool value);

    // Events, slots 16 to 28: each fires its handler list.
    virtual void OnClick();
    virtual void OnDoubleClick();
    virtual void OnReservedEvent();
    virtual void OnMouseClick();
    virtual void OnMouseDoubleClick();
    virtual void OnMouseEnter();
    virtual void OnMouseHover();
    virtual void OnMouseLeave();
    virtual void OnMouseMove(MouseEventArgs* args);
    virtual void OnMouseUp(MouseEventArgs* args);
    // Focuses and activates before the handlers run.
    virtual void OnMouseDown(MouseEventArgs* args);
    virtual void OnReservedMouseEvent(MouseEventArgs* args);
    virtual void OnResize();

    // Slots 29 to 48.
    virtual void ReloadSkin() {}
    virtual void OnFontChanged() {}
    virtual void OnPressedElsewhere() {}
    virtual void UpdateBehaviour(float) {}
    virtual void Draw(float) {}
    virtual bool IsMouseOver() const { return mouseOver; }
    virtual Math::Point2D GetClientOffset() const { return Math::Point2D(); }
    virtual void UpdatePosition();
    virtual void SetUpdateStamp();
    virtual void OnEnabledChanged() {}
    virtual void OnOpacityChanged() {}
    virtual void SetFocus();
    virtual void KillFocus();
    virtual void TabToNextControl();
    virtual bool AdvanceFocusIndex();
    virtual bool SetFocusIndex(int index);
    virtual void ApplyFocus();
    virtual void FocusFirstControl();
    virtual void Update(float) {}
    virtual void UpdateClientRectangle() { clientRectangle = screenRectangle; }

    // Handlers. A handler is bound to a control (or a class derived from
    // one); once that control is gone the handler no longer runs. The same
    // member function of the same target is added once.
    template <class T>
    static void AddHandler(HandlerList& list, T* target, void (T::*function)(Control*))
    {
        static_assert(std::is_base_of<Control, T>::value, "handlers bind to controls");
        if (!target)
            return;
        MemberFunction1Param<T, Control*> handler(target, function, target->GetLifeToken());
        for (const std::unique_ptr<Handler>& existing : list)
            if (existing->IsSame(handler))
                return;
        list.emplace_back(new MemberFunction1Param<T, Control*>(target, function, target->GetLifeToken()));
    }
    template <class T>
    static void AddHandler(MouseHandlerList& list, T* target, void (T::*function)(Control*, MouseEventArgs*))
    {
        static_assert(std::is_base_of<Control, T>::value, "handlers bind to controls");
        if (!target)
            return;
        MemberFunction2Param<T, Control*, MouseEventArgs*> handler(target, function, target->GetLifeToken());
        for (const std::unique_ptr<MouseHandler>& existing : list)
            if (existing->IsSame(handler))
                return;
        list.emplace_back(
            new MemberFunction2Param<T, Control*, MouseEventArgs*>(target, function, target->GetLifeToken()));
    }
    static void FireHandlers(HandlerList& list, Control* control);
    static void FireMouseHandlers(MouseHandlerList& list, Control* control, MouseEventArgs* args);
    std::weak_ptr<int> GetLifeToken() const { return life; }

    // Accessors.
    const Math::Point2D& GetPosition() const { return relativePosition; }
    float GetWidth() const { return width; }
    float GetHeight() const { return height; }
    void SetControlSize(float newWidth, float newHeight);
    Math::Point2D GetControlSize() const { return Math::Point2D(width, height); }
    void SetName(const Core::String& value) { name = value; }
    const Core::String& GetName() const { return name; }
    void SetSkin(const Core::String& value);
    const Core::String& GetSkin() const { return skinName; }
    const Core::String& GetFontName() const { return fontName; }
    const Core::Pointer<Engine::BitmapFont>& GetFont() const { return font; }
    const Math::Color& GetTextModulationColor() const { return textModulationColor; }
    void SetTextModulationColor(const Math::Color& value) { textModulationColor = value; }
    const Math::Color& GetModulationColor() const { return modulationColor; }
    float GetOpacity() const { return opacity; }
    bool IsVisible() const { return visible; }
    bool IsEnabled() const { return enabled; }
    bool IsFocused() const { return focused; }
    bool IsFirstFrame() const { return firstFrame; }
    bool IsPressed() const { return pressed; }
    bool IsMouseInside() const { return mouseInside; }
    const NRectangle& GetScreenRectangle() const { return screenRectangle; }
    const NRectangle& GetClientRectangle() const { return clientRectangle; }
    const NRectangle& GetVisibleRectangle() const { return visibleRectangle; }
    const NRectangle& GetVisibleClientRectangle() const { return visibleClientRectangle; }
    float GetUpdateStamp() const { return updateStamp; }
    void SetClipMode(int mode) { clipMode = mode; }
    int GetClipMode() const { return clipMode; }
    void SetClickOnReturn(bool value) { clickOnReturn = value; }
    bool IsDropDownPart() const { return dropDownPart; }
    bool IsRoot() const { return parent == nullptr; }
    Control* GetParent() const { return parent; }
    // While a file is read: the parent its record named.
    const Control* GetSavedParent() const { return savedParent; }
    Control* GetActiveChild() const { return activeChild; }
    Control* GetLastAddedChild() const { return lastAddedChild; }
    int GetChildCount() const { return static_cast<int>(children.size()); }
    Control* GetChild(int index) const { return children[static_cast<std::size_t>(index)].Get(); }
    Control* FindChild(const Core::String& childName) const;
    const std::vector<Core::Pointer<Control>>& GetChildren() const { return children; }
    const std::vector<Core::Pointer<Control>>& GetTabOrder() const { return tabOrder; }
    int GetTabIndex() const { return tabIndex; }
    void SetTabIndex(int value) { tabIndex = value; }
    bool IsTabStop() const { return tabStop; }
    int GetFocusIndex() const { return focusIndex; }
    void ResetFocusIndices() { focusIndex = previousFocusIndex = -1; }
    const Core::Pointer<Cursor>& GetCursor() const { return cursor; }
    void SetCursor(const Core::Pointer<Cursor>& value) { cursor = value; }
    void SetUserData(Core::Object* value) { userData = value; }
    Core::Object* GetUserData() const { return userData; }
    void SetChildToFront(Control* child) { childToFront = child; }
    const Core::Pointer<Engine::StringRenderContext>& GetTextContext() const { return textContext; }

    // Tree and lifetime. AddControl refuses none, this control, one of its
    // ancestors and a control that already has a parent.
    bool AddControl(const Core::Pointer<Control>& control);
    void RemoveControl(const Core::Pointer<Control>& control);
    void Destroy();
    void DestroyNow();
    void DetachChildren();

    // Geometry.
    Math::Point2D GetAbsolutePosition() const;
    float GetAbsoluteOpacity() const;
    bool IsVisibleInTree() const;
    bool IsEnabledInTree() const;
    void UpdateLayout();
    void UpdateRectangle();
    void UpdateClipRectangles();
    NRectangle GetDrawClipRectangle() const;
    bool HitTest() const;
    void ResetUpdateStamps();

    // Focus and activation.
    void SortTabOrder();
    void SetTabStop(bool value);
    void FocusInParent();
    void Activate();
    void RestoreActiveChild();
    void ActivateForm();
    bool IsHovered() const;
    bool IsActiveForm() const;
    // The first frame's check of the radio buttons among the children.
    void CheckRadioGroup();
    // What CheckRadioGroup does with a control's children. The radio button
    // installs it when the first one is made: until then no child can be
    // one, and there is nothing to check.
    typedef void (*RadioGroupCheck)(const std::vector<Core::Pointer<Control>>& children);
    static void SetRadioGroupCheck(RadioGroupCheck check);

    void ProcessFrame(float dt);

    // Drops the references this control holds on other controls (used to
    // break up a tree read from a damaged file).
    virtual void ReleaseControls();
    // Whether each plain pointer and listed control is consistent with the
    // tree: children point back here, tab order and removals are children.
    virtual bool CheckLinks() const;
    // While loading: makes this control the parent of each child it read,
    // and drops links that do not name one of its children.
    void ClaimChildren(Core::File& file);
    void KeepOnlyChildren(Core::File& file);
    // Clears plain pointers (parent aside) that name controls outside `known`.
    void DropUnknownPointers(const std::vector<Control*>& known);

    HandlerList onClick;
    HandlerList onDoubleClick;
    HandlerList onReservedEvent;
    HandlerList onMouseClick;
    HandlerList onMouseDoubleClick;
    HandlerList onMouseEnter;
    HandlerList onMouseHover;
    HandlerList onMouseLeave;
    MouseHandlerList onMouseMove;
    MouseHandlerList onMouseUp;
    MouseHandlerList onMouseDown;
    MouseHandlerList onReservedMouseEvent;
    HandlerList onResize;

protected:
    // Reads an object that a plain pointer refers to; while the HUD loads,
    // the HUD keeps it alive until the load is checked.
    static Core::Object* ReadPlain(Core::File& file);
    static Control* ReadPlainControl(Core::File& file);
    // Whether the modal form (if any) lets this control receive input.
    bool IsBlockedByModal() const;
    void ProcessPendingRemovals();
    void ProcessInput(float dt);
    // The steps of ProcessInput.
    void TrackMouseInside(bool mayEnter, bool mayLeave);
    void HoverAndMove(Input::Mouse* mouse, bool blocked);
    void Press(ControlHost* hud, Input::Mouse* mouse, bool blocked);
    void AdvanceClickClock(float dt);
    void ReleaseButton(Input::Mouse* mouse);

    Math::Point2D relativePosition;
    NRectangle screenRectangle;
    NRectangle clientRectangle;
    NRectangle visibleRectangle;
    NRectangle visibleClientRectangle;
    std::vector<Core::Pointer<Control>> children;
    std::vector<Core::Pointer<Control>> pendingRemovals;
    Control* parent;
    Control* lastAddedChild;
    Control* activeChild;
    // The parent a saved record named, compared (never followed) while the
    // file that holds both is read.
    const Control* savedParent = nullptr;
    bool savedParentRead = false;
    Core::String name;
    Core::Pointer<Cursor> cursor;
    Math::Color modulationColor;
    Math::Color textModulationColor;
    float opacity;
    bool visible;
    bool enabled;
    bool tabStop;
    bool focused;
    bool firstFrame;
    std::int32_t tabIndex;
    Core::String text;
    Core::String fontName;
    Core::Pointer<Engine::BitmapFont> font;
    Core::Pointer<Engine::StringRenderContext> textContext;
    Core::String skinName;
    float updateStamp;
    std::int32_t clipMode;
    std::int32_t focusIndex;
    std::int32_t previousFocusIndex;
    Core::Object* userData;
    std::vector<Core::Pointer<Control>> tabOrder;
    float width;
    float height;
    Math::Point2D lastMousePosition;
    bool mouseInside;
    bool pressed;
    bool dropDownPart;
    bool awaitingSecondClick;
    float doubleClickMinimum;
    float doubleClickMaximum;
    float clickTimer;
    bool clickOnReturn;
    bool mouseOver;
    Math::Point2D mousePosition;
    Core::Pointer<Control> childToFront;

private:
    void Init(const Math::Point2D& position, const Math::Point2D& size);
    void SetOpacityNotify();
    void SetEnabledNotify();

    std::shared_ptr<int> life;
};

} // namespace GUI
