#pragma once
// A renderer that draws nothing and records the calls the engine makes, so
// tests can check what is bound, set and drawn, and in which order.
#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_ScissorState.h"

#include <algorithm>
#include <string>
#include <vector>

namespace EngineTest {

using namespace Renderer;

class FakeRenderer : public IRenderer {
public:
    std::vector<std::string> calls;
    std::vector<Math::Matrix4> worlds;  // every world matrix set, in order
    int primitiveType = 4;
    Math::Matrix4 world, view, projection, textureMatrix;
    Math::Color currentColor{1.0f, 1.0f, 1.0f, 1.0f};
    ViewportRect viewport{0, 0, 64, 64, 0.0f, 1.0f};
    ScissorState scissor;
    Core::Pointer<ITexture> texture;

    void Log(const std::string& call) { calls.push_back(call); }
    void Forget()
    {
        calls.clear();
        worlds.clear();
    }
    bool Called(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
    // The calls from the first one named `from` on, `count` of them.
    std::vector<std::string> From(const std::string& from, size_t count) const
    {
        std::vector<std::string>::const_iterator it = std::find(calls.begin(), calls.end(), from);
        std::vector<std::string> run;
        for (; it != calls.end() && run.size() < count; ++it)
            run.push_back(*it);
        return run;
    }

    void SetMaterial(const Material& state) override { (void)state; Log("SetMaterial"); }
    void SetNormalizeNormals(const NormalizeNormalsState& state) override { (void)state; Log("SetNormalizeNormals"); }
    void SetLighting(const LightingState& state) override { (void)state; Log("SetLighting"); }
    void SetTextureUnit7(const TextureUnit7State& state) override { (void)state; Log("SetTextureUnit7"); }
    void SetTextureUnit6(const TextureUnit6State& state) override { (void)state; Log("SetTextureUnit6"); }
    void SetTextureUnit5(const TextureUnit5State& state) override { (void)state; Log("SetTextureUnit5"); }
    void SetTextureUnit4(const TextureUnit4State& state) override { (void)state; Log("SetTextureUnit4"); }
    void SetTextureUnit3(const TextureUnit3State& state) override { (void)state; Log("SetTextureUnit3"); }
    void SetTextureUnit2(const TextureUnit2State& state) override { (void)state; Log("SetTextureUnit2"); }
    void SetTextureUnit1(const TextureUnit1State& state) override { (void)state; Log("SetTextureUnit1"); }
    void SetTextureUnit0(const TextureUnit0State& state) override { (void)state; Log("SetTextureUnit0"); }
    void SetLine(const LineState& state) override { (void)state; Log("SetLine"); }
    void SetPoint(const PointState& state) override { (void)state; Log("SetPoint"); }
    void SetDithering(const DitheringState& state) override { (void)state; Log("SetDithering"); }
    void SetTriangleOffset(const TriangleOffsetState& state) override { (void)state; Log("SetTriangleOffset"); }
    void SetStencilBuffer(const StencilBufferState& state) override { (void)state; Log("SetStencilBuffer"); }
    void SetDepthBuffer(const DepthBufferState& state) override { (void)state; Log("SetDepthBuffer"); }
    void SetShading(const ShadingState& state) override { (void)state; Log("SetShading"); }
    void SetFilling(const FillingState& state) override { (void)state; Log("SetFilling"); }
    void SetFog(const FogState& state) override { (void)state; Log("SetFog"); }
    void SetCulling(const CullingState& state) override { (void)state; Log("SetCulling"); }
    void SetAlphaTesting(const AlphaTestingState& state) override { (void)state; Log("SetAlphaTesting"); }
    void SetAlphaBlending(const AlphaBlendingState& state) override { (void)state; Log("SetAlphaBlending"); }
    void SetScissor(const ScissorState& state) override { scissor = state; Log("SetScissor"); }
    void SetColorMask(const ColorMaskState& state) override { (void)state; Log("SetColorMask"); }
    void GetMaterial(Material& state) const override { (void)state; }
    void GetNormalizeNormals(NormalizeNormalsState& state) const override { (void)state; }
    void GetLighting(LightingState& state) const override { (void)state; }
    void GetTextureUnit7(TextureUnit7State& state) const override { (void)state; }
    void GetTextureUnit6(TextureUnit6State& state) const override { (void)state; }
    void GetTextureUnit5(TextureUnit5State& state) const override { (void)state; }
    void GetTextureUnit4(TextureUnit4State& state) const override { (void)state; }
    void GetTextureUnit3(TextureUnit3State& state) const override { (void)state; }
    void GetTextureUnit2(TextureUnit2State& state) const override { (void)state; }
    void GetTextureUnit1(TextureUnit1State& state) const override { (void)state; }
    void GetTextureUnit0(TextureUnit0State& state) const override { (void)state; }
    void GetLine(LineState& state) const override { (void)state; }
    void GetPoint(PointState& state) const override { (void)state; }
    void GetDithering(DitheringState& state) const override { (void)state; }
    void GetTriangleOffset(TriangleOffsetState& state) const override { (void)state; }
    void GetStencilBuffer(StencilBufferState& state) const override { (void)state; }
    void GetDepthBuffer(DepthBufferState& state) const override { (void)state; }
    void GetShading(ShadingState& state) const override { (void)state; }
    void GetFilling(FillingState& state) const override { (void)state; }
    void GetFog(FogState& state) const override { (void)state; }
    void GetCulling(CullingState& state) const override { (void)state; }
    void GetAlphaTesting(AlphaTestingState& state) const override { (void)state; }
    void GetAlphaBlending(AlphaBlendingState& state) const override { (void)state; }
    void GetScissor(ScissorState& state) const override { state = scissor; }
    void GetColorMask(ColorMaskState& state) const override { (void)state; }
    void SetTexture(int unit, const Core::Pointer<ITexture>& value) override { texture = value; Log("SetTexture(" + std::to_string(unit) + ", " + (value ? "set" : "null") + ")"); }
    Core::Pointer<ITexture> GetTexture(int unit) const override { (void)unit; return texture; }
    void SetLight(int index, const Core::Pointer<Light>& light) override { (void)index; (void)light; }
    Core::Pointer<Light> GetLight(int index) const override { (void)index; return {}; }
    void SetTextureGenerationPlane(const Math::Vector4D& plane) override { (void)plane; }
    void SetCurrentColor(const Math::Color& color) override { currentColor = color; Log("SetCurrentColor"); }
    Math::Color GetCurrentColor() const override { return currentColor; }
    void SetVertexArray(const void* positions) override { Log(std::string("SetVertexArray(") + (positions ? "set" : "null") + ")"); }
    void SetNormalArray(const void* normals) override { Log(std::string("SetNormalArray(") + (normals ? "set" : "null") + ")"); }
    void SetColorArray(const Math::Color* colors) override { Log(std::string("SetColorArray(") + (colors ? "set" : "null") + ")"); }
    void SetSecondaryColorArray(const Math::Color* colors) override { Log(std::string("SetSecondaryColorArray(") + (colors ? "set" : "null") + ")"); }
    void SetTexCoordArray(int unit, const void* coordinates) override { Log("SetTexCoordArray(" + std::to_string(unit) + ", " + (coordinates ? "set" : "null") + ")"); }
    void SetIndexArray32(const uint32_t* indices) override { Log(std::string("SetIndexArray32(") + (indices ? "set" : "null") + ")"); }
    void SetIndexArray16(const uint16_t* indices) override { Log(std::string("SetIndexArray16(") + (indices ? "set" : "null") + ")"); }
    void SetPrimitiveType(int type) override { primitiveType = type; Log("SetPrimitiveType(" + std::to_string(type) + ")"); }
    int GetPrimitiveType() const override { return primitiveType; }
    void DrawRange(int first, int last) override { Log("DrawRange(" + std::to_string(first) + ", " + std::to_string(last) + ")"); }
    void Draw(int count) override { Log("Draw(" + std::to_string(count) + ")"); }
    void DrawPrimitives(int type, int firstVertex, int primitiveCount) override { (void)type; (void)firstVertex; (void)primitiveCount; }
    void DrawIndexedPrimitives(int type, int firstIndex, int primitiveCount) override { (void)type; (void)firstIndex; (void)primitiveCount; }
    void SetVertexBuffer(int stream, const Core::Pointer<IBufferObject>& buffer) override { (void)stream; (void)buffer; }
    void SetIndexBuffer(const Core::Pointer<IBufferObject>& buffer) override { (void)buffer; }
    void DrawSurface(const Core::Pointer<Surface>& surface, int x, int y, int sourceX, int sourceY, int width, int height, bool flipHorizontally, bool flipVertically) override { (void)surface; (void)x; (void)y; (void)sourceX; (void)sourceY; (void)width; (void)height; (void)flipHorizontally; (void)flipVertically; }
    void DrawRect(float x1, float y1, float x2, float y2) override { (void)x1; (void)y1; (void)x2; (void)y2; }
    void EnableLineStipple(bool enable) override { (void)enable; }
    bool IsLineStippleEnabled() const override { return {}; }
    void SetLineStipplePattern(uint16_t pattern) override { (void)pattern; }
    uint16_t GetLineStipplePattern() const override { return {}; }
    void SetLineStippleFactor(int factor) override { (void)factor; }
    int GetLineStippleFactor() const override { return {}; }
    void Present() override {  }
    void SetViewport(const ViewportRect& value) override { viewport = value; Log("SetViewport"); }
    ViewportRect GetViewport() const override { return viewport; }
    void SetWorldMatrix(const Math::Matrix4& matrix) override { world = matrix; worlds.push_back(matrix); Log("SetWorldMatrix"); }
    Math::Matrix4 GetWorldMatrix() const override { return world; }
    void SetViewMatrix(const Math::Matrix4& matrix) override { view = matrix; Log("SetViewMatrix"); }
    Math::Matrix4 GetViewMatrix() const override { return view; }
    void SetProjectionMatrix(const Math::Matrix4& matrix) override { projection = matrix; Log("SetProjectionMatrix"); }
    Math::Matrix4 GetProjectionMatrix() const override { return projection; }
    void SetTextureMatrix(int unit, const Math::Matrix4& matrix) override { textureMatrix = matrix; Log("SetTextureMatrix(" + std::to_string(unit) + ")"); }
    Math::Matrix4 GetTextureMatrix(int unit) const override { (void)unit; return textureMatrix; }
    bool Project(Math::Vector3D& window, const Math::Vector3D& object) const override { (void)window; (void)object; return {}; }
    bool Unproject(Math::Vector3D& object, const Math::Vector3D& window) const override { (void)object; (void)window; return {}; }
    void ClearColor(const Math::Color& color) override { (void)color; }
    void ClearDepth(float depth) override { (void)depth; }
    void ClearStencil(int value) override { (void)value; }
    void ClearAll(const Math::Color& color, float depth, int stencil) override { (void)color; (void)depth; (void)stencil; }
    void ReadPixels(std::vector<uint8_t>& bytes) override { (void)bytes; }
    void SetDisplayParameters(const DisplayParameters& parameters) override { (void)parameters; }
    DisplayParameters GetDisplayParameters() const override { return DisplayParameters(viewport.width, viewport.height); }
    FeatureSet GetFeatureSet() const override { return {}; }
    void ToggleFullScreen() override {  }
    void EnableVSync(bool enable) override { (void)enable; }
    bool IsVSyncEnabled() const override { return {}; }
};

} // namespace EngineTest
