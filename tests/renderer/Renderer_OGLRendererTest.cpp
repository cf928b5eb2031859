// Buffer-object calls for the index buffer test.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "Renderer_GLFixture.h"
#include "Renderer_TestImages.h"
#include "renderer/Internal_TextureCache.h"
#include "renderer/Internal_TextureOGL.h"
#include "renderer/Renderer_DirectionalLight.h"
#include "renderer/Renderer_Effect.h"
#include "renderer/Renderer_EngineEffects.h"
#include "renderer/Renderer_ImageDecoding.h"
#include "renderer/Renderer_PicturePrefetch.h"
#include "renderer/Renderer_ParticleEffect.h"

namespace {

using RendererTest::GLTest;
using Rgb = std::vector<int>;

// Opaque black, the clear colour for tests that read pixels outside what they draw.
const Math::Color kBlack(0, 0, 0, 1);

// Draws an axis-aligned quad (counter-clockwise, so culling keeps it) with
// texture coordinates 0..1.
void DrawQuad(Renderer::IRenderer& r, float x0, float y0, float x1, float y1) {
  static float positions[12];
  static const float uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
  // Corners go counter-clockwise from (x0, y0) as x, y, z triples. For example, 0, 0, 20, 20 gives
  // (0,0) (20,0) (20,20) (0,20), and uv maps (0,0) to the first corner.
  const float p[12] = {x0, y0, 0, x1, y0, 0, x1, y1, 0, x0, y1, 0};
  std::copy(p, p + 12, positions);
  r.SetVertexArray(positions);
  r.SetTexCoordArray(0, uv);
  // Primitive type 6 with four vertices is how every quad in these tests is drawn. Both arrays are
  // cleared afterwards, so no later draw reads them.
  r.SetPrimitiveType(6);
  r.Draw(4);
  r.SetVertexArray(nullptr);
  r.SetTexCoordArray(0, nullptr);
}

// Fixture alias, so these tests report under this name and share GLTest's window and renderer.
class OGLRenderer : public GLTest {};

// ClearColor fills the whole back buffer, checked at two opposite corners. ClearAll also clears
// depth to 1.0 and stencil to 0.
TEST_F(OGLRenderer, ClearColourFillsTheBackBuffer) {
  const struct {
    Math::Color color;
    Rgb expected;
  } table[] = {{Math::Color(1, 0, 0, 1), {255, 0, 0}},
               {Math::Color(0, 1, 0, 1), {0, 255, 0}},
               {Math::Color(0, 0, 1, 1), {0, 0, 255}}};
  for (const auto& c : table) {
    R().ClearColor(c.color);
    EXPECT_EQ(ReadPixel(0, 0), c.expected);
    EXPECT_EQ(ReadPixel(kWidth - 1, kHeight - 1), c.expected);
  }
  R().ClearAll(Math::Color(1, 1, 0, 1), 1.0f, 0);
  EXPECT_EQ(ReadPixel(kWidth / 2, kHeight / 2), (Rgb{255, 255, 0}));
}

// Each RGB row is padded to a multiple of four bytes: 62 x 3 = 186 rounds up to 188, and 188 x 40
// rows is 7520 bytes. A buffer that is too small, like the 3-byte one, is grown to that same size.
TEST_F(OGLRenderer, ReadPixelsSizesItsOwnBuffer) {
  std::vector<uint8_t> bytes;  // empty: the renderer must make room
  R().ReadPixels(bytes);
  EXPECT_EQ(bytes.size(), static_cast<size_t>((kWidth * 3 + 3) / 4 * 4) * kHeight);
  std::vector<uint8_t> tooSmall(3);
  R().ReadPixels(tooSmall);
  EXPECT_EQ(tooSmall.size(), bytes.size());
}

TEST_F(OGLRenderer, TexturedQuadLandsInPlaceWithItsColours) {
  // 2 x 2 picture, top row red and green, bottom row blue and white.
  std::string path = RendererTest::WritePng(
      "quad.png", 2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
  // Loaded without mipmaps from the PNG just written.
  Core::Pointer<Renderer::ITexture> texture = Renderer::CreateTexture(path.c_str(), false);
  R().ClearAll(kBlack, 1.0f, 0);
  R().SetTexture(0, texture);
  Renderer::TextureUnit0State unit;
  unit.enabled = true;
  unit.mode = 0;
  // Filter 0 gives nearest sampling, so each 10 x 10 quarter of the quad shows one texel with no
  // blend between neighbours.
  unit.filter = 0;
  unit.wrapS = unit.wrapT = 2;
  R().SetTextureUnit0(unit);
  DrawQuad(R(), 0, 0, 20, 20);
  // Unit 0 is turned off and emptied again, so later tests draw untextured.
  unit.enabled = false;
  R().SetTextureUnit0(unit);
  R().SetTexture(0, nullptr);

  // y counts from the bottom, so y = 15 lies in the upper half of 0..20 and shows the picture's
  // top row.
  EXPECT_EQ(ReadPixel(4, 15), (Rgb{255, 0, 0}));      // top left
  EXPECT_EQ(ReadPixel(15, 15), (Rgb{0, 255, 0}));     // top right
  EXPECT_EQ(ReadPixel(4, 4), (Rgb{0, 0, 255}));       // bottom left
  EXPECT_EQ(ReadPixel(15, 4), (Rgb{255, 255, 255}));  // bottom right
  EXPECT_EQ(ReadPixel(30, 10), (Rgb{0, 0, 0}));       // outside the quad
  EXPECT_EQ(ReadPixel(10, 30), (Rgb{0, 0, 0}));
}

// With no texture unit enabled the quad takes the current colour, and pixels outside it stay
// cleared.
TEST_F(OGLRenderer, CurrentColourTintsUntexturedQuads) {
  R().ClearAll(kBlack, 1.0f, 0);
  R().SetCurrentColor(Math::Color(0, 1, 0, 1));
  DrawQuad(R(), 10, 10, 30, 30);
  EXPECT_EQ(ReadPixel(20, 20), (Rgb{0, 255, 0}));
  EXPECT_EQ(ReadPixel(40, 20), (Rgb{0, 0, 0}));
}

// Type 3 draws nothing through Draw, DrawRange or DrawPrimitives, with or without a 16-bit index
// array. Draw(0) and Draw without a vertex array draw nothing either. GetPrimitiveType still
// reports the last type set.
TEST_F(OGLRenderer, PrimitiveTypeThreeAndEmptyDrawsDrawNothing) {
  static const float positions[12] = {0, 0, 0, 40, 0, 0, 40, 40, 0, 0, 40, 0};
  static const uint16_t indices[4] = {0, 1, 2, 3};
  R().SetCurrentColor(Math::Color(1, 1, 1, 1));
  R().ClearAll(kBlack, 1.0f, 0);
  R().SetVertexArray(positions);
  R().SetPrimitiveType(3);
  R().Draw(4);
  R().DrawRange(0, 3);
  R().DrawPrimitives(3, 0, 2);
  R().SetIndexArray16(indices);
  R().DrawRange(0, 3);
  R().SetIndexArray16(nullptr);
  R().SetPrimitiveType(6);
  R().Draw(0);
  R().SetVertexArray(nullptr);
  R().Draw(4);  // no vertex array
  EXPECT_EQ(ReadPixel(20, 20), (Rgb{0, 0, 0}));
  EXPECT_EQ(R().GetPrimitiveType(), 6);

  // The same calls with a drawable type do draw.
  R().SetVertexArray(positions);
  R().SetIndexArray16(indices);
  R().DrawRange(0, 3);
  R().SetIndexArray16(nullptr);
  R().SetVertexArray(nullptr);
  EXPECT_EQ(ReadPixel(20, 20), (Rgb{255, 255, 255}));
}

TEST_F(OGLRenderer, DrawRangeStartsAtItsFirstElement) {
  // Two triangle strips of ten vertices each: elements 0..9 cover x 0..20,
  // elements 10..19 cover x 30..50.
  static float positions[60];
  for (int strip = 0; strip < 2; ++strip)
    for (int i = 0; i < 5; ++i)
      for (int k = 0; k < 2; ++k) {
        // Vertex (strip, i, k) sits at index strip*10 + i*2 + k, with x = strip*30 + i*5 and y =
        // k*10. For example, strip 1, i 4, k 1 is vertex 19 at (50, 10).
        float* v = &positions[((strip * 10) + i * 2 + k) * 3];
        v[0] = static_cast<float>(strip * 30 + i * 5);
        v[1] = static_cast<float>(k * 10);
        v[2] = 0.0f;
      }
  static uint32_t indices[20];
  for (uint32_t i = 0; i < 20; ++i) indices[i] = i;
  // Culling is turned off so the strips show whatever their winding. The default culling state is
  // set back after the loop.
  Renderer::CullingState noCulling;
  noCulling.enabled = false;
  R().SetCulling(noCulling);
  R().SetCurrentColor(Math::Color(1, 1, 1, 1));

  enum Way { kRange, kRangeIndexed, kPrimitives };
  // Each way must draw only the second strip: DrawRange(10, 19) on the vertices, DrawRange through
  // an identity 32-bit index array, or DrawPrimitives(5, 10, 8), whose 8 strip triangles use the
  // 10 vertices 10..19. x = 40 lies in 30..50, and x = 10 lies in the skipped first strip.
  for (Way way : {kRange, kRangeIndexed, kPrimitives}) {
    R().ClearAll(kBlack, 1.0f, 0);
    R().SetVertexArray(positions);
    R().SetPrimitiveType(5);
    if (way == kRange) R().DrawRange(10, 19);
    if (way == kRangeIndexed) {
      R().SetIndexArray32(indices);
      R().DrawRange(10, 19);
      R().SetIndexArray32(nullptr);
    }
    if (way == kPrimitives) R().DrawPrimitives(5, 10, 8);
    R().SetVertexArray(nullptr);
    EXPECT_EQ(ReadPixel(40, 5), (Rgb{255, 255, 255})) << way;
    EXPECT_EQ(ReadPixel(10, 5), (Rgb{0, 0, 0})) << way;
  }
  R().SetCulling(Renderer::CullingState());
}

// An index buffer over client memory that counts its bind calls.
class ClientIndexBuffer : public Renderer::IBufferObject {
 public:
  // wide selects 32-bit indices as reported by HasIndices32; data is returned as is for the draw
  // to read.
  ClientIndexBuffer(const void* data, bool wide) : m_data(data), m_wide(wide) {}
  bool HasIndices32() const override { return m_wide; }
  void Bind() override { ++binds; }
  void Unbind() override { ++unbinds; }
  const void* GetIndexData() const override { return m_data; }
  // Counted so the test can check that SetIndexBuffer binds once and SetIndexBuffer(nullptr)
  // unbinds once.
  int binds = 0;
  int unbinds = 0;

 private:
  const void* m_data;
  bool m_wide;
};

TEST_F(OGLRenderer, DrawIndexedPrimitivesReadsFromTheIndexBuffer) {
  // Two quads as triangle pairs: indices 0..5 cover x 0..20, 6..11 cover
  // x 30..50.
  static const float positions[24] = {0, 0, 0, 20, 0, 0, 20, 10, 0, 0, 10, 0,
                                      30, 0, 0, 50, 0, 0, 50, 10, 0, 30, 10, 0};
  static const uint16_t narrow[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
  static const uint32_t wide[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
  R().SetCurrentColor(Math::Color(1, 1, 1, 1));
  const struct {
    const char* name;
    const void* indices;
    bool wide;
    int type;
    bool drawsRight;
  } table[] = {{"16-bit", narrow, false, 4, true},
               {"32-bit", wide, true, 4, true},
               {"type 3", wide, true, 3, false}};
  // DrawIndexedPrimitives(type, 6, 2) starts at index 6, so type 4 draws the two triangles from
  // indices 6..11, which form the right quad only. Type 3 draws nothing, whichever index width is
  // used.
  for (const auto& c : table) {
    Core::Pointer<ClientIndexBuffer> buffer(new ClientIndexBuffer(c.indices, c.wide));
    R().ClearAll(kBlack, 1.0f, 0);
    R().SetVertexArray(positions);
    R().SetIndexBuffer(Core::Pointer<Renderer::IBufferObject>(buffer.Get()));
    EXPECT_EQ(buffer->binds, 1) << c.name;
    R().DrawIndexedPrimitives(c.type, 6, 2);
    R().SetIndexBuffer(nullptr);
    EXPECT_EQ(buffer->unbinds, 1) << c.name;
    R().SetVertexArray(nullptr);
    EXPECT_EQ(ReadPixel(40, 5), (c.drawsRight ? Rgb{255, 255, 255} : Rgb{0, 0, 0})) << c.name;
    EXPECT_EQ(ReadPixel(10, 5), (Rgb{0, 0, 0})) << c.name;
  }
  // A device index buffer: its data address is an offset into the bound
  // buffer, starting at null.
  class DeviceIndexBuffer : public Renderer::IBufferObject {
   public:
    explicit DeviceIndexBuffer(const uint16_t* indices) {
      // The indices are uploaded once and the binding is cleared, so only the renderer's call to
      // Bind makes them current for the draw.
      glGenBuffers(1, &m_name);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_name);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, 12 * sizeof(uint16_t), indices, GL_STATIC_DRAW);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    ~DeviceIndexBuffer() override { glDeleteBuffers(1, &m_name); }
    bool HasIndices32() const override { return false; }
    void Bind() override { glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_name); }
    void Unbind() override { glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0); }
    const void* GetIndexData() const override { return nullptr; }

   private:
    GLuint m_name = 0;
  };
  R().ClearAll(kBlack, 1.0f, 0);
  R().SetVertexArray(positions);
  // The renderer holds the only reference here, so setting the buffer to null also destroys it and
  // deletes its GL name.
  R().SetIndexBuffer(Core::Pointer<Renderer::IBufferObject>(new DeviceIndexBuffer(narrow)));
  R().DrawIndexedPrimitives(4, 6, 2);
  R().SetIndexBuffer(nullptr);
  R().SetVertexArray(nullptr);
  EXPECT_EQ(ReadPixel(40, 5), (Rgb{255, 255, 255}));
  EXPECT_EQ(ReadPixel(10, 5), (Rgb{0, 0, 0}));

  // Without an index buffer nothing is drawn.
  R().SetVertexArray(positions);
  R().DrawIndexedPrimitives(4, 0, 4);
  R().SetVertexArray(nullptr);
  EXPECT_EQ(ReadPixel(10, 5), (Rgb{0, 0, 0}));
}

// Every state kind's value as the renderer reports it, for comparing.
struct Snapshot {
  // States read back through the renderer's getters.
  Renderer::DepthBufferState depth;
  Renderer::AlphaBlendingState blending;
  Renderer::AlphaTestingState alphaTest;
  Renderer::LightingState lighting;
  Renderer::CullingState culling;
  Renderer::TextureUnit0State unit0;
  Math::Color color;
  // Flags read straight from the device, so the comparison covers what OpenGL holds as well as
  // what the renderer reports.
  GLboolean blend, alpha, cull, depthTest, depthMask;

