#pragma once
#include "core/Core_Object.h"

namespace Renderer {

// A vertex or index buffer the renderer can bind; nothing implements it yet.
class IBufferObject : public Core::Object {
 public:
  virtual bool HasIndices32() const = 0;
  virtual void Bind() = 0;
  virtual void Unbind() = 0;
  virtual const void* GetIndexData() const = 0;
};

}  // namespace Renderer
