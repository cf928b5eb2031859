#pragma once
#include <cstdint>
#include <vector>

#include "core/Core_Object.h"
#include "core/Core_Pointer.h"
#include "math/Math_Color.h"
#include "math/Math_Matrix4.h"
#include "math/Math_Vector3D.h"
#include "math/Math_Vector4D.h"
#include "renderer/Renderer_DisplayParameters.h"
#include "renderer/Renderer_FeatureSet.h"
#include "renderer/Renderer_IBufferObject.h"
#include "renderer/Renderer_ITexture.h"
#include "renderer/Renderer_Light.h"
#include "renderer/Renderer_Surface.h"
#include "renderer/Renderer_ViewportRect.h"

namespace Renderer {

class AlphaBlendingState;
class AlphaTestingState;
class ColorMaskState;
class CullingState;
class DepthBufferState;
class DitheringState;
class FillingState;
class FogState;
class LightingState;
class LineState;
class Material;
class NormalizeNormalsState;
class PointState;
class ScissorState;
class ShadingState;
class StencilBufferState;
class TextureUnit0State;
class TextureUnit1State;
class TextureUnit2State;
class TextureUnit3State;
class TextureUnit4State;
class TextureUnit5State;
class TextureUnit6State;
class TextureUnit7State;
class TriangleOffsetState;

// The device the engine draws through. Setters send the value to the device
// and remember it; getters return the remembered value (only GetViewport
// reads the device back).
class IRenderer : public Core::Object {
 public:
  // Render states (the texture units run from 7 down to 0).
  virtual void SetMaterial(const Material& state) = 0;
  virtual void SetNormalizeNormals(const NormalizeNormalsState& state) = 0;
  virtual void SetLighting(const LightingState& state) = 0;
  virtual void SetTextureUnit7(const TextureUnit7State& state) = 0;
  virtual void SetTextureUnit6(const TextureUnit6State& state) = 0;
  virtual void SetTextureUnit5(const TextureUnit5State& state) = 0;
  virtual void SetTextureUnit4(const TextureUnit4State& state) = 0;
  virtual void SetTextureUnit3(const TextureUnit3State& state) = 0;
  virtual void SetTextureUnit2(const TextureUnit2State& state) = 0;
  virtual void SetTextureUnit1(const TextureUnit1State& state) = 0;
  virtual void SetTextureUnit0(const TextureUnit0State& state) = 0;
  virtual void SetLine(const LineState& state) = 0;
  virtual void SetPoint(const PointState& state) = 0;
  virtual void SetDithering(const DitheringState& state) = 0;
  virtual void SetTriangleOffset(const TriangleOffsetState& state) = 0;
  virtual void SetStencilBuffer(const StencilBufferState& state) = 0;
  virtual void SetDepthBuffer(const DepthBufferState& state) = 0;
  virtual void SetShading(const ShadingState& state) = 0;
  virtual void SetFilling(const FillingState& state) = 0;
  virtual void SetFog(const FogState& state) = 0;
  virtual void SetCulling(const CullingState& state) = 0;
  virtual void SetAlphaTesting(const AlphaTestingState& state) = 0;
  virtual void SetAlphaBlending(const AlphaBlendingState& state) = 0;
  virtual void SetScissor(const ScissorState& state) = 0;
  virtual void SetColorMask(const ColorMaskState& state) = 0;
  virtual void GetMaterial(Material& state) const = 0;
  virtual void GetNormalizeNormals(NormalizeNormalsState& state) const = 0;
  virtual void GetLighting(LightingState& state) const = 0;
  virtual void GetTextureUnit7(TextureUnit7State& state) const = 0;
  virtual void GetTextureUnit6(TextureUnit6State& state) const = 0;
  virtual void GetTextureUnit5(TextureUnit5State& state) const = 0;
  virtual void GetTextureUnit4(TextureUnit4State& state) const = 0;
  virtual void GetTextureUnit3(TextureUnit3State& state) const = 0;
  virtual void GetTextureUnit2(TextureUnit2State& state) const = 0;
  virtual void GetTextureUnit1(TextureUnit1State& state) const = 0;
  virtual void GetTextureUnit0(TextureUnit0State& state) const = 0;
  virtual void GetLine(LineState& state) const = 0;
  virtual void GetPoint(PointState& state) const = 0;
  virtual void GetDithering(DitheringState& state) const = 0;
  virtual void GetTriangleOffset(TriangleOffsetState& state) const = 0;
  virtual void GetStencilBuffer(StencilBufferState& state) const = 0;
  virtual void GetDepthBuffer(DepthBufferState& state) const = 0;
  virtual void GetShading(ShadingState& state) const = 0;
  virtual void GetFilling(FillingState& state) const = 0;
  virtual void GetFog(FogState& state) const = 0;
  virtual void GetCulling(CullingState& state) const = 0;
  virtual void GetAlphaTesting(AlphaTestingState& state) const = 0;
  virtual void GetAlphaBlending(AlphaBlendingState& state) const = 0;
  virtual void GetScissor(ScissorState& state) const = 0;
  virtual void GetColorMask(ColorMaskState& state) const = 0;

