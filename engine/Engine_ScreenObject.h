#pragma once
#include "core/Core_Object.h"
#include "core/Core_Pointer.h"
#include "math/Math_Color.h"
#include "math/Math_Matrix4.h"
#include "math/Math_Vector3D.h"
#include "renderer/Renderer_Effect.h"
#include "renderer/Renderer_ITexture.h"

#include <cstdint>

namespace Engine {

// Something drawn in window pixels by the render queue's screen passes
// (viewport backgrounds and the GUI's images and strings).
class ScreenObject : public Core::Object {
public:
    // 0 a quad, 1 a string.
    virtual int GetType() const = 0;
    virtual Core::Pointer<Renderer::Effect> GetEffect() const = 0;
    virtual Core::Pointer<Renderer::ITexture> GetTexture() const = 0;
    virtual Math::Matrix4& GetWorldMatrix() = 0;
    virtual Math::Matrix4& GetTextureMatrix() = 0;
    virtual Math::Vector3D* GetVertices() = 0;
    // (u, v) pairs.
    virtual float* GetTexCoords() = 0;
    virtual Math::Color GetColor() const = 0;
    virtual std::uint16_t* GetIndices() = 0;
    virtual int GetIndexCount() const = 0;
    virtual float GetDepth() const = 0;
    virtual void Reset() = 0;
    virtual bool GetOption() const = 0;
    virtual bool HasEffect() const = 0;
    virtual void PrepareDraw() = 0;
    virtual int GetPrimitiveType() const = 0;
};

} // namespace Engine
