/*
 * Builds the window, the OpenGL renderer, the mouse and the keyboard in that order, and registers
 * itself and its font table as the current instances. BeginFrame starts a stopwatch. EndFrame
 * presents, spins in Idle until the target frame time has passed if the rate is locked, and then
 * turns the measured time into the current rate. The destructor releases the fonts, renderer,
 * keyboard and mouse in that order, and clears each global only while it still points at this
 * object.
 */
#include "app/App_RenderingApplication.h"

#include "engine/Engine_TextureFolder.h"
#include "pal/PAL_Thread.h"
#include "renderer/Internal_OGLRenderer.h"
#include "renderer/Renderer_DisplayParameters.h"

namespace Engine {

namespace {
RenderingApplication* g_renderingApplication = nullptr;
} // namespace

RenderingApplication::RenderingApplication(const ApplicationSettings& settings)
    : m_window(settings.width, settings.height),
      m_frameTime(1.0),
      m_desiredFrameRate(1000.0),
      m_currentFrameRate(0.0),
      m_frameRateLocked(0)
{
    g_renderingApplication = this;
    FontCache::SetInstance(&m_fonts);

    const bool fullScreen = settings.fullScreen != 0;
    // In full screen the window loses its frame, sits at the screen's origin at the requested
    // client size, and stays above other windows.
    if (fullScreen) {
        m_window.SetFrame(false);
        m_window.SetPosition(0, 0);
        m_window.SetClientSize(settings.width, settings.height);
        m_window.SetTopMost(true);
    }
    m_window.SetSizable(false);
    m_window.SetMaximizeBox(false);
    m_window.Show(true);
    // Closing the window ends the loop through Application::Exit with code 0.
    m_window.SetCloseCallback(&RenderingApplication::OnCloseRequested);


    Renderer::DisplayParameters parameters(settings.width, settings.height);
    parameters.refreshRate = settings.refreshRate;
    parameters.samples = settings.samples;
    parameters.fullScreen = fullScreen;
    parameters.verticalSync = settings.verticalSync != 0;
    parameters.window = &m_window;
    m_renderer = Renderer::OGLRenderer::Create(parameters);

    // After the renderer: a pixel format the window was not made with
    // makes the window again, with a new handle.
    m_mouse = Input::CreateMouse();
    m_mouse->SetWindow(m_window.GetHandle());
    m_keyboard = Input::CreateKeyboard();
}

RenderingApplication::~RenderingApplication()
{
    // Fonts hold textures: they go while the renderer is still there.
    m_fonts.Clear();
    if (FontCache::GetInstance() == &m_fonts)
        FontCache::SetInstance(nullptr);
    m_renderer.Reset();
    m_keyboard.Reset();
    m_mouse.Reset();
    if (g_renderingApplication == this)
        g_renderingApplication = nullptr;
}

RenderingApplication* RenderingApplication::GetInstance()
{
    return g_renderingApplication;
}

void RenderingApplication::SetTextureFolder(const Core::String& folder)
{
    Engine::SetTextureFolder(folder);
}

void RenderingApplication::OnCloseRequested(PAL::Window* window, bool& veto)
{
    (void)window;
    (void)veto;
    Application::Exit();
}

void RenderingApplication::BeginFrame()
{
    m_frameStopwatch.Start();
}

void RenderingApplication::EndFrame()
{
    if (m_renderer)
        m_renderer->Present();
    // The frame time starts at 1 ms. At 60 Hz it is 16.67 ms, so a 10 ms frame keeps yielding
    // until 16.67 ms have passed.
    while (m_frameRateLocked && m_frameStopwatch.GetElapsedMs() < m_frameTime)
        Idle();
    const double elapsed = m_frameStopwatch.GetElapsedMs();
    // A frame measured as 0 ms would divide by zero.
    if (elapsed > 0.0)
        m_currentFrameRate = 1000.0 / elapsed;
    m_frameStopwatch.Reset();
}

void RenderingApplication::Idle()
{
    PAL::SleepThread(0, nullptr);
}

void RenderingApplication::SetDesiredFrameRate(double rate)
{
    m_desiredFrameRate = rate;
    // The frame time comes from the rate: 1000 / 60 gives 16.67 ms per frame.
    m_frameTime = 1000.0 / rate;
}

void RenderingApplication::SetVSync(bool enable)
{
    if (m_renderer)
        m_renderer->EnableVSync(enable);
}

bool RenderingApplication::IsVSync() const
{
    return m_renderer && m_renderer->IsVSyncEnabled();
}

void RenderingApplication::ToggleFullScreen(bool fullScreen)
{
    // This checks the renderer's own parameters, so asking for the state it already has does
    // nothing, unlike AutoToggleFullScreen.
    if (m_renderer && m_renderer->GetDisplayParameters().fullScreen != fullScreen)
        m_renderer->ToggleFullScreen();
}

bool RenderingApplication::IsFullScreen() const
{
    return m_renderer && m_renderer->GetDisplayParameters().fullScreen;
}

void RenderingApplication::AutoToggleFullScreen()
{
    if (m_renderer)
        m_renderer->ToggleFullScreen();
}

} // namespace Engine
