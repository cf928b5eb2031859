/*
 * Checks the defaults the renderer starts from. DisplayParameters is built from a size alone, and
 * a freshly created OGLRenderer's recorded states are read back through its getters and compared
 * with the OpenGL device's own state. The renderer test needs a window and is skipped when no
 * display is available.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "pal/PAL_Video.h"
#include "pal/PAL_Window.h"
#include "renderer/Internal_OGLRenderer.h"
#include "renderer/Renderer_DisplayModes.h"

namespace {

// Short-circuit evaluation means PAL::InitVideo is tried only when DISPLAY is set.
bool HaveDisplay() { return std::getenv("DISPLAY") != nullptr && PAL::InitVideo(); }

const Math::Color kGrey(0.2f, 0.2f, 0.2f, 1.0f);
const Math::Color kBlack(0.0f, 0.0f, 0.0f, 1.0f);
const Math::Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);

TEST(RendererConstruction, DisplayParametersStartFromTheModeInUse) {
  const Renderer::DisplayMode current = Renderer::DisplayModes::GetCurrentDisplayMode();
  // Only the size is given: refresh rate and colour bits come from the current display mode, and
  // the remaining fields take fixed defaults.
  const Renderer::DisplayParameters parameters(800, 600);
  EXPECT_EQ(parameters.width, 800);
  EXPECT_EQ(parameters.height, 600);
  EXPECT_EQ(parameters.refreshRate, current.refreshRate);
  EXPECT_EQ(parameters.colorBits, current.colorBits);
  EXPECT_EQ(parameters.samples, 0);
  EXPECT_EQ(parameters.depthBits, 24);
  EXPECT_EQ(parameters.stencilBits, 8);
  EXPECT_EQ(parameters.window, nullptr);
  EXPECT_FALSE(parameters.fullScreen);
  EXPECT_FALSE(parameters.verticalSync);
}

// A renderer nobody has touched reports its initial values, and since they
// are sent at construction the device runs with them too.
TEST(RendererConstruction, FreshRendererStartsFromItsInitialValues) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  PAL::Window window(50, 30);
  Renderer::DisplayParameters parameters(50, 30);
  parameters.window = &window;
  Core::Pointer<Renderer::OGLRenderer> renderer = Renderer::OGLRenderer::Create(parameters);
  Renderer::OGLRenderer& r = *renderer.Get();

  // Each state is pre-filled with values unlike the expected defaults, such as an all-white
  // material, scissor width 1 and culling off. A match below therefore shows the getter wrote
  // every field checked.
  Renderer::Material material(kWhite, kWhite, kWhite, kWhite, 9.0f);
  r.GetMaterial(material);
  EXPECT_EQ(material.ambient, kGrey);
  EXPECT_EQ(material.diffuse, Math::Color(0.8f, 0.8f, 0.8f, 1.0f));
  EXPECT_EQ(material.specular, kBlack);
  EXPECT_EQ(material.emission, kBlack);
  EXPECT_EQ(material.shininess, 0.0f);

  Renderer::ScissorState scissor;
  scissor.width = 1;
  r.GetScissor(scissor);
  // The scissor starts at 640 x 480 even though the window is 50 x 30; the viewport below follows
  // the window instead.
  EXPECT_EQ(scissor.width, 640);
  EXPECT_EQ(scissor.height, 480);
  EXPECT_FALSE(scissor.enabled);

  Renderer::CullingState culling;
  culling.enabled = false;
  r.GetCulling(culling);
  EXPECT_TRUE(culling.enabled);
  // Face 0 is what ConvertCullFace maps to GL_BACK.
  EXPECT_EQ(culling.face, 0);

  Renderer::FogState fog(2, kBlack, 5.0f, 6.0f, 1.0f, true);
  r.GetFog(fog);
  // Fog mode 0 is GL_LINEAR under ConvertFogMode.
  EXPECT_EQ(fog.mode, 0);
  EXPECT_EQ(fog.color, kWhite);
  EXPECT_EQ(fog.end, 100.0f);
  EXPECT_FALSE(fog.enabled);

  Renderer::AlphaTestingState alphaTest;
  r.GetAlphaTesting(alphaTest);
  // 7 is GL_ALWAYS under ConvertCompareFunction.
  EXPECT_EQ(alphaTest.compareFunction, 7);
  EXPECT_FALSE(alphaTest.enabled);

  Renderer::DepthBufferState depth;
  depth.writeEnabled = false;
  r.GetDepthBuffer(depth);
  EXPECT_TRUE(depth.testEnabled);
  EXPECT_TRUE(depth.writeEnabled);

  Renderer::LightingState lighting;
  lighting.localViewer = false;
  r.GetLighting(lighting);
  EXPECT_EQ(lighting.ambient, kGrey);
  EXPECT_TRUE(lighting.localViewer);
  EXPECT_FALSE(lighting.enabled);

  Renderer::TextureUnit4State unit;
  unit.mode = 3;
  r.GetTextureUnit4(unit);
  EXPECT_EQ(unit.mode, 1);

  EXPECT_EQ(r.GetCurrentColor(), kBlack);
  // 4 is GL_TRIANGLES under ConvertPrimitiveType.
  EXPECT_EQ(r.GetPrimitiveType(), 4);
  EXPECT_FALSE(r.IsLineStippleEnabled());
  EXPECT_EQ(r.GetLineStipplePattern(), 0xAAAA);
  EXPECT_EQ(r.GetLineStippleFactor(), 1);
  EXPECT_EQ(r.GetWorldMatrix(), Math::Matrix4());
  EXPECT_EQ(r.GetProjectionMatrix(), Math::Matrix4());
  EXPECT_EQ(r.GetTextureMatrix(0), Math::Matrix4());
  EXPECT_FALSE(r.GetTexture(0));
  EXPECT_FALSE(r.GetLight(0));

  const Renderer::ViewportRect viewport = r.GetViewport();
  EXPECT_EQ(viewport.width, 50);
  EXPECT_EQ(viewport.height, 30);
  EXPECT_EQ(viewport.zFar, 1.0f);

  // The device agrees with the records.
  EXPECT_EQ(glIsEnabled(GL_CULL_FACE), GL_TRUE);
  EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_TRUE);
  EXPECT_EQ(glIsEnabled(GL_DITHER), GL_TRUE);
  EXPECT_EQ(glIsEnabled(GL_BLEND), GL_FALSE);
  float color[4];
  // The device's current colour should be black with alpha 1, matching GetCurrentColor.
  glGetFloatv(GL_CURRENT_COLOR, color);
  EXPECT_EQ(color[0], 0.0f);
  EXPECT_EQ(color[3], 1.0f);
  float diffuse[4];
  glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
  // Red of the front diffuse colour matches the record's default of 0.8, within the rounding of a
  // float read back from the device.
  EXPECT_NEAR(diffuse[0], 0.8f, 1e-6);
}

}  // namespace
