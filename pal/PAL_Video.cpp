#include "pal/PAL_Video.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace PAL {

namespace {
GLBuffers g_buffers;
std::string g_videoError;

bool IsStandInDriver(const char* driver)
{
    return SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0;
}

// SDL_VIDEODRIVER may list several drivers, separated by commas.
bool IsRequestedDriver(const char* driver)
{
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if (!requested)
        return false;
    const std::string list(requested);
    const std::size_t length = std::strlen(driver);
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos)
            end = list.size();
        if (end - start == length && SDL_strncasecmp(list.c_str() + start, driver, length) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

void SetHints()
{
    // Closing the window is the program's decision (close callback and
    // quit message), not SDL's.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The window class name the window manager sees.
    setenv("SDL_VIDEO_X11_WMCLASS", "QUILL3DRenderingWindow", 0);
}

const int kConnectTries = 4;
const Uint32 kFirstRetryMs = 20;

// One try at the video subsystem; false, with the reason kept, when it
// fails or reaches only a driver that shows nothing.
bool TryInitVideo()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        g_videoError = SDL_GetError();
        return false;
    }
    // With no display server to reach, SDL falls back to drivers that show
    // nothing; the game would then run unseen. They serve only when named.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && IsStandInDriver(driver) && !IsRequestedDriver(driver)) {
        g_videoError = std::string("no display server answered, and SDL's \"") + driver +
                       "\" video driver shows nothing (name it in SDL_VIDEODRIVER to use it)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    g_videoError.clear();
    return true;
}

} // namespace

bool InitEvents()
{
    if (SDL_WasInit(SDL_INIT_EVENTS))
        return true;
    SetHints();
    return SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
}

bool InitVideo()
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    SetHints();
    // A busy display server turns a connection away now and then (its queue
    // of waiting connections is full): where a display is named, a few
    // tries a moment apart tell that from a server that is not there.
    const bool named = SDL_getenv("DISPLAY") || SDL_getenv("WAYLAND_DISPLAY");
    const int tries = named ? kConnectTries : 1;
    for (int attempt = 0; attempt < tries; ++attempt) {
        if (attempt > 0)
            SDL_Delay(kFirstRetryMs << (attempt - 1));
        if (TryInitVideo())
            return true;
    }
    return false;
}

const char* GetVideoError()
{
    return g_videoError.c_str();
}

bool GLBuffers::operator==(const GLBuffers& other) const
{
    return red == other.red && green == other.green && blue == other.blue && alpha == other.alpha &&
           depth == other.depth && stencil == other.stencil && samples == other.samples &&
           nativeFormat == other.nativeFormat;
}

bool SetGLBuffers(const GLBuffers& buffers)
{
    if (buffers.red < 0 || buffers.green < 0 || buffers.blue < 0 || buffers.alpha < 0 || buffers.depth < 0 ||
        buffers.stencil < 0 || buffers.samples < 0)
        return false;
    g_buffers = buffers;
    return true;
}

const GLBuffers& GetGLBuffers() { return g_buffers; }

void ApplyGLBuffers(const GLBuffers& buffers)
{
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, buffers.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, buffers.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, buffers.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, buffers.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, buffers.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, buffers.stencil);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, buffers.samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, buffers.samples);
    // On X11 the visual decides the format outright; the sizes are the
    // fallback where SDL does not take the hint.
    char visual[32] = "";
    if (buffers.nativeFormat != 0)
        std::snprintf(visual, sizeof visual, "0x%lx", buffers.nativeFormat);
    SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, visual);
}

} // namespace PAL
