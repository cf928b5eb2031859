#pragma once
// Shared set-up of the GUI tests: a hidden window with the OpenGL renderer,
// a render queue, a mouse and a keyboard fed by the test, and helpers that
// run HUD frames and read pixels back. GL tests skip without a display.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/Internal_RenderQueue.h"
#include "gui/Gui_HUD.h"
#include "input/FakeSources.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"
#include "harness/Harness_GLWindow.h"
#include "renderer/Renderer_TestImages.h"

namespace GuiTest {

using RendererTest::TempPath;
using RendererTest::WriteBytes;
using RendererTest::WritePng;

// A .gui element table from rows of eight floats.
inline std::vector<uint8_t> SkinTable(int32_t count, const std::vector<std::vector<float>>& elements)
{
    std::vector<uint8_t> out;
    RendererTest::PutU32(out, static_cast<uint32_t>(count));
    for (const std::vector<float>& e : elements) {
        for (float f : e) {
            uint32_t bits;
            std::memcpy(&bits, &f, 4);
            RendererTest::PutU32(out, bits);
        }
    }
    return out;
}

// Writes <name>.png (w x h of one colour) and <name>.gui; returns the skin
// path without extension.
inline std::string WriteSkin(const std::string& name, int w, int h, const std::vector<uint8_t>& table)
{
    std::vector<uint8_t> rgba(static_cast<size_t>(w * h) * 4, 255);
    WritePng(name + ".png", w, h, rgba);
    WriteBytes(name + ".gui", table);
    return TempPath(name);
}

// The window, renderer, render queue and input devices of one suite.
class GuiFixture : public ::testing::Test {
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    static void SetUpTestSuite() { Harness::OpenGLWindow(kWidth, kHeight, s_window, s_renderer); }
    static void TearDownTestSuite() { Harness::CloseGLWindow(s_window, s_renderer); }

protected:
    void SetUp() override
    {
        if (s_renderer == nullptr)
            GTEST_SKIP() << "no display";
        mouseSource.width = kWidth;
        mouseSource.height = kHeight;
        Input::SetMouseSource(&mouseSource);
        Input::SetKeyboardSource(&keySource);
        mouse = Input::CreateMouse();
        mouse->SetWindow(&s_windowHandle);
        keyboard = Input::CreateKeyboard();
        MouseAt(kWidth - 1, 0);
        Poll();
        Poll();
        queue.reset(new Engine::RenderQueue());
        queue->SetRenderer(s_renderer->Get());
    }

    void TearDown() override
    {
        hud.reset();
        queue.reset();
        mouse.Reset();
        keyboard.Reset();
        Input::SetMouseSource(nullptr);
        Input::SetKeyboardSource(nullptr);
    }

    void MakeHUD() { hud.reset(new GUI::HUD()); }

    // Places the mouse at a GUI pixel (y up).
    void MouseAt(int x, int y) { mouseSource.AtClient(x, kHeight - 1 - y); }
    void Hold(int button, bool down) { mouseSource.buttons[button] = down; }
    void Key(int virtualKey, bool down) { keySource.held[virtualKey] = down ? 1 : 0; }

    void Poll()
    {
        mouse->Poll();
        keyboard->Poll();
    }

    // One game frame: input, the HUD's update, a cleared window and the GUI drawn.
    void Frame(float dt = 1.0f / 60.0f)
    {
        Poll();
        hud->Update(dt);
        R().ClearAll(Math::Color(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
        hud->Render();
    }

    static Renderer::OGLRenderer& R() { return *s_renderer->Get(); }

    // Pixel at GUI (x, y) of the last frame.
    std::vector<int> At(int x, int y)
    {
        std::vector<uint8_t> bytes;
        R().ReadPixels(bytes);
        const size_t row = (kWidth * 3 + 3) / 4 * 4;
        const uint8_t* p = &bytes.at(static_cast<size_t>(y) * row + static_cast<size_t>(x) * 3);
        return {p[0], p[1], p[2]};
    }

    FakeMouseSource mouseSource;
    FakeKeyboardSource keySource;
    Core::Pointer<Input::Mouse> mouse;
    Core::Pointer<Input::Keyboard> keyboard;
    std::unique_ptr<Engine::RenderQueue> queue;
    std::unique_ptr<GUI::HUD> hud;

    static PAL::Window* s_window;
    static Core::Pointer<Renderer::OGLRenderer>* s_renderer;
    static int s_windowHandle;
};

inline PAL::Window* GuiFixture::s_window = nullptr;
inline Core::Pointer<Renderer::OGLRenderer>* GuiFixture::s_renderer = nullptr;
inline int GuiFixture::s_windowHandle = 0;

// Colour channels within a tolerance.
inline ::testing::AssertionResult Near(const std::vector<int>& got, const std::vector<int>& want, int tolerance = 10)
{
    for (int i = 0; i < 3; ++i)
        if (std::abs(got[static_cast<size_t>(i)] - want[static_cast<size_t>(i)]) > tolerance)
            return ::testing::AssertionFailure()
                   << "got (" << got[0] << ", " << got[1] << ", " << got[2] << "), want (" << want[0] << ", "
                   << want[1] << ", " << want[2] << ")";
    return ::testing::AssertionSuccess();
}

} // namespace GuiTest