  // Textures on units 0 to 31; other units are refused.
  virtual void SetTexture(int unit, const Core::Pointer<ITexture>& texture) = 0;
  virtual Core::Pointer<ITexture> GetTexture(int unit) const = 0;
  // Lights 0 to 7; a null light switches the device light off.
  virtual void SetLight(int index, const Core::Pointer<Light>& light) = 0;
  virtual Core::Pointer<Light> GetLight(int index) const = 0;
  virtual void SetTextureGenerationPlane(const Math::Vector4D& plane) = 0;
  virtual void SetCurrentColor(const Math::Color& color) = 0;
  virtual Math::Color GetCurrentColor() const = 0;

  // Client arrays; null switches the array off. Positions and normals are
  // three floats, colours Math::Color, texture coordinates two floats.
  virtual void SetVertexArray(const void* positions) = 0;
  virtual void SetNormalArray(const void* normals) = 0;
  virtual void SetColorArray(const Math::Color* colors) = 0;
  virtual void SetSecondaryColorArray(const Math::Color* colors) = 0;
  virtual void SetTexCoordArray(int unit, const void* coordinates) = 0;
  virtual void SetIndexArray32(const uint32_t* indices) = 0;
  virtual void SetIndexArray16(const uint16_t* indices) = 0;

  // Primitive types: 0 points, 1 lines, 2 line strip, 4 triangles,
  // 5 triangle strip, 6 triangle fan; 3 and others draw nothing.
  virtual void SetPrimitiveType(int type) = 0;
  virtual int GetPrimitiveType() const = 0;
  // Elements first to last inclusive, with the stored primitive type.
  virtual void DrawRange(int first, int last) = 0;
  virtual void Draw(int count) = 0;
  virtual void DrawPrimitives(int type, int firstVertex, int primitiveCount) = 0;
  virtual void DrawIndexedPrimitives(int type, int firstIndex, int primitiveCount) = 0;
  virtual void SetVertexBuffer(int stream, const Core::Pointer<IBufferObject>& buffer) = 0;
  virtual void SetIndexBuffer(const Core::Pointer<IBufferObject>& buffer) = 0;

  // Queued; drawn in window pixels when the frame is presented.
  virtual void DrawSurface(const Core::Pointer<Surface>& surface, int x, int y, int sourceX,
                           int sourceY, int width, int height, bool flipHorizontally,
                           bool flipVertically) = 0;
  virtual void DrawRect(float x1, float y1, float x2, float y2) = 0;

  virtual void EnableLineStipple(bool enable) = 0;
  virtual bool IsLineStippleEnabled() const = 0;
  virtual void SetLineStipplePattern(uint16_t pattern) = 0;
  virtual uint16_t GetLineStipplePattern() const = 0;
  virtual void SetLineStippleFactor(int factor) = 0;
  virtual int GetLineStippleFactor() const = 0;

  // Runs the queued raster commands and shows the back buffer.
  virtual void Present() = 0;
  virtual void SetViewport(const ViewportRect& viewport) = 0;
  virtual ViewportRect GetViewport() const = 0;
  virtual void SetWorldMatrix(const Math::Matrix4& matrix) = 0;
  virtual Math::Matrix4 GetWorldMatrix() const = 0;
  virtual void SetViewMatrix(const Math::Matrix4& matrix) = 0;
  virtual Math::Matrix4 GetViewMatrix() const = 0;
  virtual void SetProjectionMatrix(const Math::Matrix4& matrix) = 0;
  virtual Math::Matrix4 GetProjectionMatrix() const = 0;
  // Units 0 to 7; other units are refused.
  virtual void SetTextureMatrix(int unit, const Math::Matrix4& matrix) = 0;
  virtual Math::Matrix4 GetTextureMatrix(int unit) const = 0;
  virtual bool Project(Math::Vector3D& window, const Math::Vector3D& object) const = 0;
  virtual bool Unproject(Math::Vector3D& object, const Math::Vector3D& window) const = 0;

  virtual void ClearColor(const Math::Color& color) = 0;
  virtual void ClearDepth(float depth) = 0;
  virtual void ClearStencil(int value) = 0;
  virtual void ClearAll(const Math::Color& color, float depth, int stencil) = 0;
  // The back buffer as RGB bytes, bottom row first, each row padded to a
  // multiple of 4 bytes; the vector is sized here.
  virtual void ReadPixels(std::vector<uint8_t>& bytes) = 0;

  virtual void SetDisplayParameters(const DisplayParameters& parameters) = 0;
  virtual DisplayParameters GetDisplayParameters() const = 0;
  virtual FeatureSet GetFeatureSet() const = 0;
  virtual void ToggleFullScreen() = 0;
  virtual void EnableVSync(bool enable) = 0;
  virtual bool IsVSyncEnabled() const = 0;
};

// The current renderer, or null before one was created. The renderer is
// not kept alive by being current.
Core::Pointer<IRenderer> GetRenderer();
// Makes the renderer current (null: none). Used by the renderer itself.
void SetCurrentRenderer(IRenderer* renderer);
// Clears the current renderer when it is this one (a dying renderer must
// not be handed out again).
void ForgetRenderer(const IRenderer* renderer);

}  // namespace Renderer