  explicit Snapshot(Renderer::IRenderer& r) {
    r.GetDepthBuffer(depth);
    r.GetAlphaBlending(blending);
    r.GetAlphaTesting(alphaTest);
    r.GetLighting(lighting);
    r.GetCulling(culling);
    r.GetTextureUnit0(unit0);
    color = r.GetCurrentColor();
    blend = glIsEnabled(GL_BLEND);
    alpha = glIsEnabled(GL_ALPHA_TEST);
    cull = glIsEnabled(GL_CULL_FACE);
    depthTest = glIsEnabled(GL_DEPTH_TEST);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
  }

  // Compares a chosen set of fields and device flags, tagging each failure with the effect's name.
  void ExpectEqual(const Snapshot& o, const char* name) const {
    EXPECT_EQ(depth.compareFunction, o.depth.compareFunction) << name;
    EXPECT_EQ(depth.testEnabled, o.depth.testEnabled) << name;
    EXPECT_EQ(depth.writeEnabled, o.depth.writeEnabled) << name;
    EXPECT_EQ(blending.enabled, o.blending.enabled) << name;
    EXPECT_EQ(blending.source, o.blending.source) << name;
    EXPECT_EQ(alphaTest.enabled, o.alphaTest.enabled) << name;
    EXPECT_EQ(alphaTest.compareFunction, o.alphaTest.compareFunction) << name;
    EXPECT_EQ(lighting.enabled, o.lighting.enabled) << name;
    EXPECT_EQ(culling.enabled, o.culling.enabled) << name;
    EXPECT_EQ(unit0.enabled, o.unit0.enabled) << name;
    EXPECT_EQ(unit0.mode, o.unit0.mode) << name;
    EXPECT_EQ(color, o.color) << name;
    EXPECT_EQ(blend, o.blend) << name;
    EXPECT_EQ(alpha, o.alpha) << name;
    EXPECT_EQ(cull, o.cull) << name;
    EXPECT_EQ(depthTest, o.depthTest) << name;
    EXPECT_EQ(depthMask, o.depthMask) << name;
  }
};

// For each standard effect, Begin, Apply of pass 0 and End must bring every captured value back to
// what it was before Begin. This relies on the restore states built when the factory compiled the
// technique.
TEST_F(OGLRenderer, EffectBeginApplyEndRestoresEveryState) {
  // Start from values that differ from what the effects set.
  R().SetCurrentColor(Math::Color(0.5f, 0.25f, 0.0f, 1.0f));
  Renderer::CullingState culling;
  culling.enabled = true;
  R().SetCulling(culling);
  Renderer::DepthBufferState depth;
  R().SetDepthBuffer(depth);

  const struct {
    const char* name;
    Core::Pointer<Renderer::Effect> (*factory)();
  } table[] = {{"debug", Renderer::CreateDebugEffect},         {"text", Renderer::CreateTextEffect},
               {"screen text", Renderer::CreateScreenTextEffect}, {"screen object", Renderer::CreateScreenObjectEffect},
               {"sprite", Renderer::CreateSpriteEffect},       {"particle", Renderer::CreateParticleEffect},
               {"line", Renderer::CreateLineEffect},           {"point", Renderer::CreatePointEffect}};
  for (const auto& c : table) {
    Core::Pointer<Renderer::Effect> effect = c.factory();
    const Snapshot before(R());
    effect->GetTechnique(0)->Begin();
    effect->GetTechnique(0)->GetPass(0)->Apply();
    // Preset to GL_TRUE, so the expectation cannot pass just because the query left the variable
    // untouched.
    GLboolean mask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_EQ(mask, GL_FALSE) << c.name;  // no standard effect writes depth
    effect->GetTechnique(0)->End();
    Snapshot(R()).ExpectEqual(before, c.name);
  }
}

// The screen object pass holds only unit 0 and depth states. Blending and alpha testing set
// beforehand must therefore survive Apply unchanged, and the test resets them itself after End.
TEST_F(OGLRenderer, ScreenObjectEffectLeavesBlendingAlone) {
  Renderer::AlphaBlendingState blending;
  blending.enabled = true;
  blending.source = 1;
  blending.destination = 1;
  R().SetAlphaBlending(blending);
  Renderer::AlphaTestingState alphaTest;
  alphaTest.enabled = true;
  alphaTest.compareFunction = 4;
  R().SetAlphaTesting(alphaTest);
  Core::Pointer<Renderer::Effect> effect = Renderer::CreateScreenObjectEffect();
  effect->GetTechnique(0)->Begin();
  effect->GetTechnique(0)->GetPass(0)->Apply();
  Renderer::AlphaBlendingState during;
  R().GetAlphaBlending(during);
  EXPECT_TRUE(during.enabled);
  EXPECT_EQ(during.source, 1);
  Renderer::AlphaTestingState testDuring;
  R().GetAlphaTesting(testDuring);
  EXPECT_TRUE(testDuring.enabled);
  EXPECT_EQ(testDuring.compareFunction, 4);
  EXPECT_EQ(glIsEnabled(GL_ALPHA_TEST), GL_TRUE);
  effect->GetTechnique(0)->End();
  R().SetAlphaBlending(Renderer::AlphaBlendingState());
  R().SetAlphaTesting(Renderer::AlphaTestingState());
}

// Starts from the default blending state. After UpdateStates the particle pass applies source and
// destination 1, which the device shows as GL_ONE. End brings back the default blending state,
// which is off with GL_SRC_ALPHA.
TEST_F(OGLRenderer, ParticleBlendFactorsReachTheDeviceAndAreUndone) {
  R().SetAlphaBlending(Renderer::AlphaBlendingState());
  Core::Pointer<Renderer::Effect> effect = Renderer::CreateParticleEffect();
  auto* particle = static_cast<Renderer::ParticleEffect*>(effect.Get());
  particle->blendSource = 1;
  particle->blendDestination = 1;
  particle->UpdateStates();
  effect->GetTechnique(0)->Begin();
  effect->GetTechnique(0)->GetPass(0)->Apply();
  GLint source = 0, destination = 0;
  glGetIntegerv(GL_BLEND_SRC, &source);
  glGetIntegerv(GL_BLEND_DST, &destination);
  EXPECT_EQ(source, GL_ONE);
  EXPECT_EQ(destination, GL_ONE);
  EXPECT_EQ(glIsEnabled(GL_BLEND), GL_TRUE);
  effect->GetTechnique(0)->End();
  glGetIntegerv(GL_BLEND_SRC, &source);
  EXPECT_EQ(source, GL_SRC_ALPHA);
  EXPECT_EQ(glIsEnabled(GL_BLEND), GL_FALSE);
}

// Compile is never called, so the technique has no restore states and End leaves the pass's
// blending turned on.
TEST_F(OGLRenderer, UncompiledTechniqueRestoresNothing) {
  Core::Pointer<Renderer::Pass> pass(new Renderer::Pass());
  auto* blending = new Renderer::AlphaBlendingState();
  blending->enabled = true;
  pass->AddState(Core::Pointer<Renderer::State>(blending));
  Core::Pointer<Renderer::Technique> technique(new Renderer::Technique());
  technique->AddPass(pass);
  R().SetAlphaBlending(Renderer::AlphaBlendingState());
  technique->Begin();
  pass->Apply();
  technique->End();
  Renderer::AlphaBlendingState after;
  R().GetAlphaBlending(after);
  EXPECT_TRUE(after.enabled);
  R().SetAlphaBlending(Renderer::AlphaBlendingState());
}

// Setters store values as given even when the device gets something else. Stencil compareFunction
// 8 reaches the device as GL_NEVER and blend source 11 as GL_ZERO, while the getters still return
// 8 and 11.
TEST_F(OGLRenderer, GettersReturnWhatTheSettersStored) {
  Renderer::StencilBufferState stencil;
  stencil.enabled = true;
  stencil.failOperation = 6;  // out of the table: applied as keep, stored as given
  stencil.compareFunction = 8;
  stencil.reference = 3;
  R().SetStencilBuffer(stencil);
  Renderer::StencilBufferState got;
  R().GetStencilBuffer(got);
  EXPECT_TRUE(got.enabled);
  EXPECT_EQ(got.failOperation, 6);
  EXPECT_EQ(got.compareFunction, 8);
  EXPECT_EQ(got.reference, 3);
  EXPECT_EQ(glIsEnabled(GL_STENCIL_TEST), GL_TRUE);
  GLint value = 0;
  glGetIntegerv(GL_STENCIL_FAIL, &value);
  EXPECT_EQ(value, GL_KEEP);
  glGetIntegerv(GL_STENCIL_FUNC, &value);
  EXPECT_EQ(value, GL_NEVER);
  R().SetStencilBuffer(Renderer::StencilBufferState());

  Renderer::AlphaBlendingState blending;
  blending.source = 11;
  blending.enabled = true;
  R().SetAlphaBlending(blending);
  glGetIntegerv(GL_BLEND_SRC, &value);
  EXPECT_EQ(value, GL_ZERO);
  Renderer::AlphaBlendingState blendingBack;
  R().GetAlphaBlending(blendingBack);
  EXPECT_EQ(blendingBack.source, 11);
  R().SetAlphaBlending(Renderer::AlphaBlendingState());
  // A fresh blending state leaves blending off with alpha factors.
  EXPECT_EQ(glIsEnabled(GL_BLEND), GL_FALSE);
  glGetIntegerv(GL_BLEND_SRC, &value);
  EXPECT_EQ(value, GL_SRC_ALPHA);
  glGetIntegerv(GL_BLEND_DST, &value);
  EXPECT_EQ(value, GL_ONE_MINUS_SRC_ALPHA);

  // fogBack starts with different values in every checked field. GetFog must overwrite all of
  // them, including enabled, with what was set.
  Renderer::FogState fog(1, Math::Color(1, 0, 0, 1), 2.0f, 9.0f, 0.5f, false);
  R().SetFog(fog);
  Renderer::FogState fogBack(0, Math::Color(), 0, 0, 0, true);
  R().GetFog(fogBack);
  EXPECT_EQ(fogBack.mode, 1);
  EXPECT_EQ(fogBack.color, Math::Color(1, 0, 0, 1));
  EXPECT_EQ(fogBack.end, 9.0f);
  EXPECT_FALSE(fogBack.enabled);

  R().EnableLineStipple(true);
  R().SetLineStipplePattern(0x0F0F);
  R().SetLineStippleFactor(3);
  EXPECT_TRUE(R().IsLineStippleEnabled());
  EXPECT_EQ(R().GetLineStipplePattern(), 0x0F0F);
  EXPECT_EQ(R().GetLineStippleFactor(), 3);
  R().EnableLineStipple(false);

  // This renderer reports a single-pass feature set that is not programmable and has no hardware
  // buffers.
  const Renderer::FeatureSet features = R().GetFeatureSet();
  EXPECT_FALSE(features.programmable);
  EXPECT_EQ(features.passes, 1);
  EXPECT_FALSE(features.hardwareBuffers);
}

// Capture reads the renderer's scissor and Apply writes it back, so the pair leaves x 3, width 17
// and enabled off as they were.
TEST_F(OGLRenderer, CaptureThenApplyChangesNothing) {
  Renderer::ScissorState scissor;
  scissor.x = 3;
  scissor.width = 17;
  R().SetScissor(scissor);
  Renderer::ScissorState captured;
  captured.Capture(R());
  captured.Apply(R());
  Renderer::ScissorState after;
  R().GetScissor(after);
  EXPECT_EQ(after.x, 3);
  EXPECT_EQ(after.width, 17);
  EXPECT_FALSE(after.enabled);
  R().SetScissor(Renderer::ScissorState());
}

// With unit 3 empty, no texture enable reaches the device. The getter still returns the unit state
// exactly as it was set.
TEST_F(OGLRenderer, TextureUnitWithoutATextureSendsNothingButIsStored) {
  R().SetTexture(3, nullptr);
  Renderer::TextureUnit3State unit;
  unit.mode = 0;
  unit.filter = 1;
  unit.enabled = true;
  R().SetTextureUnit3(unit);
  Renderer::TextureUnit3State got;
  R().GetTextureUnit3(got);
  EXPECT_EQ(got.mode, 0);
  EXPECT_EQ(got.filter, 1);
  EXPECT_TRUE(got.enabled);
  EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_FALSE);
  Renderer::TextureUnit3State off;
  R().SetTextureUnit3(off);
}

