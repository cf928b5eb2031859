/*
 * Implements the OpenGL renderer, whose constructor brings the display up in a fixed order because
 * each step reads what the previous one set. m_parameters is rewritten along the way so that it
 * reports what is in effect: the full-screen flag, the buffer bit depths and vertical sync all
 * fall back when the device refuses a request. Matrices and the viewport are kept as members for
 * the getters and for Project/Unproject, although GetViewport reads the device. Present draws the
 * queued raster commands in a pixel-space 2D projection and then swaps the buffers.
 */
#include "renderer/Internal_OGLRenderer.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <cstdio>
#include <cstdlib>

#include "pal/PAL_Window.h"
#include "renderer/Internal_TextureCache.h"
#include "renderer/Renderer_Adapter.h"
#include "renderer/Renderer_GLEntryPoints.h"

namespace Renderer {

Core::Pointer<OGLRenderer> OGLRenderer::Create(const DisplayParameters& parameters) {
  Core::Pointer<OGLRenderer> renderer(new OGLRenderer(parameters));
  SetCurrentRenderer(renderer.Get());
  return renderer;
}

// The material and fog members get their starting values here, and ApplyDefaultStates sends them
// to the device at the end of construction.
OGLRenderer::OGLRenderer(const DisplayParameters& parameters)
    : m_parameters(parameters),
      m_materialState(Math::Color(0.2f, 0.2f, 0.2f, 1.0f), Math::Color(0.8f, 0.8f, 0.8f, 1.0f),
                      Math::Color(0.0f, 0.0f, 0.0f, 1.0f), Math::Color(0.0f, 0.0f, 0.0f, 1.0f), 0.0f),
      m_fogState(0, Math::Color(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 100.0f, 0.0f, false) {
  // The error log is opened only when the diagnostics switch is on.
  if (GetDiagnosticsSwitch()) m_errorLog.Open();

  Adapter* adapter = m_adapter.Get();
  adapter->SetWindow(m_parameters.window);
  if (m_parameters.fullScreen) {
    adapter->SetRequestedMode(DisplayMode(m_parameters.width, m_parameters.height,
                                          m_parameters.colorBits, m_parameters.refreshRate));
    if (adapter->TestDisplayMode()) adapter->ApplyDisplayMode(true);
    // A mode that fails its test, or that the display then refuses, leaves
    // the renderer in the window: the flag must say what is on screen.
    if (!adapter->IsModeChanged()) m_parameters.fullScreen = false;
  }

  // The pixel format has to be chosen and set on the window before the context exists; whether
  // that worked is kept until CheckPixelFormat can compare it with what the new context reports.
  const bool formatSet = ChoosePixelFormat();
  CreateContext();
  CheckPixelFormat(formatSet);
  // The extension lists are read once the context is current, DetectCapabilities then searches
  // them, and SetVSync needs the swap-control result that DetectCapabilities stores, so these
  // calls must keep this order.
  FillExtensions();
  DetectCapabilities();
  SetVSync();

  // Fixed state that no setter changes: two-sided lighting, specular colour added after texturing,
  // best-quality hints, and smoothed lines and points.
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
  glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
  glHint(GL_FOG_HINT, GL_NICEST);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
  glEnable(GL_LINE_SMOOTH);
  glEnable(GL_POINT_SMOOTH);

  // Each matrix setter reloads the modelview as view times world, so after these two calls the
  // device holds the product of two default-constructed matrices.
  SetWorldMatrix(Math::Matrix4());
  SetViewMatrix(Math::Matrix4());
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  GLEntryPoints& ep = GetGLEntryPoints();
  // Unit 0 is made active so that the texture-matrix reset lands on it; m_multitexture is already
  // known because DetectCapabilities ran above.
  if (m_multitexture && ep.glActiveTextureARB != nullptr) ep.glActiveTextureARB(GL_TEXTURE0_ARB);
  m_textureMatrices[0] = Math::Matrix4();
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  if (m_multitexture && ep.glActiveTextureARB != nullptr) ep.glActiveTextureARB(GL_TEXTURE0_ARB);
  m_currentTextureUnit = 0;

  SetViewport(ViewportRect(0, 0, m_parameters.width, m_parameters.height, 0.0f, 1.0f));

  // The device starts from its own initial values; send the recorded
  // defaults so that what the getters report is what is in effect.
  ApplyDefaultStates();

  TextureCache::Create();
}

OGLRenderer::~OGLRenderer() {
  // The renderer is forgotten first, then the texture cache is destroyed and the bound textures
  // are released before the context is reset.
  ForgetRenderer(this);
  TextureCache::Destroy();
  for (auto& t : m_boundTextures) t.Reset();
  m_context.Reset();
  // Construction and ToggleFullScreen leave fullScreen true only when the mode really changed, so
  // the desktop mode is restored only when it was replaced.
  if (m_parameters.fullScreen) m_adapter->ApplyDisplayMode(false);
  m_adapter->SetWindow(nullptr);
  m_errorLog.Close();
  m_rasterCommands.clear();
  for (auto& l : m_lights) l.Reset();
  for (auto& b : m_vertexBuffers) b.Reset();
  m_indexBuffer.Reset();
}

bool OGLRenderer::ChoosePixelFormat() {
  PixelFormatDescription request;
  request.colorBits = m_parameters.colorBits;
  request.depthBits = m_parameters.depthBits;
  request.stencilBits = m_parameters.stencilBits;
  request.samples = m_parameters.samples;
  request.sampleBuffers = m_parameters.samples != 0;
  request.swapMethod = 1;
  const int format = m_adapter->ChoosePixelFormat(request);
  // An adapter result of 0 means no format was found; without a window, any nonzero format counts
  // as set, and otherwise the window must accept it.
  if (format == 0) return false;
  return m_parameters.window == nullptr || m_parameters.window->SetPixelFormat(format);
}

void OGLRenderer::CheckPixelFormat(bool formatSet) {
  const PixelFormatDescription got = m_context->DescribePixelFormat();
  // Colour bits are not compared. For example, asking for 24 depth bits and getting 16 fails this
  // test, prints both sets of values and leaves depthBits at 16.
  const bool met = got.depthBits >= m_parameters.depthBits && got.stencilBits >= m_parameters.stencilBits &&
                   got.samples >= m_parameters.samples;
  if (formatSet && met) return;
  // The window keeps a format it already had: say so, and let the display
  // parameters tell what the context has, as the full-screen flag does.
  std::fprintf(stderr,
               "Renderer::OGLRenderer: no pixel format with %d colour, %d depth and %d stencil bits and %d "
               "samples; the context has %d, %d, %d and %d\n",
               m_parameters.colorBits, m_parameters.depthBits, m_parameters.stencilBits, m_parameters.samples,
               got.colorBits, got.depthBits, got.stencilBits, got.samples);
  m_pixelFormatRefused = true;
  m_parameters.colorBits = got.colorBits;
  m_parameters.depthBits = got.depthBits;
  m_parameters.stencilBits = got.stencilBits;
  m_parameters.samples = got.samples;
}

void OGLRenderer::CreateContext() {
  m_context = Core::Pointer<RenderingContext>(new RenderingContext(m_parameters.window));
  // No later GL call can work without a valid current context, so the process exits with
  // EXIT_FAILURE instead of returning.
  if (!m_context->IsValid() || !m_context->MakeCurrent(nullptr)) {
    std::fprintf(stderr, "Renderer::OGLRenderer::CreateContext: no OpenGL context for the window\n");
    std::exit(EXIT_FAILURE);
  }
}

void OGLRenderer::FillGLExtensions() {
  m_glExtensions.clear();
  SplitExtensionString(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), m_glExtensions);
}

void OGLRenderer::FillGLUExtensions() {
  m_gluExtensions.clear();
  SplitExtensionString(reinterpret_cast<const char*>(gluGetString(GLU_EXTENSIONS)), m_gluExtensions);
}

void OGLRenderer::FillWGLExtensions() {
  m_wglExtensions = m_context->GetExtensions().wgl;
}

void OGLRenderer::FillExtensions() {
  FillGLExtensions();
  FillGLUExtensions();
  FillWGLExtensions();
  // With the diagnostics switch on, the vendor, renderer and version strings and all three
  // extension lists are written to a text file.
  if (GetDiagnosticsSwitch()) {
    WriteDiagnosticsFile(
        "\\OpenGL Information.txt",
        FormatOpenGLInformation(reinterpret_cast<const char*>(glGetString(GL_VENDOR)),
                                reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                                reinterpret_cast<const char*>(glGetString(GL_VERSION)), m_glExtensions,
                                reinterpret_cast<const char*>(gluGetString(GLU_VERSION)),
                                m_gluExtensions, m_wglExtensions));
  }
}

bool OGLRenderer::IsExtensionSupported(const char* name) const { return HasExtension(m_glExtensions, name); }

void OGLRenderer::DetectCapabilities() {
  GLEntryPoints& ep = GetGLEntryPoints();
  // Multitexturing needs the extension name and both entry points; if any of them is missing, a
  // single unit is assumed.
  if (IsExtensionSupported("GL_ARB_multitexture") && ep.glActiveTextureARB != nullptr &&
      ep.glClientActiveTextureARB != nullptr) {
    m_multitexture = true;
    GLint units = 1;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
    // A driver that reports 0 or a negative count still yields 1 unit.
    m_textureUnits = units < 1 ? 1 : units;
  } else {
    m_multitexture = false;
    m_textureUnits = 1;
  }
  // Swap control is whatever the window system lets the context set; no
  // extension name of this platform's GL list stands for it.
  m_swapControl = m_context->ProbeSwapControl();
}

void OGLRenderer::SetVSync() {
  // A sync the window system does not keep must not read as on.
  if (!m_swapControl) {
    m_parameters.verticalSync = false;
    return;
  }
  // Interval 1 waits for the vertical retrace and 0 does not; a failed set clears the flag so that
  // IsVSyncEnabled reports what is in effect.
  if (!m_context->SetSwapInterval(m_parameters.verticalSync ? 1 : 0)) m_parameters.verticalSync = false;
}

void OGLRenderer::ApplyDefaultStates() {
  // Each stored default goes back through its own setter in this order, so the device and the
  // members agree from the first frame.
  SetMaterial(m_materialState);
  SetNormalizeNormals(m_normalizeNormalsState);
  SetLighting(m_lightingState);
  SetLine(m_lineState);
  SetPoint(m_pointState);
  SetDithering(m_ditheringState);
  SetTriangleOffset(m_triangleOffsetState);
  SetStencilBuffer(m_stencilBufferState);
  SetDepthBuffer(m_depthBufferState);
  SetShading(m_shadingState);
  SetFilling(m_fillingState);
  SetFog(m_fogState);
  SetCulling(m_cullingState);
  SetAlphaTesting(m_alphaTestingState);
  SetAlphaBlending(m_alphaBlendingState);
  SetScissor(m_scissorState);
  SetColorMask(m_colorMaskState);
  SetCurrentColor(m_currentColor);
  // Texture units have no texture bound yet, so their setters send nothing.
}

// ---- presenting ------------------------------------------------------------

void OGLRenderer::RunRasterCommands() {
  if (m_rasterCommands.empty()) return;
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // Both matrix stacks are pushed so the scene's matrices come back afterwards; the orthographic
  // projection maps viewport pixels with the origin at the bottom left, e.g. 0 to 640 across a
  // 640-pixel-wide viewport.
  gluOrtho2D(0.0, m_viewport.width, 0.0, m_viewport.height);

  DepthBufferState saved;
  GetDepthBuffer(saved);
  DepthBufferState off;
  // Depth test and depth writes are turned off so the 2D draws are neither hidden by the scene's
  // depth nor written into it; compare function 1 is the one ConvertCompareFunction maps to
  // GL_LESS.
  off.compareFunction = 1;
  off.testEnabled = false;
  off.writeEnabled = false;
  SetDepthBuffer(off);

  // Commands may queue further commands; run only those queued now.
  std::vector<Core::Pointer<RasterCommand>> commands;
  // Swapping leaves the member queue empty, so commands added by Execute go into it and never into
  // the vector being iterated.
  commands.swap(m_rasterCommands);
  for (const Core::Pointer<RasterCommand>& command : commands) command->Execute(*this);

  SetDepthBuffer(saved);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

void OGLRenderer::Present() {
  RunRasterCommands();
  m_context->SwapBuffers();
}

void OGLRenderer::ToggleFullScreen() {
  Adapter* adapter = m_adapter.Get();
  PAL::Window* window = m_parameters.window;
  // When entering full screen, a failed mode test changes nothing except re-applying the swap
  // interval.
  if (!m_parameters.fullScreen) {
    adapter->SetRequestedMode(DisplayMode(m_parameters.width, m_parameters.height,
                                          m_parameters.colorBits, m_parameters.refreshRate));
    if (!adapter->TestDisplayMode()) {
      SetVSync();
      return;
    }
    glFinish();
    const bool wasVisible = window != nullptr && window->IsVisible();
    if (window != nullptr) {
      // The window position is saved so that leaving full screen can put it back, and the window
      // stays hidden during the switch.
      window->GetPosition(m_windowX, m_windowY);
      window->Show(false);
    }
    adapter->ApplyDisplayMode(true);
    // A refused mode restores the window's earlier visibility rather than forcing it visible.
    if (!adapter->IsModeChanged()) {
      // The display refused the mode: stay in the window as it was.
      if (window != nullptr) window->Show(wasVisible);
      SetVSync();
      return;
    }
    if (window != nullptr) {
      window->SetFrame(false);
      window->SetPosition(0, 0);
      window->SetClientSize(m_parameters.width, m_parameters.height);
      window->Show(true);
      window->SetTopMost(true);
    }
    m_parameters.fullScreen = true;
  } else {
    // Leaving full screen restores the desktop mode, the frame, the client size and the saved
    // position, and drops the top-most setting.
    glFinish();
    adapter->ApplyDisplayMode(false);
    if (window != nullptr) {
      window->SetFrame(true);
      window->SetClientSize(m_parameters.width, m_parameters.height);
      window->SetPosition(m_windowX, m_windowY);
      window->Show(true);
      window->SetTopMost(false);
    }
    m_parameters.fullScreen = false;
  }
  // Every path ends by re-applying vertical sync, which may clear the verticalSync flag.
  SetVSync();
}

void OGLRenderer::EnableVSync(bool enable) {
  // The request is stored first and SetVSync may then clear it, so IsVSyncEnabled returns what
  // took effect, e.g. false on a context without swap control.
  m_parameters.verticalSync = enable;
  SetVSync();
}

bool OGLRenderer::IsVSyncEnabled() const { return m_parameters.verticalSync; }

void OGLRenderer::SetDisplayParameters(const DisplayParameters& parameters) { m_parameters = parameters; }

DisplayParameters OGLRenderer::GetDisplayParameters() const { return m_parameters; }

FeatureSet OGLRenderer::GetFeatureSet() const { return FeatureSet(); }

// ---- viewport and matrices -----------------------------------------------

void OGLRenderer::SetViewport(const ViewportRect& viewport) {
  // The stored viewport feeds the projection that RunRasterCommands sets up and the mapping in
  // Project/Unproject; GetViewport reads the device instead.
  m_viewport = viewport;
  glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
  glDepthRange(viewport.zNear, viewport.zFar);
}

ViewportRect OGLRenderer::GetViewport() const {
  GLint v[4] = {0, 0, 0, 0};
  GLfloat range[2] = {0.0f, 1.0f};
  glGetIntegerv(GL_VIEWPORT, v);
  glGetFloatv(GL_DEPTH_RANGE, range);
  return ViewportRect(v[0], v[1], v[2], v[3], range[0], range[1]);
}

void OGLRenderer::LoadModelView() {
  m_modelViewMatrix = m_viewMatrix * m_worldMatrix;
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(m_modelViewMatrix.m);
}

void OGLRenderer::SetWorldMatrix(const Math::Matrix4& matrix) {
  m_worldMatrix = matrix;
  LoadModelView();
}

Math::Matrix4 OGLRenderer::GetWorldMatrix() const { return m_worldMatrix; }

void OGLRenderer::SetViewMatrix(const Math::Matrix4& matrix) {
  m_viewMatrix = matrix;
  LoadModelView();
}

Math::Matrix4 OGLRenderer::GetViewMatrix() const { return m_viewMatrix; }

void OGLRenderer::SetProjectionMatrix(const Math::Matrix4& matrix) {
  m_projectionMatrix = matrix;
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(matrix.m);
}

Math::Matrix4 OGLRenderer::GetProjectionMatrix() const { return m_projectionMatrix; }

void OGLRenderer::SetTextureMatrix(int unit, const Math::Matrix4& matrix) {
  // Units outside 0 to 7 are ignored; SelectTextureUnit runs before the switch to texture matrix
  // mode so that the load reaches that unit.
  if (unit < 0 || unit >= kTextureMatrices) return;
  SelectTextureUnit(unit);
  m_textureMatrices[unit] = matrix;
  glMatrixMode(GL_TEXTURE);
  glLoadMatrixf(matrix.m);
}

Math::Matrix4 OGLRenderer::GetTextureMatrix(int unit) const {
  if (unit < 0 || unit >= kTextureMatrices) return Math::Matrix4();
  return m_textureMatrices[unit];
}

namespace {
using GluMapping = GLint (*)(GLdouble, GLdouble, GLdouble, const GLdouble*, const GLdouble*, const GLint*,
                             GLdouble*, GLdouble*, GLdouble*);

// Runs gluProject or gluUnProject with the stored matrices widened to
// doubles; out is written only on success.
bool MapPoint(GluMapping mapping, const Math::Matrix4& modelView, const Math::Matrix4& projection,
              const ViewportRect& viewport, const Math::Vector3D& in, Math::Vector3D& out) {
  GLdouble model[16], project[16];
  for (int i = 0; i < 16; ++i) {
    model[i] = modelView.m[i];
    project[i] = projection.m[i];
  }
  const GLint rect[4] = {viewport.x, viewport.y, viewport.width, viewport.height};
  GLdouble x, y, z;
  // On failure, out is left untouched, so callers must check the result.
  if (mapping(in.x, in.y, in.z, model, project, rect, &x, &y, &z) != GL_TRUE) return false;
  out = Math::Vector3D(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
  return true;
}
}  // namespace

bool OGLRenderer::Project(Math::Vector3D& window, const Math::Vector3D& object) const {
  return MapPoint(gluProject, m_modelViewMatrix, m_projectionMatrix, m_viewport, object, window);
}

bool OGLRenderer::Unproject(Math::Vector3D& object, const Math::Vector3D& window) const {
  return MapPoint(gluUnProject, m_modelViewMatrix, m_projectionMatrix, m_viewport, window, object);
}

// ---- clears and read-back --------------------------------------------------

void OGLRenderer::ClearColor(const Math::Color& color) {
  glClearColor(color.r, color.g, color.b, color.a);
  glClear(GL_COLOR_BUFFER_BIT);
}

void OGLRenderer::ClearDepth(float depth) {
  glClearDepth(depth);
  glClear(GL_DEPTH_BUFFER_BIT);
}

void OGLRenderer::ClearStencil(int value) {
  glClearStencil(value);
  glClear(GL_STENCIL_BUFFER_BIT);
}

void OGLRenderer::ClearAll(const Math::Color& color, float depth, int stencil) {
  glClearColor(color.r, color.g, color.b, color.a);
  glClearDepth(depth);
  glClearStencil(stencil);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void OGLRenderer::ReadPixels(std::vector<uint8_t>& bytes) {
  // The size comes from the display parameters, not the viewport; negative sizes count as 0, which
  // gives an empty vector and no read.
  const int width = m_parameters.width > 0 ? m_parameters.width : 0;
  const int height = m_parameters.height > 0 ? m_parameters.height : 0;
  GLint alignment = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
  if (alignment < 1) alignment = 1;
  // Sized here from the pack alignment in force, so the read always fits.
  const size_t row = (static_cast<size_t>(width) * 3 + alignment - 1) / alignment * alignment;
  bytes.assign(row * height, 0);
  if (bytes.empty()) return;
  glReadBuffer(GL_BACK);
  // Rows come from the back buffer, bottom row first, at three bytes per pixel.
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bytes.data());
}

}  // namespace Renderer
