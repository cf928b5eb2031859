/*
 * Runs the OpenGL renderer on a real window to check full-screen switching through an adapter set
 * by the test, and that diagnostic files appear only with the switch on. Each test installs its
 * own Adapter with SetAdapter. It builds the window and renderer in an inner scope, so both are
 * destroyed before SetAdapter(nullptr) clears the global adapter. IsModeChanged on the adapter
 * shows whether the display currently runs a mode switched to by the renderer. Tests skip when
 * DISPLAY is unset or video does not start.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>

#include <cstdlib>

#include "pal/PAL_Video.h"
#include "pal/PAL_Window.h"
#include "renderer/Internal_OGLRenderer.h"
#include "renderer/Renderer_Adapter.h"

#include "ProgramCopy.h"

namespace {

// getenv is checked first, so InitVideo is never tried without DISPLAY.
bool HaveDisplay() { return std::getenv("DISPLAY") != nullptr && PAL::InitVideo(); }

bool FileExists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// A 64 x 48 renderer on the given window. fullScreen asks for the adapter's mode at creation.
Core::Pointer<Renderer::OGLRenderer> MakeRenderer(PAL::Window& window, bool fullScreen) {
  Renderer::DisplayParameters parameters(64, 48);
  parameters.window = &window;
  parameters.fullScreen = fullScreen;
  return Renderer::OGLRenderer::Create(parameters);
}

// With no modes listed the mode test fails. A full-screen request at creation and a later
// ToggleFullScreen both leave the renderer windowed and the adapter unchanged, and releasing the
// last pointer also clears the global renderer.
TEST(FullScreen, ModeThatFailsItsTestLeavesTheRendererWindowed) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  Core::Pointer<Renderer::Adapter> noModes(new Renderer::Adapter(Renderer::DisplayModes(std::vector<Renderer::DisplayMode>{})));
  Renderer::SetAdapter(noModes);
  {
    PAL::Window window(64, 48);
    Core::Pointer<Renderer::OGLRenderer> renderer = MakeRenderer(window, true);
    EXPECT_EQ(Renderer::GetRenderer().Get(), renderer.Get());
    EXPECT_FALSE(renderer->GetDisplayParameters().fullScreen);
    EXPECT_FALSE(noModes->IsModeChanged());
    renderer->ToggleFullScreen();  // tries again, fails again
    EXPECT_FALSE(renderer->GetDisplayParameters().fullScreen);
    renderer.Reset();
    EXPECT_FALSE(Renderer::GetRenderer());
  }
  Renderer::SetAdapter(nullptr);
}

TEST(FullScreen, SwitchesToTheListedModeAndBack) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  Renderer::DisplayMode current = Renderer::DisplayModes::GetCurrentDisplayMode();
  // The only listed mode is the current desktop mode, so the switch asks the display for nothing
  // it is not already showing.
  Core::Pointer<Renderer::Adapter> adapter(
      new Renderer::Adapter(Renderer::DisplayModes({Renderer::DisplayMode(current.width, current.height,
                                                                          current.colorBits, current.refreshRate)})));
  Renderer::SetAdapter(adapter);
  {
    PAL::Window window(64, 48);
    window.SetPosition(30, 20);
    Core::Pointer<Renderer::OGLRenderer> renderer = MakeRenderer(window, false);
    EXPECT_FALSE(adapter->IsModeChanged());
    // Each toggle moves fullScreen and IsModeChanged together, on and then off again.
    renderer->ToggleFullScreen();
    EXPECT_TRUE(renderer->GetDisplayParameters().fullScreen);
    EXPECT_TRUE(adapter->IsModeChanged());
    renderer->ToggleFullScreen();
    EXPECT_FALSE(renderer->GetDisplayParameters().fullScreen);
    EXPECT_FALSE(adapter->IsModeChanged());

    renderer->ToggleFullScreen();
    EXPECT_TRUE(adapter->IsModeChanged());
    // Destroying the renderer in full screen restores the desktop mode.
    renderer.Reset();
    EXPECT_FALSE(adapter->IsModeChanged());
  }
  Renderer::SetAdapter(nullptr);
}

TEST(FullScreen, ModeTheDisplayRefusesLeavesTheRendererWindowed) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  // Listed, so its test passes, but far larger than any screen the display
  // can switch to.
  Core::Pointer<Renderer::Adapter> adapter(
      new Renderer::Adapter(Renderer::DisplayModes({Renderer::DisplayMode(16000, 12000, 24, 60)})));
  Renderer::SetAdapter(adapter);
  {
    PAL::Window window(64, 48);
    window.Show(true);
    Core::Pointer<Renderer::OGLRenderer> renderer = MakeRenderer(window, true);
    // The listed mode passes TestDisplayMode, but the display refuses to switch to 16000 x 12000.
    // The renderer must then stay windowed and visible, with its border kept.
    ASSERT_TRUE(adapter->TestDisplayMode());
    EXPECT_FALSE(adapter->IsModeChanged());
    EXPECT_FALSE(renderer->GetDisplayParameters().fullScreen);

    window.SetPosition(30, 20);
    renderer->ToggleFullScreen();
    EXPECT_FALSE(adapter->IsModeChanged());
    EXPECT_FALSE(renderer->GetDisplayParameters().fullScreen);
    EXPECT_TRUE(window.IsVisible());
    EXPECT_FALSE(SDL_GetWindowFlags(window.GetHandle()) & SDL_WINDOW_BORDERLESS);
  }
  Renderer::SetAdapter(nullptr);
}

// A renderer started in full screen has no earlier windowed position to return to. Leaving full
// screen therefore puts the window at 0, 0 rather than at the 30, 20 it was given before.
TEST(FullScreen, LeavingAFullScreenStartGoesToTheOrigin) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  Renderer::DisplayMode current = Renderer::DisplayModes::GetCurrentDisplayMode();
  Core::Pointer<Renderer::Adapter> adapter(new Renderer::Adapter(Renderer::DisplayModes({current})));
  Renderer::SetAdapter(adapter);
  {
    PAL::Window window(64, 48);
    window.SetPosition(30, 20);
    window.Show(true);
    Core::Pointer<Renderer::OGLRenderer> renderer = MakeRenderer(window, true);
    ASSERT_TRUE(renderer->GetDisplayParameters().fullScreen);
    EXPECT_TRUE(adapter->IsModeChanged());
    renderer->ToggleFullScreen();
    EXPECT_FALSE(renderer->GetDisplayParameters().fullScreen);
    EXPECT_FALSE(adapter->IsModeChanged());
    int x = -1, y = -1;
    window.GetPosition(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
  }
  Renderer::SetAdapter(nullptr);
}

// One test for both settings: no other test turns the switch on, so the
// files can only come from here. They are written beside the executable:
// the test runs in a copy of its own.
TEST(FullScreen, DiagnosticFilesOnlyWithTheSwitchOn) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  ProgramCopy::RestartInCopy({});
  const char* names[] = {"\\DisplayModes.txt", "\\OpenGL Information.txt", "\\OpenGLErrors.txt"};
  // Files left by an earlier run are removed first, so any that exist can only come from the loop
  // below.
  for (const char* name : names) std::remove(Renderer::DiagnosticsFilePath(name).c_str());
  // With the switch off none of the three files may exist after a renderer is created. With it on,
  // all three must exist, checked while the renderer is still alive.
  for (bool on : {false, true}) {
    Renderer::SetDiagnosticsSwitch(on);
    {
      Renderer::AdapterHandle adapter;
      PAL::Window window(64, 48);
      Core::Pointer<Renderer::OGLRenderer> renderer = MakeRenderer(window, false);
      for (const char* name : names) EXPECT_EQ(FileExists(Renderer::DiagnosticsFilePath(name)), on) << name;
    }
    // The error file is created empty and stays so.
    struct stat info;
    if (on && stat(Renderer::DiagnosticsFilePath("\\OpenGLErrors.txt").c_str(), &info) == 0) {
      EXPECT_EQ(info.st_size, 0);
    }
  }
  // The switch goes back to off and the files are removed, leaving the copy as the test found it.
  Renderer::SetDiagnosticsSwitch(false);
  for (const char* name : names) std::remove(Renderer::DiagnosticsFilePath(name).c_str());
}

}  // namespace