// Filter 1 selects linear and filter 0 nearest. A texture made with mipmaps gets the mipmap form
// of each as its minification filter, read here from the texture bound after SetTexture(0, t).
TEST_F(OGLRenderer, MipmappedTexturesGetMipmappedMinification) {
  std::string path = RendererTest::WritePng("mips.png", 8, 8, RendererTest::Solid(8, 8, 10, 20, 30, 255));
  const struct {
    const char* name;
    bool mipmaps;
    int filter;
    GLint minification;
  } table[] = {{"mips.png", true, 1, GL_LINEAR_MIPMAP_LINEAR},
               {"plain.png", false, 1, GL_LINEAR},
               {"mips.png", true, 0, GL_NEAREST_MIPMAP_NEAREST},
               {"plain.png", false, 0, GL_NEAREST}};
  // Both files hold the same 8 x 8 colour; only the mipmaps flag passed to CreateTexture differs
  // between cases.
  RendererTest::WritePng("plain.png", 8, 8, RendererTest::Solid(8, 8, 10, 20, 30, 255));
  for (const auto& c : table) {
    Core::Pointer<Renderer::ITexture> t = Renderer::CreateTexture(RendererTest::TempPath(c.name).c_str(), c.mipmaps);
    ASSERT_EQ(t->HasMipmaps(), c.mipmaps);
    R().SetTexture(0, t);
    Renderer::TextureUnit0State unit;
    unit.filter = c.filter;
    R().SetTextureUnit0(unit);
    GLint min = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min);
    EXPECT_EQ(min, c.minification) << c.name << " filter " << c.filter;
    R().SetTexture(0, nullptr);
  }
  (void)path;
}

