/*
 * Wraps one OpenGL-capable SDL window. The constructor starts video, centres the window, hands SDL
 * the recorded GL buffers and creates it hidden, then stores its own pointer as SDL window data
 * under kWindowKey, so FromId can turn an event's window id back into the object. The pump calls
 * DispatchWindowEvent, which finds the window and runs HandleEvent, and that maps SDL window
 * events onto the callbacks. The setters pass through to SDL only while a handle exists.
 * SetPixelFormat compares the GL buffers now recorded with those the window was made with and,
 * when they differ, Remake builds a replacement window and moves the window's state onto it.
 */
#include "pal/PAL_Window.h"

#include "core/Core_Path.h"
#include "pal/PAL_Error.h"
#include "pal/PAL_Icon.h"
#include "pal/PAL_MessagePump.h"
#include "pal/PAL_Video.h"

#include <SDL.h>

namespace PAL {

namespace {
// Key for each SDL window's Window pointer; it is cleared before the SDL window is destroyed, so a
// late event maps to no object.
const char* const kWindowKey = "PAL::Window";

// The pump hands each window event here; the window it names takes it.
void DispatchWindowEvent(const void* sdlWindowEvent)
{
    const SDL_WindowEvent& e = *static_cast<const SDL_WindowEvent*>(sdlWindowEvent);
    // An id from a window not made here, or one whose data was cleared, yields null and the event
    // is dropped.
    if (Window* window = Window::FromId(e.windowID))
        window->HandleEvent(sdlWindowEvent);
}
} // namespace

Window::Window(int width, int height)
{
    SetWin32ErrorContext("SDL_InitSubSystem", "PAL::Window::Window", __FILE__, __LINE__);
    const bool videoUp = InitVideo();
    ReportWin32Error(!videoUp);

    int x = 0, y = 0;
    SDL_Rect area{0, 0, 0, 0};
    // Example: a usable area of 1920x1040 at (0, 0) and an 800x600 window give x = 560, y = 220. A
    // size equal to the area's in either direction, or a failed query, keeps (0, 0).
    if (SDL_GetDisplayUsableBounds(0, &area) == 0 && width < area.w && height < area.h) {
        x = area.x + (area.w - width) / 2;
        y = area.y + (area.h - height) / 2;
    }

    // On X11 the window's visual is fixed when it is created: it takes the
    // buffers recorded for the renderer's context.
    buffers = PAL::GetGLBuffers();
    // ApplyGLBuffers needs video up; buffers is recorded either way, so SetPixelFormat compares
    // against what this window asked for.
    if (videoUp)
        ApplyGLBuffers(buffers);

    SetWin32ErrorContext("SDL_CreateWindow", "PAL::Window::Window", __FILE__, __LINE__);
    handle = SDL_CreateWindow("", x, y, width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    ReportWin32Error(handle == nullptr);

    self = this;
    SDL_SetWindowData(handle, kWindowKey, this);
    // Each construction installs the same dispatcher, so events for any window go through FromId.
    SetWindowEventHandler(&DispatchWindowEvent);
    if (onCreate)
        onCreate(this);
}

Window::~Window()
{
    Destory();
}

void Window::Destory()
{
    // Reset before the handle check, so a second call also leaves it at 0 and returns.
    pixelFormat = 0;
    if (!handle)
        return;
    // A context still current on this window is released before the window goes.
    if (SDL_GL_GetCurrentWindow() == handle) {
        SetWin32ErrorContext("SDL_GL_MakeCurrent", "PAL::Window::Destory", __FILE__, __LINE__);
        const int rc = SDL_GL_MakeCurrent(handle, nullptr);
        ReportWin32Error(rc != 0);
    }
    if (onDestroy)
        onDestroy(this);
    // Cleared before SDL_DestroyWindow, so FromId cannot return this object for a dying window.
    SDL_SetWindowData(handle, kWindowKey, nullptr);
    SDL_DestroyWindow(handle);
    handle = nullptr;
}

Window* Window::FromId(unsigned int windowId)
{
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    return w ? static_cast<Window*>(SDL_GetWindowData(w, kWindowKey)) : nullptr;
}

void Window::HandleEvent(const void* sdlWindowEvent)
{
    const SDL_WindowEvent& e = *static_cast<const SDL_WindowEvent*>(sdlWindowEvent);
    switch (e.event) {
    case SDL_WINDOWEVENT_SHOWN:
        if (onShow)
            onShow(this, true);
        break;
    case SDL_WINDOWEVENT_HIDDEN:
        if (onShow)
            onShow(this, false);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        if (onPaint)
            onPaint(this);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        if (onMaximized)
            onMaximized(this);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        if (onMinimized)
            onMinimized(this);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        if (onRestored)
            onRestored(this);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (onActivate)
            onActivate(this, true);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (onActivate)
            onActivate(this, false);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (onSizing)
            onSizing(this, e.data1, e.data2);
        break;
    // The callback may set veto to true to keep the program running; without a callback the quit
    // message is posted.
    case SDL_WINDOWEVENT_CLOSE: {
        // The window stays; the program ends through the quit message.
        bool veto = false;
        if (onClose)
            onClose(this, veto);
        if (!veto)
            PostQuit();
        break;
    }
    default:
        break;
    }
}

void Window::ApplyStyle()
{
    if (!handle)
        return;
    int oldW = 0, oldH = 0;
    SDL_GetWindowSize(handle, &oldW, &oldH);
    // Example: frame on and caption off gives a borderless window; frame off removes both the
    // border and resizing.
    const bool bordered = frame && caption;
    const bool resizable = frame && sizingBorder;
    SDL_SetWindowBordered(handle, bordered ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowResizable(handle, resizable ? SDL_TRUE : SDL_FALSE);
    int w = 0, h = 0;
    SDL_GetWindowSize(handle, &w, &h);
    // Changing the border can change the size SDL reports, so the old size is put back.
    if (w != oldW || h != oldH)
        SDL_SetWindowSize(handle, oldW, oldH);
}

void Window::SetFrame(bool flag)
{
    frame = flag;
    ApplyStyle();
}

void Window::SetMaximizeBox(bool flag)
{
    maximizeBox = flag;
    ApplyStyle();
}

void Window::SetSizable(bool flag)
{
    sizingBorder = flag;
    ApplyStyle();
}

void Window::SetTopMost(bool flag)
{
    if (handle)
        SDL_SetWindowAlwaysOnTop(handle, flag ? SDL_TRUE : SDL_FALSE);
}

void Window::Show(bool flag)
{
    visible = flag;
    if (!handle)
        return;
    if (flag) {
        SDL_ShowWindow(handle);
        SDL_RaiseWindow(handle);
    } else {
        SDL_HideWindow(handle);
    }
}

void Window::SetClientSize(int width, int height)
{
    if (handle)
        SDL_SetWindowSize(handle, width, height);
}

void Window::GetClientSize(int& width, int& height) const
{
    width = height = 0;
    if (handle)
        SDL_GetWindowSize(handle, &width, &height);
}

void Window::SetPosition(int x, int y)
{
    if (handle)
        SDL_SetWindowPosition(handle, x, y);
}

void Window::GetPosition(int& x, int& y) const
{
    x = y = 0;
    if (handle)
        SDL_GetWindowPosition(handle, &x, &y);
}

void Window::SetTitle(const Core::String& text)
{
    title = text;
    if (handle)
        SDL_SetWindowTitle(handle, title.c_str());
}

void Window::SetIcon(const Core::String& path)
{
    iconPath = path;
    IconImage image;
    // The path is kept even when there is no handle or loading fails, so Remake can load it again
    // later.
    if (!handle || !LoadIcon(Core::ToNativePath(path.ToStdString()), kWindowIconSize, image))
        return;
    // The surface uses the image's pixels with a pitch of four bytes per pixel, matching RGBA32,
    // and is freed right after the icon is set.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height, 32,
                                           image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return;
    SDL_SetWindowIcon(handle, surface);
    SDL_FreeSurface(surface);
}

bool Window::SetPixelFormat(int number)
{
    if (number <= 0)
        return false;
    // Without a handle the number is only recorded; on a failed remake pixelFormat keeps its old
    // value.
    if (handle && PAL::GetGLBuffers() != buffers && !Remake())
        return false;
    pixelFormat = number;
    return true;
}

bool Window::Remake()
{
    const GLBuffers wanted = PAL::GetGLBuffers();
    const Uint32 flags = SDL_GetWindowFlags(handle);
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(handle, &x, &y);
    SDL_GetWindowSize(handle, &width, &height);
    SDL_DisplayMode mode;
    // The mode is read while the old window still exists; if the query fails, the new window comes
    // back windowed.
    const bool fullScreen = (flags & SDL_WINDOW_FULLSCREEN) != 0 && SDL_GetWindowDisplayMode(handle, &mode) == 0;
    // Only these style flags carry over; hidden and OpenGL are set anew on the new window.
    const Uint32 kept = flags & (SDL_WINDOW_BORDERLESS | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALWAYS_ON_TOP);

    ApplyGLBuffers(wanted);
    // The new window is made before the old one is destroyed, so a failure leaves the old window
    // untouched.
    SDL_Window* fresh = SDL_CreateWindow(title.c_str(), x, y, width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL | kept);
    if (!fresh) {
        // Later windows must still be made: back to the buffers that work.
        PAL::SetGLBuffers(buffers);
        ApplyGLBuffers(buffers);
        return false;
    }
    if (SDL_GL_GetCurrentWindow() == handle)
        SDL_GL_MakeCurrent(handle, nullptr);
    SDL_SetWindowData(handle, kWindowKey, nullptr);
    SDL_DestroyWindow(handle);
    handle = fresh;
    buffers = wanted;
    // Keyed on the new handle, so FromId finds this object for the new window's id.
    SDL_SetWindowData(handle, kWindowKey, this);
    if (!iconPath.empty())
        SetIcon(iconPath);
    if (fullScreen) {
        SDL_SetWindowDisplayMode(handle, &mode);
        SDL_SetWindowFullscreen(handle, SDL_WINDOW_FULLSCREEN);
    }
    // Shown only if Show last asked for it, since the new window starts hidden.
    if (visible)
        SDL_ShowWindow(handle);
    return true;
}

} // namespace PAL
