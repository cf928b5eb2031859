#pragma once

namespace PAL {

// Starts SDL's event queue once; false when SDL cannot.
bool InitEvents();
// Starts SDL's video (and with it the event queue) once; false when there is
// no display to open. SDL's off-screen and dummy drivers, which show
// nothing, count as no display unless SDL_VIDEODRIVER names them.
bool InitVideo();
// Why the last InitVideo failed; empty after a success.
const char* GetVideoError();

// The buffers of the OpenGL windows made from now on. A window's pixel
// format is fixed when the window is created, so the renderer's choice is
// recorded here and every window takes the record in effect at its creation.
struct GLBuffers {
    int red = 8;
    int green = 8;
    int blue = 8;
    int alpha = 0;
    int depth = 24;
    int stencil = 8;
    int samples = 0; // 0: no multisample buffer
    // The window system's own id of the chosen format (an X visual); 0 lets
    // the window system pick one from the sizes.
    unsigned long nativeFormat = 0;

    bool operator==(const GLBuffers& other) const;
    bool operator!=(const GLBuffers& other) const { return !(*this == other); }
};

// False, changing nothing, for a negative size.
bool SetGLBuffers(const GLBuffers& buffers);
const GLBuffers& GetGLBuffers();
// Hands the buffers to SDL for the next window it creates (video must be up).
void ApplyGLBuffers(const GLBuffers& buffers);

} // namespace PAL