// A null light turns light 2 off. Its position keeps z 1 and w 0, and its ambient keeps red 0 and
// alpha 1.
TEST_F(OGLRenderer, LightsReachTheDevice) {
  float position[4];
  R().SetLight(2, nullptr);
  glGetLightfv(GL_LIGHT2, GL_POSITION, position);
  EXPECT_EQ(glIsEnabled(GL_LIGHT2), GL_FALSE);
  EXPECT_EQ(position[2], 1.0f);
  EXPECT_EQ(position[3], 0.0f);
  float ambient[4];
  glGetLightfv(GL_LIGHT2, GL_AMBIENT, ambient);
  EXPECT_EQ(ambient[3], 1.0f);
  EXPECT_EQ(ambient[0], 0.0f);

  // The view matrix is still the fixture's identity. A directional light facing (0, 0, -1)
  // therefore reaches the device as a position with z 1 and w 0, opposite its direction, and
  // GL_LIGHT1 is enabled. GetLight returns the same object.
  Core::Pointer<Renderer::DirectionalLight> light(new Renderer::DirectionalLight());
  light->direction = Math::Vector3D(0, 0, -1);
  light->enabled = true;
  R().SetLight(1, Core::Pointer<Renderer::Light>(light.Get()));
  glGetLightfv(GL_LIGHT1, GL_POSITION, position);
  EXPECT_EQ(position[0], 0.0f);
  EXPECT_EQ(position[2], 1.0f);
  EXPECT_EQ(position[3], 0.0f);
  EXPECT_EQ(glIsEnabled(GL_LIGHT1), GL_TRUE);
  EXPECT_EQ(R().GetLight(1).Get(), light.Get());
  R().SetLight(1, nullptr);
  // Outside 0..7: nothing stored.
  R().SetLight(8, Core::Pointer<Renderer::Light>(light.Get()));
  EXPECT_FALSE(R().GetLight(8));
}

