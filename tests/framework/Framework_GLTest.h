#pragma once
// A hidden window with the OpenGL renderer for framework suites that load
// textures or fonts. Tests skip when there is no display.
#include <gtest/gtest.h>

#include "harness/Harness_GLWindow.h"

namespace FrameworkTest {

class GLTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { Harness::OpenGLWindow(64, 64, s_window, s_renderer); }
    static void TearDownTestSuite() { Harness::CloseGLWindow(s_window, s_renderer); }

protected:
    void SetUp() override
    {
        if (s_renderer == nullptr)
            GTEST_SKIP() << "no display";
    }

    static PAL::Window* s_window;
    static Core::Pointer<Renderer::OGLRenderer>* s_renderer;
};

inline PAL::Window* GLTest::s_window = nullptr;
inline Core::Pointer<Renderer::OGLRenderer>* GLTest::s_renderer = nullptr;

} // namespace FrameworkTest
