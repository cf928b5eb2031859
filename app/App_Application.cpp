/*
 * Tracks the most recently built application in a process-wide pointer, and stores the first
 * non-zero exit code before posting quit.
 */
#include "app/App_Application.h"

#include "pal/PAL_MessagePump.h"

namespace Engine {

namespace {
Application* g_application = nullptr;
} // namespace

Application::Application()
{
    g_application = this;
}

Application::~Application()
{
    if (g_application == this)
        g_application = nullptr;
}

void Application::BeginFrame() {}
void Application::RunFrame() {}
void Application::EndFrame() {}
void Application::Shutdown() {}

void Application::Exit(int exitCode)
{
    // Only the first non-zero code sticks: Exit(3) then Exit(5) leaves 3, and Exit(0) never clears
    // it.
    if (exitCode != 0 && g_application && g_application->m_exitCode == 0)
        g_application->m_exitCode = exitCode;
    PAL::PostQuit();
}

Application* Application::GetInstance()
{
    return g_application;
}

} // namespace Engine