// The modelview is view times world, so the translations add: x is 5 + 1 = 6, and y is 6 from
// world alone.
TEST_F(OGLRenderer, MatricesAndProjection) {
  Math::Matrix4 world = Math::Matrix4::Translation(5, 6, 0);
  Math::Matrix4 view = Math::Matrix4::Translation(1, 0, 0);
  R().SetWorldMatrix(world);
  R().SetViewMatrix(view);
  EXPECT_EQ(R().GetWorldMatrix(), world);
  EXPECT_EQ(R().GetViewMatrix(), view);
  float loaded[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, loaded);
  EXPECT_EQ(loaded[12], 6.0f);
  EXPECT_EQ(loaded[13], 6.0f);

  // With the fixture's orthographic projection and viewport both covering 62 x 40, window
  // coordinates equal world positions. The object origin projects to (6, 6), and Unproject brings
  // it back to (0, 0).
  Math::Vector3D window;
  ASSERT_TRUE(R().Project(window, Math::Vector3D(0, 0, 0)));
  EXPECT_NEAR(window.x, 6.0f, 1e-3);
  EXPECT_NEAR(window.y, 6.0f, 1e-3);
  Math::Vector3D object;
  ASSERT_TRUE(R().Unproject(object, window));
  EXPECT_NEAR(object.x, 0.0f, 1e-3);
  EXPECT_NEAR(object.y, 0.0f, 1e-3);

  // A singular projection cannot be unprojected; out stays untouched.
  Math::Matrix4 flat = Math::Matrix4::Scale(0, 0, 0);
  R().SetProjectionMatrix(flat);
  Math::Vector3D untouched(7, 8, 9);
  EXPECT_FALSE(R().Unproject(untouched, window));
  EXPECT_EQ(untouched.x, 7.0f);

  // Texture matrices are kept per unit. Unit 9 is refused and reads back as identity.
  R().SetTextureMatrix(2, world);
  EXPECT_EQ(R().GetTextureMatrix(2), world);
  R().SetTextureMatrix(2, Math::Matrix4());
  R().SetTextureMatrix(9, world);  // refused
  EXPECT_EQ(R().GetTextureMatrix(9), Math::Matrix4());
  R().SetTexture(0, nullptr);
}

// GetViewport reads the device, so 0.25..0.75 comes back as given. The last call also puts back
// the fixture's full viewport.
TEST_F(OGLRenderer, GetViewportReadsTheDeviceBack) {
  R().SetViewport(Renderer::ViewportRect(1, 2, 30, 20, 0.25f, 0.75f));
  Renderer::ViewportRect v = R().GetViewport();
  EXPECT_EQ(v.x, 1);
  EXPECT_EQ(v.y, 2);
  EXPECT_EQ(v.width, 30);
  EXPECT_EQ(v.height, 20);
  EXPECT_FLOAT_EQ(v.zNear, 0.25f);
  // Depth ranges are clamped to 0..1 by the device.
  R().SetViewport(Renderer::ViewportRect(0, 0, kWidth, kHeight, -1.0f, 2.0f));
  v = R().GetViewport();
  EXPECT_FLOAT_EQ(v.zNear, 0.0f);
  EXPECT_FLOAT_EQ(v.zFar, 1.0f);
}

// The flag says whether the sync is in effect: a window system that
// refuses the swap interval (Xvfb does) leaves it off.
TEST_F(OGLRenderer, VSyncFlagFollowsTheRequestWhereTheIntervalIsKept) {
  R().EnableVSync(true);
  EXPECT_EQ(R().IsVSyncEnabled(), R().HasSwapControl());
  EXPECT_EQ(R().GetDisplayParameters().verticalSync, R().IsVSyncEnabled());
  R().EnableVSync(false);
  // Turning sync off clears both the flag and the display parameters, whatever the window system
  // supports.
  EXPECT_FALSE(R().IsVSyncEnabled());
  EXPECT_FALSE(R().GetDisplayParameters().verticalSync);
}

