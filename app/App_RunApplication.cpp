#include "app/App_RunApplication.h"

#include "app/App_Application.h"
#include "core/Core_Startup.h"
#include "math/Math_BoundingBox.h"
#include "pal/PAL_Memory.h"
#include "pal/PAL_MessagePump.h"
#include "pal/PAL_Video.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace Engine {

namespace {

// Frames to run before quitting on our own; 0 runs until the window closes.
long FramesBeforeExit()
{
    const char* text = std::getenv("QUILL_EXIT_AFTER_FRAMES");
    if (!text || !*text)
        return 0;
    char* end = nullptr;
    const long frames = std::strtol(text, &end, 10);
    return (end && *end == '\0' && frames > 0) ? frames : 0;
}

// A start-up benchmark compares the game's launch with a plain program's:
// it needs the moment the first frame was presented, on the monotonic clock
// every process shares.
void ReportFirstPresent()
{
    const char* text = std::getenv("QUILL_REPORT_FIRST_PRESENT");
    if (!text || !*text)
        return;
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("first present %lld\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    std::fflush(stdout);
}

// SDL falls back to off-screen drivers when there is no display server;
// the game needs a real one (X11 or Wayland, or a driver chosen on purpose).
bool HasDisplay()
{
    const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    for (const char* name : names) {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

// Undoes the start-up steps, also when an exception leaves the loop.
class RunGuard {
public:
    RunGuard() { Core::CoreStartup(m_context); }
    ~RunGuard()
    {
        m_application.Reset();
        Math::DestroyScratchBoxes();
        Core::CoreShutdown(m_context);
    }
    Core::Pointer<Engine::Application>& Held() { return m_application; }

private:
    Core::CoreContext m_context = 0;
    Core::Pointer<Engine::Application> m_application;
};

} // namespace

int RunApplication(const char* commandLine, const char* gameName, GameFactory createGame)
{
    // Before the first picture is decoded: every level load frees large
    // blocks that should not stay in the heap.
    PAL::KeepLargeBlocksOutOfHeap();
    RunGuard guard;
    Math::CreateScratchBoxes();

    if (!HasDisplay() || !PAL::InitVideo()) {
        const char* why = PAL::GetVideoError();
        std::fprintf(stderr, "%s: no display could be opened%s%s; set DISPLAY or run under a desktop session.\n",
                     gameName, *why ? ": " : "", why);
        return 1;
    }

    guard.Held() = createGame(commandLine);
    Application* application = guard.Held().Get();
    if (!application) {
        std::fprintf(stderr, "%s: the game could not be created.\n", gameName);
        return 1;
    }

    const long exitAfter = FramesBeforeExit();
    long frames = 0;
    bool presented = false;
    while (PAL::PumpMessages()) {
        application->BeginFrame();
        application->RunFrame();
        application->EndFrame();
        if (!presented)
            ReportFirstPresent();
        presented = true;
        if (exitAfter > 0 && ++frames == exitAfter)
            Application::Exit();
    }
    application->Shutdown();
    return application->GetExitCode();
}

} // namespace Engine
