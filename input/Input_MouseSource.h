#pragma once

namespace Input {

// The window whose client area mouse positions refer to (an SDL_Window* for
// the SDL source).
typedef void* WindowHandle;

// Where a local mouse reads the system's cursor and buttons. The SDL source
// is the default; tests and tools install their own.
class MouseSource {
public:
    virtual ~MouseSource() {}
    // Cursor position in screen pixels, y down.
    virtual void ReadCursor(int& x, int& y) = 0;
    virtual void MoveCursor(int x, int y) = 0;
    // Button 0 left, 1 middle, 2 right, as held now.
    virtual bool IsButtonHeld(int button) = 0;
    // The window's client area in screen pixels; false when it has none.
    virtual bool GetClientArea(WindowHandle window, int& left, int& top, int& width,
                               int& height) = 0;
    virtual void ShowCursor(bool show) = 0;
    virtual bool IsCursorVisible() = 0;
};

// The source local mice read; never null.
MouseSource& GetMouseSource();
// Installs a source (not owned); null brings back the SDL source.
void SetMouseSource(MouseSource* source);

} // namespace Input