TEST_F(OGLRenderer, DrawSurfaceClipsAtTheLeftEdge) {
  // 100 x 4 surface whose column c has red = c.
  Core::Pointer<Renderer::Surface> surface(new Renderer::Surface(100, 4, 0));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 100; ++x) {
      // Four bytes per pixel in rows of 100 from y = 0, with red set to the column and alpha to
      // 255.
      uint8_t* p = surface->GetPixels() + (y * 100 + x) * 4;
      p[0] = static_cast<uint8_t>(x);
      p[3] = 255;
    }
  // Source columns 20..81 are visible when the surface starts at -20 in a
  // 62-pixel window; mirrored, they run backwards from the right edge.
  const struct {
    const char* name;
    int x;
    bool flip;
    int atColumn0;
    int atColumn61;
  } table[] = {{"left clipped", -20, false, 20, 81},
               {"left clipped, mirrored", -20, true, 81, 20},
               {"right clipped only", 0, false, 0, 61},
               {"right clipped only, mirrored", 0, true, 61, 0}};
  for (const auto& c : table) {
    R().ClearAll(kBlack, 1.0f, 0);
    // After the surface come destination x and y, source x and y, width and height, then the
    // horizontal and vertical mirror flags. This test uses the first flag; the next test uses the
    // second.
    R().DrawSurface(surface, c.x, 0, 0, 0, 100, 4, c.flip, false);
    Renderer::DepthBufferState before;
    R().GetDepthBuffer(before);
    // DrawSurface only queues the copy and RunRasterCommands draws it. The depth test and write
    // settings must be the same after the run as before it.
    R().RunRasterCommands();
    Renderer::DepthBufferState after;
    R().GetDepthBuffer(after);
    EXPECT_EQ(after.testEnabled, before.testEnabled) << c.name;
    EXPECT_EQ(after.writeEnabled, before.writeEnabled) << c.name;
    // At x = -20, window column 0 shows source column 20 and column 61 shows 20 + 61 = 81.
    // Mirrored, the two swap. At x = 0, column 61 shows source 61.
    EXPECT_EQ(ReadPixel(0, 1)[0], c.atColumn0) << c.name;
    EXPECT_EQ(ReadPixel(61, 1)[0], c.atColumn61) << c.name;
    EXPECT_EQ(ReadPixel(0, 5), (Rgb{0, 0, 0})) << c.name;  // above the surface
  }
}

TEST_F(OGLRenderer, DrawSurfaceClipsAtTheBottomEdge) {
  // 4 x 10 surface whose row r (bottom first) has green = 10 * r.
  Core::Pointer<Renderer::Surface> surface(new Renderer::Surface(4, 10, 0));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 4; ++x) {
      uint8_t* p = surface->GetPixels() + (y * 4 + x) * 4;
      p[1] = static_cast<uint8_t>(10 * y);
      p[3] = 255;
    }
  // Placed at y = -3: rows 3..9 show in window rows 0..6; mirrored, row 9
  // comes first.
  const struct {
    const char* name;
    bool flip;
    int atRow0;
    int atRow6;
  } table[] = {{"bottom clipped", false, 30, 90}, {"bottom clipped, mirrored", true, 90, 30}};
  for (const auto& c : table) {
    R().ClearAll(kBlack, 1.0f, 0);
    // At y = -3, window row 0 shows source row 3 (green 30) and row 6 shows row 9 (green 90). Row
    // 7 lies above the surface's top, since -3 + 10 = 7.
    R().DrawSurface(surface, 5, -3, 0, 0, 4, 10, false, c.flip);
    R().RunRasterCommands();
    EXPECT_EQ(ReadPixel(6, 0)[1], c.atRow0) << c.name;
    EXPECT_EQ(ReadPixel(6, 6)[1], c.atRow6) << c.name;
    EXPECT_EQ(ReadPixel(6, 7), (Rgb{0, 0, 0})) << c.name;
  }
}

// Present with nothing queued must leave the modelview at the world translation and its stack
// depth at 1.
TEST_F(OGLRenderer, PresentWithAnEmptyQueueLeavesMatricesAlone) {
  Math::Matrix4 world = Math::Matrix4::Translation(2, 3, 0);
  R().SetWorldMatrix(world);
  R().Present();
  float loaded[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, loaded);
  EXPECT_EQ(loaded[12], 2.0f);
  GLint depth = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
  EXPECT_EQ(depth, 1);
}

// Fixture alias for the texture tests, sharing the same window and renderer.
class Textures : public GLTest {};

// A 100 x 60 picture reports its own size. Without non-power-of-two support it is uploaded as 128
// x 64. Halving to 1 x 1 takes 7 levels from 100 x 60 (100, 50, 25, 12, 6, 3, 1) and 8 from 128 x
// 64 (128 down to 1).
TEST_F(Textures, DecodedImageKeepsItsSizeAndUploadsMipLevels) {
  std::string path = RendererTest::WritePng("hundred.png", 100, 60, RendererTest::Solid(100, 60, 9, 9, 9, 255));
  Core::Pointer<Renderer::ITexture> plain = Renderer::CreateTexture(path.c_str(), false);
  auto* gl = static_cast<Renderer::TextureOGL*>(plain.Get());
  EXPECT_EQ(plain->GetWidth(), 100);
  EXPECT_EQ(plain->GetHeight(), 60);
  EXPECT_EQ(plain->GetFormat(), 0);
  EXPECT_EQ(plain->GetTextureKind(), 1);
  const bool npot = R().IsExtensionSupported("GL_ARB_texture_non_power_of_two");
  EXPECT_EQ(gl->GetUploadedWidth(), npot ? 100 : 128);
  EXPECT_EQ(gl->GetUploadedHeight(), npot ? 60 : 64);
  EXPECT_EQ(gl->GetLevelCount(), 1);

  std::string mipPath = RendererTest::WritePng("hundred_mips.png", 100, 60, RendererTest::Solid(100, 60, 9, 9, 9, 255));
  Core::Pointer<Renderer::ITexture> mipped = Renderer::CreateTexture(mipPath.c_str(), true);
  EXPECT_EQ(static_cast<Renderer::TextureOGL*>(mipped.Get())->GetLevelCount(), npot ? 7 : 8);
  glBindTexture(GL_TEXTURE_2D, mipped->GetHandle());
  GLint w = 0, h = 0;
  const int last = npot ? 6 : 7;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, last, GL_TEXTURE_WIDTH, &w);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, last, GL_TEXTURE_HEIGHT, &h);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(h, 1);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
  EXPECT_EQ(w, npot ? 100 : 128);

  // The device learns the chain's length before the first level arrives;
  // otherwise it stores level 0 alone and then the chain again beside it.
  const struct {
    const Core::Pointer<Renderer::ITexture>& texture;
    int lastLevel;
  } chains[] = {{plain, 0}, {mipped, last}};
  // GL_TEXTURE_MAX_LEVEL must be the chain's last level: 0 for the plain texture, and 6 or 7 for
  // the mipmapped one.
  for (const auto& c : chains) {
    GLint maxLevel = -1;
    glBindTexture(GL_TEXTURE_2D, c.texture->GetHandle());
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &maxLevel);
    EXPECT_EQ(maxLevel, c.lastLevel);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
}

