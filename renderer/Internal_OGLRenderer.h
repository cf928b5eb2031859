/*
 * Declares the OpenGL 1.x renderer behind IRenderer, together with the light parameters it sends
 * to a device light. The class keeps a member copy of each render state, matrix, binding and draw
 * setting, and ApplyDefaultStates resends these copies during construction. Fixed arrays, sized by
 * the four constants, hold the texture units, lights and vertex streams. The constructor is
 * private, so Create is the way to get an instance, and m_parameters follows what the device
 * accepted rather than what was asked for.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Core_Pointer.h"
#include "renderer/Renderer_Adapter.h"
#include "renderer/Renderer_Diagnostics.h"
#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_OpenGLExtensions.h"
#include "renderer/Renderer_RasterCommand.h"
#include "renderer/Renderer_RenderingContext.h"
#include "renderer/Renderer_AlphaBlendingState.h"
#include "renderer/Renderer_AlphaTestingState.h"
#include "renderer/Renderer_ColorMaskState.h"
#include "renderer/Renderer_CullingState.h"
#include "renderer/Renderer_DepthBufferState.h"
#include "renderer/Renderer_DitheringState.h"
#include "renderer/Renderer_FillingState.h"
#include "renderer/Renderer_FogState.h"
#include "renderer/Renderer_LightingState.h"
#include "renderer/Renderer_LineState.h"
#include "renderer/Renderer_MaterialState.h"
#include "renderer/Renderer_NormalizeNormalsState.h"
#include "renderer/Renderer_PointState.h"
#include "renderer/Renderer_ScissorState.h"
#include "renderer/Renderer_ShadingState.h"
#include "renderer/Renderer_StencilBufferState.h"
#include "renderer/Renderer_TexturingState.h"
#include "renderer/Renderer_TriangleOffsetState.h"

namespace Renderer {

// What the renderer sends to one device light.
struct LightParameters {
  int kind = 2;  // 0 point, 1 spot, 2 directional
  float ambient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  float diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  float specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  float position[3] = {0.0f, 0.0f, 0.0f};
  float direction[3] = {0.0f, 0.0f, -1.0f};
  float exponent = 0.0f;
  // In OpenGL, a cutoff of 180 turns spot shaping off, and attenuation of 1, 0, 0 gives no
  // fall-off with distance.
  float cutOff = 180.0f;
  float constantAttenuation = 1.0f;
  float linearAttenuation = 0.0f;
  float quadraticAttenuation = 0.0f;
  bool enabled = false;
};

// The renderer on OpenGL 1.x with GLU, drawing into a PAL window.
class OGLRenderer : public IRenderer {
 public:
  // Sizes m_boundTextures; the device may have fewer units, and DetectCapabilities stores its
  // count in m_textureUnits.
  static constexpr int kTextureUnits = 32;
  // Bounds SetTextureMatrix and GetTextureMatrix to units 0 to 7, with one matrix each.
  static constexpr int kTextureMatrices = 8;
  // kLights sizes m_lights and kVertexStreams sizes m_vertexBuffers.
  static constexpr int kLights = 8;
  static constexpr int kVertexStreams = 16;

  // Builds the renderer for parameters.window and makes it current.
  static Core::Pointer<OGLRenderer> Create(const DisplayParameters& parameters);
  // Destroys the texture cache, releases the bound textures and resets the context, then restores
  // the desktop mode if full screen is in effect.
  ~OGLRenderer() override;

  // Every Set method here has a matching Get for the same state type; ApplyDefaultStates pushes
  // the stored m_*State values through these setters, and RunRasterCommands saves and restores
  // depth state through the depth pair.
  void SetMaterial(const Material& state) override;
  void SetNormalizeNormals(const NormalizeNormalsState& state) override;
  void SetLighting(const LightingState& state) override;
  // Each of the eight texture units has its own state type and member, listed here from unit 7
  // down to 0; SetUnit stores, selects and applies a unit's state.
  void SetTextureUnit7(const TextureUnit7State& state) override;
  void SetTextureUnit6(const TextureUnit6State& state) override;
  void SetTextureUnit5(const TextureUnit5State& state) override;
  void SetTextureUnit4(const TextureUnit4State& state) override;
  void SetTextureUnit3(const TextureUnit3State& state) override;
  void SetTextureUnit2(const TextureUnit2State& state) override;
  void SetTextureUnit1(const TextureUnit1State& state) override;
  void SetTextureUnit0(const TextureUnit0State& state) override;
  void SetLine(const LineState& state) override;
  void SetPoint(const PointState& state) override;
  void SetDithering(const DitheringState& state) override;
  void SetTriangleOffset(const TriangleOffsetState& state) override;
  void SetStencilBuffer(const StencilBufferState& state) override;
  void SetDepthBuffer(const DepthBufferState& state) override;
  void SetShading(const ShadingState& state) override;
  void SetFilling(const FillingState& state) override;
  void SetFog(const FogState& state) override;
  void SetCulling(const CullingState& state) override;
  void SetAlphaTesting(const AlphaTestingState& state) override;
  void SetAlphaBlending(const AlphaBlendingState& state) override;
  void SetScissor(const ScissorState& state) override;
  void SetColorMask(const ColorMaskState& state) override;
  void GetMaterial(Material& state) const override;
  void GetNormalizeNormals(NormalizeNormalsState& state) const override;
  void GetLighting(LightingState& state) const override;
  void GetTextureUnit7(TextureUnit7State& state) const override;
  void GetTextureUnit6(TextureUnit6State& state) const override;
  void GetTextureUnit5(TextureUnit5State& state) const override;
  void GetTextureUnit4(TextureUnit4State& state) const override;
  void GetTextureUnit3(TextureUnit3State& state) const override;
  void GetTextureUnit2(TextureUnit2State& state) const override;
  void GetTextureUnit1(TextureUnit1State& state) const override;
  void GetTextureUnit0(TextureUnit0State& state) const override;
  void GetLine(LineState& state) const override;
  void GetPoint(PointState& state) const override;
  void GetDithering(DitheringState& state) const override;
  void GetTriangleOffset(TriangleOffsetState& state) const override;
  void GetStencilBuffer(StencilBufferState& state) const override;
  void GetDepthBuffer(DepthBufferState& state) const override;
  void GetShading(ShadingState& state) const override;
  void GetFilling(FillingState& state) const override;
  void GetFog(FogState& state) const override;
  void GetCulling(CullingState& state) const override;
  void GetAlphaTesting(AlphaTestingState& state) const override;
  void GetAlphaBlending(AlphaBlendingState& state) const override;
  void GetScissor(ScissorState& state) const override;
  void GetColorMask(ColorMaskState& state) const override;

  // Textures are held per unit in m_boundTextures; changes of the bound texture are counted in
  // m_textureChanges against kTextureChangesPerFlush.
  void SetTexture(int unit, const Core::Pointer<ITexture>& texture) override;
  Core::Pointer<ITexture> GetTexture(int unit) const override;
  void SetLight(int index, const Core::Pointer<Light>& light) override;
  Core::Pointer<Light> GetLight(int index) const override;
  void SetTextureGenerationPlane(const Math::Vector4D& plane) override;
  void SetCurrentColor(const Math::Color& color) override;
  Math::Color GetCurrentColor() const override;

  // Client arrays are kept as raw pointers, so the caller's memory has to outlive every draw that
  // uses it.
  void SetVertexArray(const void* positions) override;
  void SetNormalArray(const void* normals) override;
  void SetColorArray(const Math::Color* colors) override;
  void SetSecondaryColorArray(const Math::Color* colors) override;
  void SetTexCoordArray(int unit, const void* coordinates) override;
  void SetIndexArray32(const uint32_t* indices) override;
  void SetIndexArray16(const uint16_t* indices) override;

  // Type numbers follow ConvertPrimitiveType; the default stored type is 4, which it maps to
  // GL_TRIANGLES.
  void SetPrimitiveType(int type) override;
  int GetPrimitiveType() const override;
  void DrawRange(int first, int last) override;
  void Draw(int count) override;
  // VertexCountForPrimitives turns primitiveCount into a vertex count; type 3 or an unknown type
  // draws nothing.
  void DrawPrimitives(int type, int firstVertex, int primitiveCount) override;
  void DrawIndexedPrimitives(int type, int firstIndex, int primitiveCount) override;
  void SetVertexBuffer(int stream, const Core::Pointer<IBufferObject>& buffer) override;
  void SetIndexBuffer(const Core::Pointer<IBufferObject>& buffer) override;

  void DrawSurface(const Core::Pointer<Surface>& surface, int x, int y, int sourceX, int sourceY,
                   int width, int height, bool flipHorizontally, bool flipVertically) override;
  void DrawRect(float x1, float y1, float x2, float y2) override;

  void EnableLineStipple(bool enable) override;
  bool IsLineStippleEnabled() const override;
  void SetLineStipplePattern(uint16_t pattern) override;
  uint16_t GetLineStipplePattern() const override;
  void SetLineStippleFactor(int factor) override;
  int GetLineStippleFactor() const override;

  // Draws the queued raster commands, then swaps the buffers.
  void Present() override;
  void SetViewport(const ViewportRect& viewport) override;
  ViewportRect GetViewport() const override;
  void SetWorldMatrix(const Math::Matrix4& matrix) override;
  Math::Matrix4 GetWorldMatrix() const override;
  void SetViewMatrix(const Math::Matrix4& matrix) override;
  Math::Matrix4 GetViewMatrix() const override;
  void SetProjectionMatrix(const Math::Matrix4& matrix) override;
  Math::Matrix4 GetProjectionMatrix() const override;
  void SetTextureMatrix(int unit, const Math::Matrix4& matrix) override;
  Math::Matrix4 GetTextureMatrix(int unit) const override;
  // Both map through the cached modelview, projection and viewport and leave the output untouched
  // on failure.
  bool Project(Math::Vector3D& window, const Math::Vector3D& object) const override;
  bool Unproject(Math::Vector3D& object, const Math::Vector3D& window) const override;

  void ClearColor(const Math::Color& color) override;
  void ClearDepth(float depth) override;
  void ClearStencil(int value) override;
  void ClearAll(const Math::Color& color, float depth, int stencil) override;
  // Fills bytes with RGB rows of the display-parameter size, each row padded to the pack
  // alignment.
  void ReadPixels(std::vector<uint8_t>& bytes) override;

  // Stores the parameters only; nothing is applied to the device or the window.
  void SetDisplayParameters(const DisplayParameters& parameters) override;
  DisplayParameters GetDisplayParameters() const override;
  FeatureSet GetFeatureSet() const override;
  // Switches between the window and a full-screen mode of the parameter size; a refused mode
  // leaves the window as it was.
  void ToggleFullScreen() override;
  void EnableVSync(bool enable) override;
  // Reports whether vertical sync took effect, not only whether it was asked for.
  bool IsVSyncEnabled() const override;

  // Exact, case-sensitive search of the GL extension list.
  bool IsExtensionSupported(const char* name) const;
  // Filled once during construction; the contents change only through the Fill methods.
  const ExtensionList& GetGLExtensions() const { return m_glExtensions; }
  const ExtensionList& GetGLUExtensions() const { return m_gluExtensions; }
  const ExtensionList& GetWGLExtensions() const { return m_wglExtensions; }
  bool HasMultitexture() const { return m_multitexture; }
  int GetTextureUnitCount() const { return m_textureUnits; }
  // Set from what the context reports about swap-interval control; when it is false, vertical sync
  // always reads off.
  bool HasSwapControl() const { return m_swapControl; }
  // True when the context does not have the buffers asked for; the display
  // parameters then give the ones it has.
  bool IsPixelFormatRefused() const { return m_pixelFormatRefused; }
  const RenderingContext* GetRenderingContext() const { return m_context.Get(); }
  int GetCurrentTextureUnit() const { return m_currentTextureUnit; }

  // Draws a surface at once; runs inside Present's 2D projection.
  void DrawSurfaceNow(Surface* surface, int x, int y, int sourceX, int sourceY, int width,
                      int height, bool flipX, bool flipY);
  // Called by Present; it runs only the commands queued before it started.
  void RunRasterCommands();
  void ApplyLight(int index, const LightParameters& parameters);
  // Call after any change to verticalSync or to the context; it clears the flag whenever the
  // interval cannot be set.
  void SetVSync();

 private:
  // Private so that callers go through Create, which also makes the new renderer current.
  explicit OGLRenderer(const DisplayParameters& parameters);

  // False when the request was refused and the window keeps its format.
  bool ChoosePixelFormat();
  // Exits the process when no valid current context can be made.
  void CreateContext();
  // Reports a request the context does not meet.
  void CheckPixelFormat(bool formatSet);
  void FillExtensions();
  void FillGLExtensions();
  void FillGLUExtensions();
  void FillWGLExtensions();
  void DetectCapabilities();
  void ApplyDefaultStates();
  // Selects and activates the unit when the device has it, else unit 0.
  void SelectTextureUnit(int unit);
  void ApplyTextureUnit(const TexturingState& state);
  // Stores a unit's state, selects the unit and applies the state.
  template <class UnitState>
  void SetUnit(UnitState& current, const UnitState& state, int unit);
  void DrawStored();
  // Recomputes m_modelViewMatrix as view times world and loads it into GL.
  void LoadModelView();

  // Keeps the shared adapter (and its mode-changed flag) alive as long as
  // the renderer.
  AdapterHandle m_adapter;
  // Starts as the request and is overwritten with what took effect: fullScreen, verticalSync and
  // the colour, depth, stencil and sample counts.
  DisplayParameters m_parameters;
  bool m_multitexture = false;
  // At least 1, and above 1 only when multitexturing was detected.
  int m_textureUnits = 1;
  bool m_swapControl = false;
  bool m_pixelFormatRefused = false;
  Core::Pointer<ITexture> m_boundTextures[kTextureUnits];
  // Changes of the bound texture (unbinding aside), for SetTexture's flush.
  static constexpr unsigned kTextureChangesPerFlush = 16;
  unsigned m_lastTextureHandle = 0;
  unsigned m_textureChanges = 0;
  // World and view are kept apart so that either can change without the other; m_modelViewMatrix
  // caches their product for Project and Unproject.
  Math::Matrix4 m_worldMatrix;
  Math::Matrix4 m_viewMatrix;
  Math::Matrix4 m_modelViewMatrix;
  Math::Matrix4 m_projectionMatrix;
  Math::Matrix4 m_textureMatrices[kTextureMatrices];
  // The last viewport set; it drives the 2D projection of the raster commands and the point
  // mapping.
  ViewportRect m_viewport;
  int m_currentTextureUnit = 0;
  Core::Pointer<IBufferObject> m_vertexBuffers[kVertexStreams];
  Core::Pointer<IBufferObject> m_indexBuffer;
  const void* m_vertexArray = nullptr;
  const void* m_colorArray = nullptr;
  const void* m_secondaryColorArray = nullptr;
  const void* m_texCoordArray = nullptr;
  const void* m_normalArray = nullptr;
  const void* m_indexArray = nullptr;
  bool m_indices16 = false;
  int m_drawCount = 0;
  int m_drawFirst = 0;
  int m_drawLast = 0;
  int m_primitiveType = 4;
  // Opaque black, which ApplyDefaultStates sends to the device.
  Math::Color m_currentColor{0.0f, 0.0f, 0.0f, 1.0f};
  Core::Pointer<Light> m_lights[kLights];
  // Raster commands wait here until Present runs them; RunRasterCommands swaps the vector out
  // before executing them.
  std::vector<Core::Pointer<RasterCommand>> m_rasterCommands;
  Math::Vector4D m_textureGenerationPlane;

  // Stored copies of the render states; ApplyDefaultStates passes each one to its setter during
  // construction, so the device starts with these values.
  Material m_materialState;
  NormalizeNormalsState m_normalizeNormalsState;
  LightingState m_lightingState;
  LineState m_lineState;
  PointState m_pointState;
  DitheringState m_ditheringState;
  TriangleOffsetState m_triangleOffsetState;
  StencilBufferState m_stencilBufferState;
  DepthBufferState m_depthBufferState;
  ShadingState m_shadingState;
  FillingState m_fillingState;
  FogState m_fogState;
  CullingState m_cullingState;
  AlphaTestingState m_alphaTestingState;
  AlphaBlendingState m_alphaBlendingState;
  ScissorState m_scissorState;
  ColorMaskState m_colorMaskState;
  // Unit states are not sent at construction, since no texture is bound to any unit yet.
  TextureUnit0State m_textureUnit0State;
  TextureUnit1State m_textureUnit1State;
  TextureUnit2State m_textureUnit2State;
  TextureUnit3State m_textureUnit3State;
  TextureUnit4State m_textureUnit4State;
  TextureUnit5State m_textureUnit5State;
  TextureUnit6State m_textureUnit6State;
  TextureUnit7State m_textureUnit7State;

  // The window position saved on entering full screen and restored on leaving it.
  int m_windowX = 0;
  int m_windowY = 0;
  bool m_lineStipple = false;
  uint16_t m_lineStipplePattern = 0xAAAA;
  int m_lineStippleFactor = 1;
  // Filled by the Fill methods during construction; IsExtensionSupported searches only the GL
  // list.
  ExtensionList m_glExtensions;
  ExtensionList m_gluExtensions;
  ExtensionList m_wglExtensions;
  // Created by CreateContext and reset in the destructor after the bound textures are released.
  Core::Pointer<RenderingContext> m_context;
  // Opened only with the diagnostics switch, and closed in the destructor.
  ErrorLog m_errorLog;
};

}  // namespace Renderer
