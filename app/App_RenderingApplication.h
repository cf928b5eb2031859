#pragma once
#include "app/App_Application.h"
#include "app/App_ApplicationSettings.h"
#include "app/App_RenderingWindow.h"
#include "core/Core_Pointer.h"
#include "core/Core_Stopwatch.h"
#include "core/Core_String.h"
#include "engine/Engine_FontCache.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"
#include "renderer/Renderer_Adapter.h"
#include "renderer/Renderer_IRenderer.h"

namespace Engine {

// An application with a window, keyboard, mouse and the OpenGL renderer,
// and optional frame-rate locking in its end-frame step.
class RenderingApplication : public Application {
public:
    explicit RenderingApplication(const ApplicationSettings& settings);
    ~RenderingApplication() override;

    void BeginFrame() override;
    // Presents, then while the rate is locked waits out the frame time.
    void EndFrame() override;
    // Gives up the rest of the time slice.
    virtual void Idle();

    void SetDesiredFrameRate(double rate);
    double GetDesiredFrameRate() const { return m_desiredFrameRate; }
    double GetCurrentFrameRate() const { return m_currentFrameRate; }
    // Target milliseconds per frame.
    double GetFrameTime() const { return m_frameTime; }
    void LockFrameRate(bool lock) { m_frameRateLocked = lock ? 1 : 0; }
    bool IsFrameRateLocked() const { return m_frameRateLocked != 0; }

    void SetVSync(bool enable);
    bool IsVSync() const;
    // Toggles only when the wanted state differs from the current one.
    void ToggleFullScreen(bool fullScreen);
    bool IsFullScreen() const;
    void AutoToggleFullScreen();

    RenderingWindow& GetWindow() { return m_window; }
    const Core::Pointer<Renderer::IRenderer>& GetRenderer() const { return m_renderer; }
    const Core::Pointer<Input::Keyboard>& GetKeyboard() const { return m_keyboard; }
    const Core::Pointer<Input::Mouse>& GetMouse() const { return m_mouse; }
    // The font table the bitmap-font cache keeps its fonts in.
    FontCache& GetFontMap() { return m_fonts; }

    // Folder that loaded animations take their textures from.
    static void SetTextureFolder(const Core::String& folder);
    static RenderingApplication* GetInstance();

private:
    static void OnCloseRequested(PAL::Window* window, bool& veto);

    Renderer::AdapterHandle m_adapter;
    Core::Stopwatch m_frameStopwatch;
    RenderingWindow m_window;
    FontCache m_fonts;
    Core::Pointer<Input::Mouse> m_mouse;
    Core::Pointer<Input::Keyboard> m_keyboard;
    Core::Pointer<Renderer::IRenderer> m_renderer;
    double m_frameTime;
    double m_desiredFrameRate;
    double m_currentFrameRate;
    unsigned char m_frameRateLocked;
};

} // namespace Engine