// Levels are built and sent one by one through a shared buffer; each must
// still hold the source scaled to its size alone, bled and bottom row first:
// nested sums (12 x 6), weighted scaling (7 x 5), and transparent pixels
// whose neighbours differ at every level.
TEST_F(Textures, EveryUploadedLevelIsTheSourceScaledAndConvertedAlone) {
  const struct {
    const char* name;
    int width, height;
  } pictures[] = {{"levels12x6.png", 12, 6}, {"levels7x5.png", 7, 5}};
  for (const auto& picture : pictures) {
    SCOPED_TRACE(picture.name);
    Renderer::DecodedImage source;
    source.width = picture.width;
    source.height = picture.height;
    for (int i = 0; i < picture.width * picture.height; ++i) {
      // Every third pixel is fully transparent and the rest get varied alpha and colour. This
      // makes the expected levels depend on how transparent pixels are treated.
      const uint8_t alpha = i % 3 == 0 ? 0 : static_cast<uint8_t>(i * 53 % 256);
      source.pixels.insert(source.pixels.end(), {static_cast<uint8_t>(i * 37 % 251), static_cast<uint8_t>(i * 91 % 253),
                                                 static_cast<uint8_t>(255 - i * 7 % 256), alpha});
    }
    // Made here, or made on the picture workers ahead of the texture: the
    // same levels either way.
    for (const bool ahead : {false, true}) {
      SCOPED_TRACE(ahead ? "made ahead" : "made here");
      const std::string path = RendererTest::WritePng(std::string(ahead ? "ahead_" : "") + picture.name, picture.width,
                                                      picture.height, source.pixels);
      if (ahead) Renderer::PicturePrefetch::StartForTextures({path}, true);
      Core::Pointer<Renderer::ITexture> texture = Renderer::CreateTexture(path.c_str(), true);
      // No prefetch work may be left pending once the texture exists.
      EXPECT_EQ(Renderer::PicturePrefetch::Pending(), 0u);
      auto* gl = static_cast<Renderer::TextureOGL*>(texture.Get());
      ASSERT_GT(gl->GetLevelCount(), 2);
      glBindTexture(GL_TEXTURE_2D, texture->GetHandle());
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      for (int level = 0; level < gl->GetLevelCount(); ++level) {
        SCOPED_TRACE(level);
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
        std::vector<uint8_t> uploaded(static_cast<size_t>(w) * h * 4);
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, uploaded.data());
        Renderer::DecodedImage scaled;
        // The expected level is the source resampled straight to that level's size and then
        // converted, not a level built from the one before it.
        Renderer::ResampleImage(source, w, h, scaled);
        std::vector<uint8_t> expected;
        Renderer::ConvertToSurfacePixels(scaled, expected);
        EXPECT_EQ(uploaded, expected);
      }
      glPixelStorei(GL_PACK_ALIGNMENT, 4);
      glBindTexture(GL_TEXTURE_2D, 0);
    }
  }
}

// Names match exactly, so player.png and PLAYER.PNG are two textures. A repeat request for a
// cached name returns the cached texture with its original mipmaps and ignores the new flag. Once
// the last holder lets go the cache no longer finds it, and a new load follows the flag.
TEST_F(Textures, CacheSharesByExactName) {
  auto px = RendererTest::Solid(4, 4, 1, 2, 3, 255);
  std::string lower = RendererTest::WritePng("player.png", 4, 4, px);
  std::string upper = RendererTest::WritePng("PLAYER.PNG", 4, 4, px);
  Core::Pointer<Renderer::ITexture> a = Renderer::CreateTexture(lower.c_str(), true);
  Core::Pointer<Renderer::ITexture> b = Renderer::CreateTexture(upper.c_str(), false);
  EXPECT_NE(a.Get(), b.Get());
  EXPECT_EQ(b->GetWidth(), 4);  // decoded, not the fallback
  Core::Pointer<Renderer::ITexture> again = Renderer::CreateTexture(lower.c_str(), false);
  EXPECT_EQ(again.Get(), a.Get());
  EXPECT_TRUE(again->HasMipmaps());
  EXPECT_EQ(Renderer::TextureCache::Get()->Find(lower.c_str()), a.Get());
  EXPECT_STREQ(a->GetName().c_str(), lower.c_str());

  // Once the last holder lets go the file is loaded again.
  a.Reset();
  again.Reset();
  EXPECT_EQ(Renderer::TextureCache::Get()->Find(lower.c_str()), nullptr);
  Core::Pointer<Renderer::ITexture> reloaded = Renderer::CreateTexture(lower.c_str(), false);
  EXPECT_FALSE(reloaded->HasMipmaps());
}

// What the hold keeps is found again instead of being loaded anew; what
// nobody asked for meanwhile goes once the hold is dropped.
TEST_F(Textures, HeldTexturesOutliveTheirUsersUntilTheHoldIsDropped) {
  auto px = RendererTest::Solid(4, 4, 7, 8, 9, 255);
  const std::string keptPath = RendererTest::WritePng("kept.png", 4, 4, px);
  const std::string droppedPath = RendererTest::WritePng("dropped.png", 4, 4, px);
  Core::Pointer<Renderer::ITexture> kept = Renderer::CreateTexture(keptPath.c_str(), true);
  Core::Pointer<Renderer::ITexture> dropped = Renderer::CreateTexture(droppedPath.c_str(), true);
  Renderer::ITexture* const keptObject = kept.Get();
  const unsigned int keptHandle = kept->GetHandle();
  // The hold keeps both textures alive after the test resets its own pointers.
  std::vector<Core::Pointer<Renderer::ITexture>> hold = Renderer::HoldLoadedTextures();
  kept.Reset();
  dropped.Reset();
  ASSERT_NE(Renderer::TextureCache::Get()->Find(droppedPath.c_str()), nullptr);
  // Asked again without mipmaps, the held texture comes back as the same object and GL name, still
  // mipmapped.
  kept = Renderer::CreateTexture(keptPath.c_str(), false);
  EXPECT_EQ(kept.Get(), keptObject);
  EXPECT_EQ(kept->GetHandle(), keptHandle);
  EXPECT_TRUE(kept->HasMipmaps());

  // Clearing the hold frees dropped.png, which nobody holds. kept.png, held again by kept, stays
  // in the cache with a live device name.
  hold.clear();
  EXPECT_EQ(Renderer::TextureCache::Get()->Find(droppedPath.c_str()), nullptr);
  EXPECT_EQ(Renderer::TextureCache::Get()->Find(keptPath.c_str()), keptObject);
  EXPECT_EQ(glIsTexture(kept->GetHandle()), GL_TRUE);
}

