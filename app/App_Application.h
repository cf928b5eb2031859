#pragma once
#include "core/Core_Object.h"

namespace Engine {

// The one application object of the process: the main loop runs its
// begin-frame, frame and end-frame steps and, once the loop ends, its
// shutdown.
class Application : public Core::Object {
public:
    Application();
    ~Application() override = 0;

    virtual void BeginFrame();
    virtual void RunFrame();
    virtual void EndFrame();
    virtual void Shutdown();

    // Posts the quit message; the loop ends after the current pass. A
    // non-zero code is the program's exit code (the first one asked for),
    // for an end the game could not avoid.
    static void Exit(int exitCode = 0);
    int GetExitCode() const { return m_exitCode; }
    // The application made last, or null.
    static Application* GetInstance();

private:
    int m_exitCode = 0;
};

} // namespace Engine
