/*
 * Stands in for IRenderer in engine tests: it draws nothing. Each call the engine makes either
 * appends a readable entry to `calls` or does nothing, and a few setters also keep their value so
 * the matching getter returns it. Tests run engine code, then read `calls` with Called (any match)
 * or From (an ordered run from a given entry), and read `worlds` for every world matrix in the
 * order it was set. Forget empties both logs between stages. Getters for state that is not kept
 * leave their argument as it was or return a value-initialised result.
 */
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
    // Log entries in call order. An entry is a bare name, or a name with its arguments such as
    // SetPrimitiveType(4), SetTexture(0, set) or SetVertexArray(null), so tests compare against
    // exact strings.
    std::vector<std::string> calls;
    std::vector<Math::Matrix4> worlds;  // every world matrix set, in order
    // GetPrimitiveType returns this value until SetPrimitiveType stores another; it starts at 4.
    int primitiveType = 4;
    // Last value set for each matrix. textureMatrix is one slot shared by every unit, so the last
    // SetTextureMatrix on any unit wins, and GetTextureMatrix ignores its unit.
    Math::Matrix4 world, view, projection, textureMatrix;
    Math::Color currentColor{1.0f, 1.0f, 1.0f, 1.0f};
    // Starts as a 64 x 64 rectangle. GetDisplayParameters reports this rectangle's width and
    // height, so a SetViewport also changes the display size that tests see.
    ViewportRect viewport{0, 0, 64, 64, 0.0f, 1.0f};
    ScissorState scissor;
    // One slot for all texture units: SetTexture on any unit overwrites it, and GetTexture ignores
    // the unit.
    Core::Pointer<ITexture> texture;

    void Log(const std::string& call) { calls.push_back(call); }
    // Records only whether the pointer is null, never its address, so entries are the same on
    // every run: SetVertexArray(set) or SetVertexArray(null).
    void LogArray(const char* name, const void* array)
    {
        Log(std::string(name) + "(" + (array ? "set" : "null") + ")");
    }
    // Example: LogUnit("SetTexCoordArray", 1, p) with a non-null p logs SetTexCoordArray(1, set).
    void LogUnit(const char* name, int unit, const void* what)
    {
        Log(std::string(name) + "(" + std::to_string(unit) + ", " + (what ? "set" : "null") + ")");
    }
    // Empties both logs but keeps the stored state (matrices, viewport, scissor, texture, colour),
    // so getters still report what was set before.
    void Forget()
    {
        calls.clear();
        worlds.clear();
    }
    // True if any entry equals call exactly. A bare name such as SetTexture does not match the
    // entry SetTexture(0, set).
    bool Called(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
    // The calls from the first one named `from` on, `count` of them.
    std::vector<std::string> From(const std::string& from, size_t count) const
    {
        // If `from` never appears, the iterator starts at calls.end() and the run is empty. If
        // fewer than `count` entries remain, the run is shorter. Example: with calls A, B, C, B,
        // From("B", 3) gives B, C, B.
        std::vector<std::string>::const_iterator it = std::find(calls.begin(), calls.end(), from);
        std::vector<std::string> run;
        for (; it != calls.end() && run.size() < count; ++it)
            run.push_back(*it);
        return run;
    }

    // These render-state setters log only their name and drop the state, so the matching getters
    // below cannot give it back.
    void SetMaterial(const Material&) override { Log("SetMaterial"); }
    void SetNormalizeNormals(const NormalizeNormalsState&) override { Log("SetNormalizeNormals"); }
    void SetLighting(const LightingState&) override { Log("SetLighting"); }
    void SetTextureUnit7(const TextureUnit7State&) override { Log("SetTextureUnit7"); }
    void SetTextureUnit6(const TextureUnit6State&) override { Log("SetTextureUnit6"); }
    void SetTextureUnit5(const TextureUnit5State&) override { Log("SetTextureUnit5"); }
    void SetTextureUnit4(const TextureUnit4State&) override { Log("SetTextureUnit4"); }
    void SetTextureUnit3(const TextureUnit3State&) override { Log("SetTextureUnit3"); }
    void SetTextureUnit2(const TextureUnit2State&) override { Log("SetTextureUnit2"); }
    void SetTextureUnit1(const TextureUnit1State&) override { Log("SetTextureUnit1"); }
    void SetTextureUnit0(const TextureUnit0State&) override { Log("SetTextureUnit0"); }
    void SetLine(const LineState&) override { Log("SetLine"); }
    void SetPoint(const PointState&) override { Log("SetPoint"); }
    void SetDithering(const DitheringState&) override { Log("SetDithering"); }
    void SetTriangleOffset(const TriangleOffsetState&) override { Log("SetTriangleOffset"); }
    void SetStencilBuffer(const StencilBufferState&) override { Log("SetStencilBuffer"); }
    void SetDepthBuffer(const DepthBufferState&) override { Log("SetDepthBuffer"); }
    void SetShading(const ShadingState&) override { Log("SetShading"); }
    void SetFilling(const FillingState&) override { Log("SetFilling"); }
    void SetFog(const FogState&) override { Log("SetFog"); }
    void SetCulling(const CullingState&) override { Log("SetCulling"); }
    void SetAlphaTesting(const AlphaTestingState&) override { Log("SetAlphaTesting"); }
    void SetAlphaBlending(const AlphaBlendingState&) override { Log("SetAlphaBlending"); }
    // Scissor is the one render state that is kept, so GetScissor returns whatever SetScissor last
    // stored.
    void SetScissor(const ScissorState& state) override { scissor = state; Log("SetScissor"); }
    void SetColorMask(const ColorMaskState&) override { Log("SetColorMask"); }
    // These getters leave the passed state untouched. Of the render states, only scissor makes a
    // round trip.
    void GetMaterial(Material&) const override {}
    void GetNormalizeNormals(NormalizeNormalsState&) const override {}
    void GetLighting(LightingState&) const override {}
    void GetTextureUnit7(TextureUnit7State&) const override {}
    void GetTextureUnit6(TextureUnit6State&) const override {}
    void GetTextureUnit5(TextureUnit5State&) const override {}
    void GetTextureUnit4(TextureUnit4State&) const override {}
    void GetTextureUnit3(TextureUnit3State&) const override {}
    void GetTextureUnit2(TextureUnit2State&) const override {}
    void GetTextureUnit1(TextureUnit1State&) const override {}
    void GetTextureUnit0(TextureUnit0State&) const override {}
    void GetLine(LineState&) const override {}
    void GetPoint(PointState&) const override {}
    void GetDithering(DitheringState&) const override {}
    void GetTriangleOffset(TriangleOffsetState&) const override {}
    void GetStencilBuffer(StencilBufferState&) const override {}
    void GetDepthBuffer(DepthBufferState&) const override {}
    void GetShading(ShadingState&) const override {}
    void GetFilling(FillingState&) const override {}
    void GetFog(FogState&) const override {}
    void GetCulling(CullingState&) const override {}
    void GetAlphaTesting(AlphaTestingState&) const override {}
    void GetAlphaBlending(AlphaBlendingState&) const override {}
    void GetScissor(ScissorState& state) const override { state = scissor; }
    void GetColorMask(ColorMaskState&) const override {}
    // Logs the unit and whether the pointer is empty; value.Get() is used only for that null test.
    void SetTexture(int unit, const Core::Pointer<ITexture>& value) override
    {
        texture = value;
        LogUnit("SetTexture", unit, value.Get());
    }
    Core::Pointer<ITexture> GetTexture(int) const override { return texture; }
    // Lights are not kept: GetLight returns an empty pointer whatever was set.
    void SetLight(int, const Core::Pointer<Light>&) override {}
    Core::Pointer<Light> GetLight(int) const override { return {}; }
    void SetTextureGenerationPlane(const Math::Vector4D&) override {}
    // The colour is kept for GetCurrentColor, which starts as opaque white.
    void SetCurrentColor(const Math::Color& color) override { currentColor = color; Log("SetCurrentColor"); }
    Math::Color GetCurrentColor() const override { return currentColor; }
    void SetVertexArray(const void* positions) override { LogArray("SetVertexArray", positions); }
    void SetNormalArray(const void* normals) override { LogArray("SetNormalArray", normals); }
    void SetColorArray(const Math::Color* colors) override { LogArray("SetColorArray", colors); }
    void SetSecondaryColorArray(const Math::Color* colors) override { LogArray("SetSecondaryColorArray", colors); }
    void SetTexCoordArray(int unit, const void* coordinates) override
    {
        LogUnit("SetTexCoordArray", unit, coordinates);
    }
    // Both index widths log the same way as the other arrays, so a test can tell which width the
    // engine chose.
    void SetIndexArray32(const uint32_t* indices) override { LogArray("SetIndexArray32", indices); }
    void SetIndexArray16(const uint16_t* indices) override { LogArray("SetIndexArray16", indices); }
    void SetPrimitiveType(int type) override
    {
        primitiveType = type;
        Log("SetPrimitiveType(" + std::to_string(type) + ")");
    }
    int GetPrimitiveType() const override { return primitiveType; }
    // Draw calls log their arguments, for example DrawRange(0, 5) or Draw(6), so tests can check
    // counts.
    void DrawRange(int first, int last) override
    {
        Log("DrawRange(" + std::to_string(first) + ", " + std::to_string(last) + ")");
    }
    void Draw(int count) override { Log("Draw(" + std::to_string(count) + ")"); }
    // These two draw calls log nothing, so Called never sees them.
    void DrawPrimitives(int, int, int) override {}
    void DrawIndexedPrimitives(int, int, int) override {}
    void SetVertexBuffer(int, const Core::Pointer<IBufferObject>&) override {}
    void SetIndexBuffer(const Core::Pointer<IBufferObject>&) override {}
    void DrawSurface(const Core::Pointer<Surface>&, int, int, int, int, int, int, bool, bool) override {}
    void DrawRect(float, float, float, float) override {}
    void EnableLineStipple(bool) override {}
    // Queries like this return value-initialised results: false, 0 or an empty value.
    bool IsLineStippleEnabled() const override { return {}; }
    void SetLineStipplePattern(uint16_t) override {}
    uint16_t GetLineStipplePattern() const override { return {}; }
    void SetLineStippleFactor(int) override {}
    int GetLineStippleFactor() const override { return {}; }
    void Present() override {}
    // The stored viewport also drives GetDisplayParameters below.
    void SetViewport(const ViewportRect& value) override { viewport = value; Log("SetViewport"); }
    ViewportRect GetViewport() const override { return viewport; }
    // The only setter that also appends to `worlds`, so a test can check each world matrix in
    // order even after later calls overwrite `world`.
    void SetWorldMatrix(const Math::Matrix4& matrix) override
    {
        world = matrix;
        worlds.push_back(matrix);
        Log("SetWorldMatrix");
    }
    Math::Matrix4 GetWorldMatrix() const override { return world; }
    void SetViewMatrix(const Math::Matrix4& matrix) override { view = matrix; Log("SetViewMatrix"); }
    Math::Matrix4 GetViewMatrix() const override { return view; }
    void SetProjectionMatrix(const Math::Matrix4& matrix) override { projection = matrix; Log("SetProjectionMatrix"); }
    Math::Matrix4 GetProjectionMatrix() const override { return projection; }
    void SetTextureMatrix(int unit, const Math::Matrix4& matrix) override
    {
        textureMatrix = matrix;
        Log("SetTextureMatrix(" + std::to_string(unit) + ")");
    }
    Math::Matrix4 GetTextureMatrix(int) const override { return textureMatrix; }
    // Project and Unproject always return false and leave their output unchanged.
    bool Project(Math::Vector3D&, const Math::Vector3D&) const override { return {}; }
    bool Unproject(Math::Vector3D&, const Math::Vector3D&) const override { return {}; }
    void ClearColor(const Math::Color&) override {}
    void ClearDepth(float) override {}
    void ClearStencil(int) override {}
    void ClearAll(const Math::Color&, float, int) override {}
    void ReadPixels(std::vector<uint8_t>&) override {}
    void SetDisplayParameters(const DisplayParameters&) override {}
    // Display size follows the stored viewport. Example: after SetViewport with a 30 x 40
    // rectangle, this reports 30 x 40.
    DisplayParameters GetDisplayParameters() const override
    {
        return DisplayParameters(viewport.width, viewport.height);
    }
    FeatureSet GetFeatureSet() const override { return {}; }
    void ToggleFullScreen() override {}
    void EnableVSync(bool) override {}
    bool IsVSyncEnabled() const override { return {}; }
};

} // namespace EngineTest