// A missing file gives a 256 x 256 fallback texture with a device name, for either ending, and the
// mipmaps flag is still followed.
TEST_F(Textures, MissingFileBecomesThePattern) {
  Core::Pointer<Renderer::ITexture> t = Renderer::CreateTexture("\\Resources\\nothing here.png", false);
  EXPECT_EQ(t->GetWidth(), 256);
  EXPECT_EQ(t->GetHeight(), 256);
  EXPECT_NE(t->GetHandle(), 0u);
  Core::Pointer<Renderer::ITexture> tga = Renderer::CreateTexture("\\Resources\\nothing here.tga", true);
  EXPECT_EQ(tga->GetWidth(), 256);
  EXPECT_TRUE(tga->HasMipmaps());
}

// A picture file that does not decode still gives a texture (the pattern),
// and its name is listed for the caller to report: decoded here, or by the
// picture workers ahead of the texture, with or without the level plan.
TEST_F(Textures, PicturesThatDoNotDecodeAreListedOnce) {
  const std::vector<uint8_t> whole = RendererTest::ReadBytes(
      RendererTest::WritePng("undecoded_whole.png", 16, 16, RendererTest::Solid(16, 16, 1, 2, 3, 255)));
  // The first half of a valid PNG's bytes makes a file with a picture ending that cannot decode.
  const std::vector<uint8_t> half(whole.begin(), whole.begin() + whole.size() / 2);
  enum Ahead { Here, Workers, WorkersWithPlan };
  const struct {
    const char* what;
    std::string file;
    Ahead ahead;
    bool listed;
  } cases[] = {
      {"a whole picture", RendererTest::WriteBytes("undecoded_fine.png", whole), Here, false},
      {"a picture cut to half", RendererTest::WriteBytes("undecoded_half.png", half), Here, true},
      {"cut to half, decoded ahead", RendererTest::WriteBytes("undecoded_ahead.png", half), Workers, true},
      {"cut to half, levels made ahead", RendererTest::WriteBytes("undecoded_planned.png", half), WorkersWithPlan,
       true},
      {"a picture that is missing", RendererTest::TempPath("undecoded_missing.jpg"), Here, true},
      {"not a picture's ending", RendererTest::WriteBytes("undecoded_raw.tga", half), Here, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Takes and discards any names left from earlier cases, so the check below sees only this
    // case.
    Renderer::TakeUndecodedPictures();
    if (c.ahead == Workers) Renderer::PicturePrefetch::Start({c.file});
    if (c.ahead == WorkersWithPlan) Renderer::PicturePrefetch::StartForTextures({c.file}, true);
    Core::Pointer<Renderer::ITexture> texture = Renderer::CreateTexture(c.file.c_str(), true);
    ASSERT_NE(texture.Get(), nullptr);
    EXPECT_EQ(Renderer::PicturePrefetch::Pending(), 0u);
    // The whole picture and the .tga with cut contents are not listed. Each cut or missing .png or
    // .jpg is listed exactly once.
    EXPECT_EQ(Renderer::TakeUndecodedPictures(), c.listed ? std::vector<std::string>{c.file} : std::vector<std::string>{});
    // Found again in the cache: not listed a second time.
    Core::Pointer<Renderer::ITexture> again = Renderer::CreateTexture(c.file.c_str(), true);
    EXPECT_TRUE(Renderer::TakeUndecodedPictures().empty());
  }
}

// After ReleaseHandle the handle reads 0. Destroying first must not delete the name again, because
// second may now own it, so second's name must still be a texture.
TEST_F(Textures, ReleasedNameIsNotDeletedAgain) {
  auto px = RendererTest::Solid(2, 2, 5, 5, 5, 255);
  Core::Pointer<Renderer::ITexture> first =
      Renderer::CreateTexture(RendererTest::WritePng("first.png", 2, 2, px).c_str(), false);
  const unsigned int name = first->GetHandle();
  first->ReleaseHandle();
  EXPECT_EQ(first->GetHandle(), 0u);
  // The device may hand the freed name to the next texture.
  Core::Pointer<Renderer::ITexture> second =
      Renderer::CreateTexture(RendererTest::WritePng("second.png", 2, 2, px).c_str(), false);
  first.Reset();
  EXPECT_EQ(glIsTexture(second->GetHandle()), GL_TRUE);
  (void)name;

  // Restore after release loads the file again under a working name.
  second->ReleaseHandle();
  // Restore loads the file again under a new live name, keeping its 2 x 2 size.
  second->Restore();
  EXPECT_EQ(glIsTexture(second->GetHandle()), GL_TRUE);
  EXPECT_EQ(second->GetWidth(), 2);
}

// The unit one past the device's count does not exist. The renderer stores the texture for that
// unit but binds it on unit 0 and leaves unit 0 active, while unit 1 keeps its own binding.
TEST_F(Textures, UnitsTheDeviceLacksLandOnUnitZero) {
  if (!R().HasMultitexture() || R().GetTextureUnitCount() < 2 || R().GetTextureUnitCount() > 30)
    GTEST_SKIP() << "needs between 2 and 30 texture units";
  auto px = RendererTest::Solid(2, 2, 5, 5, 5, 255);
  Core::Pointer<Renderer::ITexture> one =
      Renderer::CreateTexture(RendererTest::WritePng("unit_one.png", 2, 2, px).c_str(), false);
  Core::Pointer<Renderer::ITexture> beyond =
      Renderer::CreateTexture(RendererTest::WritePng("unit_beyond.png", 2, 2, px).c_str(), false);
  // One past the count, so the unit index is at most 31 given the skip condition above.
  const int missing = R().GetTextureUnitCount() + 1;
  R().SetTexture(1, one);
  R().SetTexture(missing, beyond);
  EXPECT_EQ(R().GetCurrentTextureUnit(), 0);
  EXPECT_EQ(R().GetTexture(missing).Get(), beyond.Get());
  EXPECT_EQ(R().GetTexture(1).Get(), one.Get());
  // Unit 1 still holds its own texture on the device.
  GLint active = 0, bound = 0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
  EXPECT_EQ(active, GL_TEXTURE0);
  glActiveTexture(GL_TEXTURE1);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<unsigned int>(bound), one->GetHandle());
  glActiveTexture(GL_TEXTURE0);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<unsigned int>(bound), beyond->GetHandle());

  R().SetTexture(1, nullptr);
  R().SetTexture(missing, nullptr);
}

TEST_F(Textures, SetTextureStoresPerUnitAndRefusesOutOfRange) {
  // The missing .bmp gives the fallback texture, which still has a device name to bind.
  Core::Pointer<Renderer::ITexture> t = Renderer::CreateTexture("\\missing.bmp", false);
  // Unit 2 stores the texture, and the binding queried afterwards on the active unit is its
  // handle. Clearing the unit stores null, and unit 32 is refused without storing.
  R().SetTexture(2, t);
  EXPECT_EQ(R().GetTexture(2).Get(), t.Get());
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<unsigned int>(bound), t->GetHandle());
  R().SetTexture(2, nullptr);
  EXPECT_FALSE(R().GetTexture(2));
  R().SetTexture(32, t);
  EXPECT_FALSE(R().GetTexture(32));
  R().SetTexture(0, nullptr);
}

}  // namespace
