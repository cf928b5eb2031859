#pragma once
// A hidden window with the OpenGL renderer on it, shared by the tests of one
// suite. Tests skip when there is no display to open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "harness/Harness_GLWindow.h"

namespace RendererTest {

class GLTest : public ::testing::Test {
 public:
  // Odd width: rows of RGB read-back need padding.
  static constexpr int kWidth = 62;
  static constexpr int kHeight = 40;

  static void SetUpTestSuite() { Harness::OpenGLWindow(kWidth, kHeight, s_window, s_renderer); }
  static void TearDownTestSuite() { Harness::CloseGLWindow(s_window, s_renderer); }

 protected:
  void SetUp() override {
    if (s_renderer == nullptr) GTEST_SKIP() << "no display";
    R().SetViewport(Renderer::ViewportRect(0, 0, kWidth, kHeight, 0.0f, 1.0f));
    R().SetProjectionMatrix(Math::Matrix4::Orthographic(0.0f, static_cast<float>(kWidth), 0.0f,
                                                        static_cast<float>(kHeight)));
    R().SetViewMatrix(Math::Matrix4());
    R().SetWorldMatrix(Math::Matrix4());
  }

  static Renderer::OGLRenderer& R() { return *s_renderer->Get(); }

  // Reads the back buffer and returns pixel (x, y), y from the bottom.
  std::vector<int> ReadPixel(int x, int y) {
    std::vector<uint8_t> bytes;
    R().ReadPixels(bytes);
    const size_t row = (kWidth * 3 + 3) / 4 * 4;
    const uint8_t* p = &bytes.at(static_cast<size_t>(y) * row + static_cast<size_t>(x) * 3);
    return {p[0], p[1], p[2]};
  }

  static PAL::Window* s_window;
  static Core::Pointer<Renderer::OGLRenderer>* s_renderer;
};

inline PAL::Window* GLTest::s_window = nullptr;
inline Core::Pointer<Renderer::OGLRenderer>* GLTest::s_renderer = nullptr;

}  // namespace RendererTest
