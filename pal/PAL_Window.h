#pragma once

#include "core/Core_String.h"
#include "pal/PAL_Video.h"

struct SDL_Window;

namespace PAL {

class Window;

typedef void (*WindowCallback)(Window* window);
typedef void (*WindowFlagCallback)(Window* window, bool flag);
typedef void (*WindowVetoCallback)(Window* window, bool& veto);
typedef void (*WindowSizeCallback)(Window* window, int width, int height);

// The one top-level window. Its events arrive through PumpMessages, which
// hands them to the callbacks set here (null = no callback).
class Window {
public:
    // Client size. Centred in the usable screen area when smaller than it in
    // both directions, else at (0, 0). Created hidden, with a frame.
    Window(int width, int height);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void ApplyStyle();
    void SetFrame(bool flag);
    void SetMaximizeBox(bool flag);
    void SetSizable(bool flag);
    void SetTopMost(bool flag);
    void Show(bool flag);
    void SetClientSize(int width, int height);
    void GetClientSize(int& width, int& height) const;
    void SetPosition(int x, int y);
    void GetPosition(int& x, int& y) const;
    void SetTitle(const Core::String& title);
    const Core::String& GetTitle() const { return title; }
    // Loads an .ico (PNG or 32-bit entries) or a plain image as the icon.
    void SetIcon(const Core::String& path);
    const Core::String& GetIcon() const { return iconPath; }
    // Takes the format the renderer chose (its buffers are the GL buffers in
    // effect, see PAL_Video.h). The window's format is fixed at creation, so
    // when they differ from the ones it was made with the window is made
    // again, keeping its place, size, title, icon, style and full-screen
    // mode (the handle changes). False, keeping the old format, for number
    // 0 (nothing chosen) or when no window can be made with the buffers.
    bool SetPixelFormat(int number);
    // The buffers the window was made with.
    const GLBuffers& GetGLBuffers() const { return buffers; }
    int GetPixelFormat() const { return pixelFormat; }
    // SDL draws to the window itself: handle and device context are one.
    SDL_Window* GetHandle() const { return handle; }
    SDL_Window* GetDeviceContext() const { return handle; }
    bool IsVisible() const { return visible != 0; }

    void SetCreateCallback(WindowCallback cb) { onCreate = cb; }
    void SetDestroyCallback(WindowCallback cb) { onDestroy = cb; }
    void SetMaximizedCallback(WindowCallback cb) { onMaximized = cb; }
    void SetMinimizedCallback(WindowCallback cb) { onMinimized = cb; }
    void SetRestoredCallback(WindowCallback cb) { onRestored = cb; }
    void SetActivateCallback(WindowFlagCallback cb) { onActivate = cb; }
    void SetPaintCallback(WindowCallback cb) { onPaint = cb; }
    void SetCloseCallback(WindowVetoCallback cb) { onClose = cb; }
    void SetShowCallback(WindowFlagCallback cb) { onShow = cb; }
    // SDL offers no way to refuse these commands, so the veto callbacks are
    // kept but never asked.
    void SetMaximizeVetoCallback(WindowVetoCallback cb) { onMaximizeVeto = cb; }
    void SetMinimizeVetoCallback(WindowVetoCallback cb) { onMinimizeVeto = cb; }
    void SetRestoreVetoCallback(WindowVetoCallback cb) { onRestoreVeto = cb; }
    void SetSizingCallback(WindowSizeCallback cb) { onSizing = cb; }

    // The window an SDL window id belongs to, or null.
    static Window* FromId(unsigned int windowId);
    // Runs the callbacks for one SDL window event (PumpMessages calls it).
    void HandleEvent(const void* sdlWindowEvent);

    // The destructor's work; safe to call twice.
    void Destory();

private:
    bool Remake();

    SDL_Window* handle = nullptr;
    Window* self = nullptr;
    Core::String title;
    Core::String iconPath;
    // SDL windows have no separate minimise button, so this flag is only kept.
    [[maybe_unused]] unsigned char minimizeBox = 1;
    unsigned char maximizeBox = 1;
    unsigned char caption = 1;
    unsigned char frame = 1;
    [[maybe_unused]] unsigned char spare = 0;
    unsigned char visible = 0;
    unsigned char sizingBorder = 1;
    WindowCallback onCreate = nullptr;
    WindowCallback onDestroy = nullptr;
    WindowCallback onMaximized = nullptr;
    WindowCallback onMinimized = nullptr;
    WindowCallback onRestored = nullptr;
    WindowFlagCallback onActivate = nullptr;
    WindowCallback onPaint = nullptr;
    WindowVetoCallback onClose = nullptr;
    WindowFlagCallback onShow = nullptr;
    WindowVetoCallback onMaximizeVeto = nullptr;
    WindowVetoCallback onMinimizeVeto = nullptr;
    WindowVetoCallback onRestoreVeto = nullptr;
    WindowSizeCallback onSizing = nullptr;
    int pixelFormat = 0;
    GLBuffers buffers;
};

} // namespace PAL
